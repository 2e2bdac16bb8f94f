// What the kit could not do, told to whoever installed a reporter. The kit writes no log and
// holds no texts of its own: the application turns a problem into its record.
#pragma once
#include <windows.h>

namespace skin {

enum class Problem {
    kFramePictureMissing,  // a frame picture that could not be loaded; the id is its resource id
};

using ProblemReporter = void (*)(Problem what, UINT id);

// Installs the reporter (null: none) and returns the one it replaces.
ProblemReporter SetProblemReporter(ProblemReporter reporter);

// Tells the installed reporter, if any; never throws.
void ReportProblem(Problem what, UINT id) noexcept;

}  // namespace skin
