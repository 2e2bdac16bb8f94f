// What the create command shows: its prompts and its waiting window. Only interfaces here, so
// the command and the dialogs that show it need not know each other.
#pragma once
#include <windows.h>

#include <functional>
#include <memory>
#include <string>

// The waiting window of one creation.
class IProgressView {
public:
    virtual ~IProgressView() = default;
    // Shows the window modally until Close ends it; onShown runs once the window is on the
    // screen (not at all if it never gets there).
    virtual void RunModal(const std::wstring& text, std::function<void()> onShown) = 0;
    // Ends the modal run; the window has handled it when this returns. Called before the run,
    // it makes the run end at once.
    virtual void Close() = 0;
};

// How the command shows itself; the main window hands it the tool's dialogs (CDialogReporter).
class ICreateReporter {
public:
    virtual ~ICreateReporter() = default;
    // A modal prompt; the result is IDOK only when the user confirmed.
    virtual INT_PTR RunPrompt(const std::wstring& text, int style) = 0;
    // A new, not yet shown progress window.
    virtual std::unique_ptr<IProgressView> MakeProgress() = 0;
};
