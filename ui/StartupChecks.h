// The checks that open a run and may end it before the user can work: the leftover script,
// the four start-up checks of the main window and its one-time update check. A failed check
// and a newer version end the main frame's modal run with kRunEndedAtStart: the application
// then ends as always (exit status 0), but without the feedback question and without the
// folder removal.
#pragma once
#include <windows.h>

#include <string>

#include "feedback/FeedbackInfoDll.h"

class CWifiHotspot;

namespace startup {

// Deletes the hotspot script (and its draft) a killed run may have left beside the exe; a
// link, a folder or a file with more than one name there is left alone and logged.
void RemoveLeftoverScript();

// What the main frame's DoModal returns when the run ended at its start.
constexpr INT_PTR kRunEndedAtStart = 0x100;

// Registers `window` as the engine's message window, asks the version gate, loads the feedback
// library and fills the service strings. False when one failed: the run is ending, and the
// caller sets up nothing more.
bool RunStartupChecks(HWND window, float scale, CWifiHotspot& hotspot, CFeedbackInfoDll& feedback,
                      ServiceInfo* serviceInfo);

// Asks the library whether a newer version exists; if so tells the user in a prompt over
// `owner`, opens the download page and ends the run. True when the run is ending.
bool RunUpdateCheck(HWND owner, float scale, CFeedbackInfoDll& feedback);

// Shows `text` in a prompt with the confirm button, then ends the run that `runWindow` belongs
// to: the modal dialog at the top of its owners ends with kRunEndedAtStart.
void EndRunAfterPrompt(const wchar_t* text, float scale, HWND runWindow);

}  // namespace startup
