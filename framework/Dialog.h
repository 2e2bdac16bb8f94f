// CDialog: a dialog made from a template, shown modally (DoModal with our own modal loop)
// or modelessly (Create). The object is bound to its window at WM_INITDIALOG and each
// message goes to small virtual handlers that the window classes override.
#pragma once
#include "framework/Control.h"
#include <vector>

class CDialog : public CWindow {
public:
    explicit CDialog(UINT templateId, HWND parent = nullptr);
    ~CDialog() override;

    // Runs the dialog modally; returns the value given to EndDialog (-1 if it could not be made).
    INT_PTR DoModal();
    // Creates the dialog modelessly from a template with the given parent (owner).
    BOOL Create(UINT templateId, HWND parent);
    // Ends a modal dialog: hides it at once and makes DoModal return `result`.
    void EndDialog(INT_PTR result);
    BOOL DestroyWindow();

    bool IsModal() const { return m_modal; }
    // EndDialog has ended the modal run; the dialog is hidden and goes when its loop unwinds.
    bool IsEnding() const { return m_modal && m_endRequested; }
    // The value given to EndDialog in this run (-1 until then).
    INT_PTR Result() const { return m_result; }

    // Where the run's centring puts a window of `size`: over its owner where that is shown, else
    // on the work area.
    RECT CentredOverOwner(SIZE size) const;

    // Asks for OnFirstIdle in the next modal run (set before DoModal).
    void NotifyFirstIdle() { m_notifyFirstIdle = true; }

    // Called by the modal loop for every message aimed at this dialog or its controls;
    // TRUE means the message is used up.
    virtual BOOL PreTranslateMessage(MSG* msg) { return FALSE; }

protected:
    virtual BOOL OnInitDialog();
    // Binds template controls to control objects with DDX_Control.
    virtual void DoDataExchange() {}
    void DDX_Control(int id, CControl& control);

    // Message dispatch that each dialog fills in. Return true when handled; `result` is the
    // message's result. Unhandled messages get the dialog manager's default processing. For
    // the messages with a typed hook (OnTimer, OnSize, OnMove, OnDestroy) the hook follows.
    virtual bool OnMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) { return false; }
    // WM_COMMAND; the default hands BN_CLICKED to OnButtonClicked.
    virtual bool OnCommand(WORD id, WORD code, HWND control);
    // BN_CLICKED of button `id`; the default maps IDOK and IDCANCEL to OnOK and OnCancel.
    virtual bool OnButtonClicked(WORD id);
    virtual void OnOK() { EndDialog(IDOK); }
    virtual void OnCancel() { EndDialog(IDCANCEL); }
    // The modal loop found nothing left to handle for the first time (NotifyFirstIdle): the
    // dialog is shown and painted, and goes to the screen as the thread now waits.
    virtual void OnFirstIdle() {}
    // WM_CLOSE; the default ends the dialog as the cancel command does.
    virtual void OnClose() { OnCancel(); }

    // The dialog manager's processing of a message, what it gets when no handler takes it.
    LRESULT Default(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    friend class CWindow;  // tells its bound windows by this procedure
    static INT_PTR CALLBACK DialogProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    INT_PTR HandleMessage(UINT msg, WPARAM wp, LPARAM lp);
    BOOL HandleInitDialog();
    bool Dispatch(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result);
    void RunModalLoop();
    HWND ModalOwner() const;
    void DisableOwners(HWND owner);
    void EnableOwners();
    void CenterOverOwner();
    bool OwnsOrIs(HWND w) const;
    void HandBackActivation();

    UINT m_templateId;
    HWND m_hParent;
    bool m_modal = false;
    bool m_endRequested = false;
    // Default is running: the dialog procedure lets the next message it sees through.
    bool m_passToDialogManager = false;
    INT_PTR m_result = -1;
    std::vector<HWND> m_disabled;
    HWND m_activeBefore = nullptr;  // the active window when the modal run began
    bool m_notifyFirstIdle = false;
};

// Offers a message to the dialogs on the way from its target window to the top
// (target, then parents and owners); TRUE when one of them used it up.
BOOL PreTranslateThroughDialogs(MSG* msg);
