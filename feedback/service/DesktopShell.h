// Opening a web address as the desktop user: the desktop's shell process starts the handler,
// so the handler neither inherits the calling process's rights nor is looked up in them.
#pragma once
#include <string>

namespace feedback {

// Asks the running desktop shell to open url with its "open" verb. False when no desktop shell
// answers or a step fails; then nothing is opened, and nothing is tried in this process.
bool OpenInDesktopShell(const std::wstring& url);

}  // namespace feedback
