// The kit reports what it could not do; the tool writes it to its log.
#pragma once
#include "skin/ProblemReporter.h"

// The reporter the application installs for the skinned window kit.
void LogSkinProblem(skin::Problem what, UINT id);
