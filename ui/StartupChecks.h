// The checks that open a run and may end it before the user can work: the leftover script,
// the four start-up checks of the main window and its one-time update check. A failed check
// and a newer version end the process at once with exit status 0; no window is destroyed on
// that path, so neither the feedback question nor the folder removal follows.
#pragma once
#include <windows.h>

#include <string>

#include "feedback/FeedbackInfoDll.h"

class CWifiHotspot;

namespace startup {

// Deletes the hotspot script (and its draft) a killed run may have left beside the exe; a
// link, a folder or a file with more than one name there is left alone and logged.
void RemoveLeftoverScript();

// Registers `window` as the engine's message window, asks the version gate, loads the feedback
// library and fills the service strings; returns only when all four passed.
void RunStartupChecks(HWND window, float scale, CWifiHotspot& hotspot, CFeedbackInfoDll& feedback,
                      ServiceInfo* serviceInfo);

// Asks the library whether a newer version exists; if so tells the user in a prompt over
// `owner`, opens the download page and ends the process.
void RunUpdateCheck(HWND owner, float scale, CFeedbackInfoDll& feedback);

// Shows `text` in a prompt with the confirm button and ends the process with exit status 0.
[[noreturn]] void EndRunAfterPrompt(const wchar_t* text, float scale, HWND owner = nullptr);

}  // namespace startup
