// The SHA-256 of the feedback library built together with this program. Every program that
// runs the start-up checks compiles its own definition, written by the build from the library
// it was linked with (wendrick_pin_feedback in CMake), so no file beside the program can name
// another library.
#pragma once
#include "system/FileCheck.h"

const Sha256Digest& PinnedFeedbackLibrary();
