// The create-hotspot command: checks the request, asks for confirmation, starts the engine's
// job and waits in the progress window; also the main window's answers to the job's two
// messages. What it shows goes through ICreateReporter, so it runs without the skinned dialogs.
#pragma once
#include <windows.h>

#include <memory>

#include "hotspot/HotspotRules.h"
#include "hotspot/WifiHotspot.h"
#include "res/PromptStyle.h"
#include "ui/CreateReporter.h"

class CCreateCommand {
public:
    // codePage: the system's ANSI code page, in which the hotspot sends the name.
    CCreateCommand(ICreateReporter& reporter, IHotspotEngine& engine, UINT codePage);
    CCreateCommand(const CCreateCommand&) = delete;
    CCreateCommand& operator=(const CCreateCommand&) = delete;

    // A click on the create button that counted, with the two texts as typed.
    void Run(CHotspotRequest request);
    // WM_CLOSE_EXECUTE_PROMPT: ends the progress window, or the one about to be shown. Always 1.
    LRESULT OnCloseExecutePrompt();
    // WM_CREATE_HOTSPOT_RESULT: shows the outcome for 1 and 2, nothing otherwise. Always 1.
    LRESULT OnCreateHotspotResult(WPARAM result);
    // Deletes the progress window of the latest creation (the main window's destruction).
    void ReleaseProgress() { m_pProgress.reset(); }

    bool HasProgress() const { return m_pProgress != nullptr; }

private:
    void ShowMessage(const wchar_t* text);

    ICreateReporter& m_reporter;
    IHotspotEngine& m_engine;
    const UINT m_codePage;
    // The progress window of the latest creation; it stays until the next one or Release.
    std::unique_ptr<IProgressView> m_pProgress;
    // The job of the current creation asked to close its window.
    bool m_bCloseRequested = false;
};
