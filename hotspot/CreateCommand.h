// The create-hotspot command: checks the two texts, asks for confirmation, starts the job and
// waits in the progress dialog; also the main window's answers to the job's two messages.
// It sees its window only through ICreateCommandHost, so it runs without the skinned dialogs.
#pragma once
#include <windows.h>

#include <memory>
#include <string>

#include "hotspot/HotspotRules.h"
#include "res/PromptStyle.h"

class CWifiHotspot;

// The waiting window of one creation.
class IProgressView {
public:
    virtual ~IProgressView() = default;
    // Shows the window modally until Close ends it.
    virtual void RunModal(const std::wstring& text) = 0;
    // Ends the modal run; the window has handled it when this returns.
    virtual void Close() = 0;
};

// What the command needs from the window it runs in.
class ICreateCommandHost {
public:
    virtual ~ICreateCommandHost() = default;
    // The mouse cursor lies in the create button's click area.
    virtual BOOL IsCursorInCreateButton() = 0;
    // The hotspot name and the password as typed.
    virtual std::wstring ReadSsid() = 0;
    virtual std::wstring ReadPassword() = 0;
    // A modal prompt; the result is IDOK only when the user confirmed.
    virtual INT_PTR RunPrompt(const std::wstring& text, int style) = 0;
    // A new, not yet shown progress window.
    virtual std::unique_ptr<IProgressView> MakeProgress() = 0;
    // Starts the creation job on its worker thread; FALSE when no thread was made.
    virtual BOOL StartCreateJob() = 0;
};

class CCreateCommand {
public:
    // hotspot receives the name and password; the host starts the job that reads them.
    CCreateCommand(ICreateCommandHost& host, CWifiHotspot& hotspot);
    CCreateCommand(const CCreateCommand&) = delete;
    CCreateCommand& operator=(const CCreateCommand&) = delete;

    // BN_CLICKED of the create button.
    void Run();
    // WM_CLOSE_EXECUTE_PROMPT: ends the progress window if there is one. Always 1.
    LRESULT OnCloseExecutePrompt();
    // WM_CREATE_HOTSPOT_RESULT: shows the outcome for 1 and 2, nothing otherwise. Always 1.
    LRESULT OnCreateHotspotResult(WPARAM result);
    // Deletes the progress window of the latest creation (the main window's destruction).
    void ReleaseProgress() { m_pProgress.reset(); }

    bool HasProgress() const { return m_pProgress != nullptr; }

private:
    bool ReadAndStoreTexts();
    void ShowMessage(const wchar_t* text);

    ICreateCommandHost& m_host;
    CWifiHotspot& m_hotspot;
    // The progress window of the latest creation; it stays until the next one or Release.
    std::unique_ptr<IProgressView> m_pProgress;
};
