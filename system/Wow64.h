// Whether the process is a 32-bit one on 64-bit Windows.
#pragma once
#include <windows.h>

// TRUE for a 32-bit process on 64-bit Windows. IsWow64Process is looked up at run time; a
// found address is kept for the rest of the process.
BOOL IsWow64();
