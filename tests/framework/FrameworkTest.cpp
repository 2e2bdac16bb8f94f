// The dialog framework under real Win32: modal loop, key filtering, owners, subclassing.
#include "framework/Dialog.h"
#include "framework/App.h"
#include "framework/Fault.h"
#include "framework/Gdi.h"
#include <gtest/gtest.h>
#include <atomic>
#include <cstring>
#include <functional>
#include <string>
#include <stdexcept>
#include <vector>

namespace {

constexpr UINT IDD_TEST = 200;
constexpr int IDC_OWNERDRAW = 201;
constexpr int IDC_PLAIN = 202;
constexpr UINT IDD_TEST_VISIBLE = 203;
// ScriptedDialog uses this timer ID and the next one, 78. A test that sends its own WM_TIMER needs
// another ID, such as 5 or 9, or the dialog takes it for its script.
constexpr UINT_PTR kActionTimer = 77;

// Records what reaches it, and draws nothing.
class RecordingButton : public CButton {
public:
    std::vector<UINT> messages;
    int drawRequests = 0;
    UINT throwOn = 0;  // a message whose handling throws
    void DrawItem(LPDRAWITEMSTRUCT) override { ++drawRequests; }

protected:
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override {
        // Recorded before the throw check, so a message whose handling throws is in the list too.
        messages.push_back(msg);
        // Zero means no throwing, so message 0 (WM_NULL) cannot be chosen.
        if (throwOn && msg == throwOn) throw std::runtime_error("control handler");
        return Default(msg, wp, lp);
    }
};

// A dialog that runs `action` once, from its own modal loop, shortly after it opens.
class ScriptedDialog : public CDialog {
public:
    explicit ScriptedDialog(HWND parent = nullptr) : CDialog(IDD_TEST, parent) {}
    // Called from inside DoModal, so a lambda may capture the test's locals by reference: DoModal
    // returns before they go out of scope. Nearly every action has to end the dialog itself, or
    // the test waits in the modal loop.
    std::function<void(ScriptedDialog&)> action;
    std::function<void(ScriptedDialog&)> later;  // runs 300 ms after `action`
    bool swallowKeys = false;
    UINT throwOn = 0;  // a message whose handling throws
    // Taken at the first timer tick and not in OnInitDialog, so that it includes any placing the
    // framework does once initialisation is over.
    RECT rectAfterInit{};
    RecordingButton button;
    std::vector<WORD> clicked;

protected:
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        // A timer message is delivered by a running message loop, so the action starts after
        // initialisation has finished and DoModal is dispatching.
        SetTimer(kActionTimer, 30);
        return TRUE;
    }
    // From this binding on, the control's messages pass through RecordingButton::WindowProc, and
    // its owner-draw requests end in DrawItem.
    void DoDataExchange() override { DDX_Control(IDC_OWNERDRAW, button); }
    BOOL PreTranslateMessage(MSG* msg) override {
        // Only the key-down of Escape and Enter is held back. TRUE ends the message's processing,
        // so the dialog manager does not turn the key into a command; the key-up still takes the
        // normal way.
        if (swallowKeys && msg->message == WM_KEYDOWN &&
            (msg->wParam == VK_ESCAPE || msg->wParam == VK_RETURN))
            return TRUE;
        return CDialog::PreTranslateMessage(msg);
    }
    bool OnButtonClicked(WORD id) override {
        clicked.push_back(id);
        return CDialog::OnButtonClicked(id);
    }
    bool OnMessage(UINT msg, WPARAM wp, LPARAM, LRESULT&) override {
        // Checked ahead of the timers, so that any message, even WM_NCDESTROY, can be made to
        // throw. Returning true below marks a message as handled; false leaves it to the
        // framework's further processing.
        if (throwOn && msg == throwOn) throw std::runtime_error("dialog handler");
        if (msg == WM_TIMER && wp == kActionTimer) {
            // Win32 timers repeat until killed. Killing this one before the action runs keeps the
            // action to a single call, even if it takes longer than 30 ms or pumps messages
            // itself.
            KillTimer(kActionTimer);
            rectAfterInit = GetWindowRect();
            if (action) action(*this);
            if (later) SetTimer(kActionTimer + 1, 300);
            return true;
        }
        if (msg == WM_TIMER && wp == kActionTimer + 1) {
            KillTimer(kActionTimer + 1);
            // No check for an empty function is needed: the second timer is started only when
            // `later` is set.
            later(*this);
            return true;
        }
        return false;
    }
};

// Makes a visible pop-up without an owner, covering (100,100) to (700,500). The predefined STATIC
// class saves registering one. The caller must destroy the window, which also destroys whatever it
// owns.
HWND MakeOwnerWindow() {
    HWND w = ::CreateWindowExW(0, L"STATIC", L"owner", WS_POPUP | WS_VISIBLE, 100, 100, 600, 400,
                               nullptr, nullptr, nullptr, nullptr);
    return w;
}

TEST(ModalLoop, ReturnsTheValueGivenToEndDialog) {
    ScriptedDialog dlg;
    dlg.action = [](ScriptedDialog& d) { d.EndDialog(42); };
    EXPECT_EQ(42, dlg.DoModal());
    // The window is gone once DoModal returns, while the C++ object lives on and can still be
    // asked for its recorded data.
    EXPECT_FALSE(dlg.IsWindow());
}

// Ends its run from OnInitDialog, as a window that cannot start does.
class EndsAtInitDialog : public CDialog {
public:
    explicit EndsAtInitDialog(UINT templateId) : CDialog(templateId) {}
    bool shown = false;
    bool endingSeen = false;

protected:
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        EndDialog(7);
        // Read straight after EndDialog, still inside OnInitDialog: the result and the ending
        // state must be visible at once, not only when the modal loop gets to look at them.
        endingSeen = IsEnding() && Result() == 7;
        return TRUE;
    }
    bool OnMessage(UINT msg, WPARAM, LPARAM lp, LRESULT&) override {
        // Windows reports a change to visible with SWP_SHOWWINDOW in this message. Watching for it
        // catches even a brief appearance, which a look at the window's visibility after DoModal
        // would miss.
        if (msg == WM_WINDOWPOSCHANGED && (reinterpret_cast<const WINDOWPOS*>(lp)->flags & SWP_SHOWWINDOW))
            shown = true;
        return false;
    }
};

TEST(ModalLoop, ADialogEndedDuringItsInitialisationIsNeverShown) {
    for (UINT templateId : {IDD_TEST, IDD_TEST_VISIBLE}) {
        EndsAtInitDialog dlg(templateId);
        EXPECT_EQ(7, dlg.DoModal()) << templateId;
        EXPECT_TRUE(dlg.endingSeen) << templateId;
        EXPECT_FALSE(dlg.shown) << "template " << templateId;
        // The ending state belongs to a run and not to the object, so it has to be cleared by the
        // time DoModal returns.
        EXPECT_FALSE(dlg.IsEnding()) << "the run is over";
    }
}

TEST(ModalLoop, CloseEndsWithCancel) {
    ScriptedDialog dlg;
    // ScriptedDialog has no handling of its own for WM_CLOSE, so the default course of the message
    // must lead to IDCANCEL.
    dlg.action = [](ScriptedDialog& d) { d.SendMessage(WM_CLOSE); };
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
}

TEST(ModalLoop, EndDialogHidesAtOnceAndLoopWakesWithoutInput) {
    ScriptedDialog dlg;
    bool hiddenAtOnce = false;
    dlg.action = [&](ScriptedDialog& d) {
        d.EndDialog(IDOK);
        // Read before the handler returns, so hiding the window later, on leaving the loop, would
        // not satisfy the test. No input or message is posted after EndDialog either: a loop that
        // went back to waiting would hang here.
        hiddenAtOnce = !d.IsWindowVisible();
    };
    EXPECT_EQ(IDOK, dlg.DoModal());
    EXPECT_TRUE(hiddenAtOnce);
}

TEST(Commands, OnlyClicksReachOnButtonClickedAndOkStillEndsTheDialog) {
    ScriptedDialog dlg;
    dlg.action = [](ScriptedDialog& d) {
        // The double-click notification carries the same control ID as the click after it, so only
        // the notification code tells them apart. If it got through, IDC_PLAIN would stand twice
        // in `clicked`.
        d.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_PLAIN, BN_DOUBLECLICKED), 0);
        d.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_PLAIN, BN_CLICKED), 0);
        d.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    };
    EXPECT_EQ(IDOK, dlg.DoModal());
    EXPECT_EQ((std::vector<WORD>{IDC_PLAIN, IDOK}), dlg.clicked);
}

// A handler that throws, in a dialog or in a subclassed control: the exception stops in the
// window procedure, is reported, and the window lives on with the message's default processing.
struct ReportedFault {
    HWND window;
    UINT msg;
};
// RecordFault is a free function with no object to write to, so the reports go to this shared
// list. Each test that installs it clears the list first, or it would count the reports of an
// earlier test.
std::vector<ReportedFault> g_faults;
void RecordFault(HWND window, UINT msg) { g_faults.push_back({window, msg}); }

struct FaultCase {
    // Becomes the last part of the test's name, so it must be unique among the cases and hold only
    // letters, digits and underscores.
    const char* where;
    bool inControl;
};
class ExceptionBarrier : public ::testing::TestWithParam<FaultCase> {};

TEST_P(ExceptionBarrier, ThrowingHandlerIsReportedAndItsWindowLivesOn) {
    // Above the dialog manager's own messages, which begin at WM_USER, so that only the two sends
    // below make the handler throw.
    constexpr UINT kThrowing = WM_USER + 9;
    const bool inControl = GetParam().inControl;
    g_faults.clear();
    // Installed before the dialog opens and put back after it closes, so that faults in later
    // tests do not end up in this list.
    const fw::FaultReporter previous = fw::SetFaultReporter(&RecordFault);
    ScriptedDialog dlg;
    (inControl ? dlg.button.throwOn : dlg.throwOn) = kThrowing;
    HWND target = nullptr;
    bool bound = false;
    std::wstring textAfter;
    dlg.action = [&](ScriptedDialog& d) {
        // The message goes to the target twice: the second report can only come if the object was
        // still bound after the first throw.
        target = inControl ? d.button.m_hWnd : d.m_hWnd;
        ::SendMessageW(target, kThrowing, 0, 0);
        ::SendMessageW(target, kThrowing, 0, 0);
        bound = CWindow::FromHandle(target) != nullptr;
        ::SetWindowTextW(target, L"still here");
        // The text was set through plain Win32 and is read back through the object, so both the
        // window and its binding must have survived. The IsWindow check avoids asking a window
        // that is already gone.
        textAfter = d.IsWindow() ? (inControl ? d.button.GetWindowText() : d.GetWindowText()) : L"";
        d.EndDialog(IDOK);
    };
    EXPECT_EQ(IDOK, dlg.DoModal());
    fw::SetFaultReporter(previous);
    EXPECT_TRUE(bound);
    EXPECT_EQ(L"still here", textAfter) << "the window still answers its messages";
    ASSERT_EQ(2u, g_faults.size()) << "each throw is reported";
    EXPECT_EQ(target, g_faults[0].window);
    EXPECT_EQ(kThrowing, g_faults[0].msg);
}

INSTANTIATE_TEST_SUITE_P(Handlers, ExceptionBarrier,
                         ::testing::Values(FaultCase{"dialog", false}, FaultCase{"control", true}),
                         [](const ::testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.where); });

TEST(ExceptionBarrier, ThrowOnTheLastMessageStillUnbindsTheDialog) {
    g_faults.clear();
    const fw::FaultReporter previous = fw::SetFaultReporter(&RecordFault);
    ScriptedDialog dlg;
    // WM_NCDESTROY is the last message a window receives, so there is no later chance to unbind
    // the object. The framework must clear m_hWnd although the handler threw, or the object would
    // keep the handle of a dead window.
    dlg.throwOn = WM_NCDESTROY;
    dlg.action = [](ScriptedDialog& d) { d.EndDialog(IDOK); };
    EXPECT_EQ(IDOK, dlg.DoModal());
    fw::SetFaultReporter(previous);
    EXPECT_EQ(nullptr, dlg.m_hWnd);
    // Only the dialog throws. The button gets its own WM_NCDESTROY, but its throwOn is zero, so
    // exactly one report is expected.
    ASSERT_EQ(1u, g_faults.size());
    EXPECT_EQ(static_cast<UINT>(WM_NCDESTROY), g_faults[0].msg);
}

// Escape and Enter reach the dialog manager (which ends the dialog) unless PreTranslateMessage eats them.
struct KeyCase { WPARAM key; bool swallow; INT_PTR expected; };
class KeyFiltering : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyFiltering, KeysEndTheDialogOnlyWhenNotSwallowed) {
    const KeyCase c = GetParam();
    ScriptedDialog dlg;
    dlg.swallowKeys = c.swallow;
    dlg.action = [&](ScriptedDialog& d) {
        // The keys are posted, not sent: a sent message goes straight to the window procedure,
        // past PreTranslateMessage and the dialog manager's key handling, which are what is
        // tested. In the key-up, 0xC0000000 sets bits 30 and 31, as a real release does: key was
        // down, now going up.
        HWND focus = ::GetDlgItem(d.m_hWnd, IDOK);
        ::SetFocus(focus);
        ::PostMessageW(focus, WM_KEYDOWN, c.key, 0);
        ::PostMessageW(focus, WM_KEYUP, c.key, 0xC0000000);
    };
    // Ends the dialog when the key was swallowed, since nothing else would; 99 cannot be mistaken
    // for IDOK or IDCANCEL. If the key did its work, the dialog is already hidden and its result
    // stays untouched.
    dlg.later = [](ScriptedDialog& d) { if (d.IsWindowVisible()) d.EndDialog(99); };
    EXPECT_EQ(c.expected, dlg.DoModal());
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyFiltering, ::testing::Values(
    KeyCase{VK_ESCAPE, false, IDCANCEL},
    KeyCase{VK_RETURN, false, IDOK},
    KeyCase{VK_ESCAPE, true, 99},
    KeyCase{VK_RETURN, true, 99}));

TEST(ModalLoop, DisablesTheOwnerAndItsPopupsAndRestoresThem) {
    HWND owner = MakeOwnerWindow();
    HWND ownedPopup = ::CreateWindowExW(0, L"STATIC", L"owned", WS_POPUP | WS_VISIBLE, 120, 120, 50, 50,
                                        owner, nullptr, nullptr, nullptr);
    // Disabled from the start, so the framework must restore only what it disabled itself. Simply
    // enabling each pop-up of the owner afterwards would fail the last check.
    HWND alreadyDisabled = ::CreateWindowExW(0, L"STATIC", L"off", WS_POPUP | WS_VISIBLE | WS_DISABLED,
                                             130, 130, 50, 50, owner, nullptr, nullptr, nullptr);
    ScriptedDialog dlg(owner);
    bool ownerOff = false, popupOff = false;
    // The states are read inside the action because the windows are disabled only while DoModal
    // runs. Both flags start as false, so an action that did not run fails the test.
    dlg.action = [&](ScriptedDialog& d) {
        ownerOff = !::IsWindowEnabled(owner);
        popupOff = !::IsWindowEnabled(ownedPopup);
        d.EndDialog(IDOK);
    };
    dlg.DoModal();
    EXPECT_TRUE(ownerOff);
    EXPECT_TRUE(popupOff);
    EXPECT_TRUE(::IsWindowEnabled(owner));
    EXPECT_TRUE(::IsWindowEnabled(ownedPopup));
    EXPECT_FALSE(::IsWindowEnabled(alreadyDisabled)) << "a window disabled before stays disabled";
    ::DestroyWindow(owner);
}

// A pair's content is an owned pop-up: a dialog over it blocks the frame above it as well.
TEST(ModalLoop, DisablesTheOwnerChainUpToTheTopLevelWindowAndRestoresIt) {
    // The frame owns the content and framePopup, the content owns contentPopup, and the dialog
    // will be owned by the content. So the frame is a step further up the chain, and framePopup is
    // reached only by going up and then down again.
    HWND frame = MakeOwnerWindow();
    HWND content = ::CreateWindowExW(0, L"STATIC", L"content", WS_POPUP | WS_VISIBLE, 110, 110, 300, 200,
                                     frame, nullptr, nullptr, nullptr);
    HWND contentPopup = ::CreateWindowExW(0, L"STATIC", L"of content", WS_POPUP | WS_VISIBLE, 120, 120, 50, 50,
                                          content, nullptr, nullptr, nullptr);
    HWND framePopup = ::CreateWindowExW(0, L"STATIC", L"of frame", WS_POPUP | WS_VISIBLE, 130, 130, 50, 50,
                                        frame, nullptr, nullptr, nullptr);
    // Belongs to the same thread but to no part of the chain. It must stay enabled, which rules
    // out disabling all windows of the thread.
    HWND unrelated = MakeOwnerWindow();
    ScriptedDialog dlg(content);
    std::vector<bool> offDuring;
    bool unrelatedOn = false;
    dlg.action = [&](ScriptedDialog& d) {
        for (HWND w : {frame, content, contentPopup, framePopup}) offDuring.push_back(!::IsWindowEnabled(w));
        unrelatedOn = ::IsWindowEnabled(unrelated) != FALSE;
        d.EndDialog(IDOK);
    };
    dlg.DoModal();
    EXPECT_EQ(std::vector<bool>({true, true, true, true}), offDuring) << "frame, content and their pop-ups";
    EXPECT_TRUE(unrelatedOn);
    for (HWND w : {frame, content, contentPopup, framePopup}) EXPECT_TRUE(::IsWindowEnabled(w));
    ::DestroyWindow(unrelated);
    ::DestroyWindow(frame);
}

// Counts the activations a window gets.
int g_ownerActivations = 0;
// The frame's procedure before the test replaced it. Each message is passed on to it after
// counting, so the frame goes on working as a STATIC window.
WNDPROC g_ownerProc = nullptr;
LRESULT CALLBACK CountActivations(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    // The low word of wParam holds the activation state; the high word tells whether the window is
    // minimised and must be left out of the comparison. Activation by mouse click counts as well.
    if (msg == WM_ACTIVATE && LOWORD(wp) != WA_INACTIVE) ++g_ownerActivations;
    return ::CallWindowProcW(g_ownerProc, hwnd, msg, wp, lp);
}

// A pair's frame owns the dialog; the pair's content was active. At the dialog's end the content
// is active again, and the frame never was in between (a display server raises what is activated).
TEST(ModalLoop, TheWindowActiveBeforeTheRunIsActiveAgainAndTheOwnerNeverWas) {
    HWND frame = MakeOwnerWindow();
    HWND content = ::CreateWindowExW(0, L"STATIC", L"content", WS_POPUP | WS_VISIBLE, 120, 120, 300, 200, frame,
                                     nullptr, nullptr, nullptr);
    ASSERT_TRUE(content != nullptr);
    ::SetActiveWindow(content);
    // A precondition: unless the content is active before the run, finding it active afterwards
    // would prove nothing.
    ASSERT_EQ(content, ::GetActiveWindow());
    g_ownerProc = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrW(frame, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CountActivations)));
    // When an active owned window goes away, Windows tends to activate its owner, here the frame.
    // The framework therefore has to activate the content before the dialog disappears, not repair
    // the activation afterwards.
    ScriptedDialog dlg(frame);
    bool dialogActive = false;
    dlg.action = [&](ScriptedDialog& d) {
        // Another test's window may hold the display's focus: the dialog takes the activation itself.
        ::SetActiveWindow(d.m_hWnd);
        dialogActive = ::GetActiveWindow() == d.m_hWnd;
        // Set to zero just before the end, so that activations from the test's setup or the
        // dialog's opening do not count.
        g_ownerActivations = 0;
        d.EndDialog(IDOK);
    };
    EXPECT_EQ(IDOK, dlg.DoModal());
    EXPECT_TRUE(dialogActive) << "the dialog was not active while it ran: nothing to hand back";
    EXPECT_EQ(content, ::GetActiveWindow());
    EXPECT_EQ(0, g_ownerActivations) << "the owner was activated while the dialog went";
    ::DestroyWindow(frame);
}

TEST(ModalLoop, NoParentMeansTheApplicationsMainWindowOwnsIt) {
    // The dialog is not told about this object; with no parent given, the framework has to find
    // the application and its m_pMainWnd by itself.
    struct TestApp : CWinApp {} app;
    HWND mainHwnd = MakeOwnerWindow();
    CWindow main;
    main.m_hWnd = mainHwnd;
    app.m_pMainWnd = &main;
    ScriptedDialog dlg;
    HWND ownerSeen = nullptr;
    dlg.action = [&](ScriptedDialog& d) {
        ownerSeen = ::GetWindow(d.m_hWnd, GW_OWNER);
        d.EndDialog(IDOK);
    };
    dlg.DoModal();
    EXPECT_EQ(mainHwnd, ownerSeen);
    // The handle was assigned by hand and the window was not bound to `main`, so nothing would
    // reset it when the window is destroyed.
    main.m_hWnd = nullptr;
    ::DestroyWindow(mainHwnd);
}

TEST(ModalLoop, DialogThatDidNotMoveIsCentredOverItsOwner) {
    HWND owner = MakeOwnerWindow();
    ScriptedDialog dlg(owner);
    dlg.action = [](ScriptedDialog& d) { d.EndDialog(IDOK); };
    dlg.DoModal();
    RECT o{};
    ::GetWindowRect(owner, &o);
    const RECT& r = dlg.rectAfterInit;
    // The owner's centre is ((100 + 700) / 2, (100 + 500) / 2) = (400, 300). One pixel of
    // tolerance allows for rounding: a dialog with an odd width or height cannot be centred
    // exactly.
    EXPECT_NEAR((o.left + o.right) / 2, (r.left + r.right) / 2, 1);
    EXPECT_NEAR((o.top + o.bottom) / 2, (r.top + r.bottom) / 2, 1);
    ::DestroyWindow(owner);
}

TEST(ModelessDialog, CreateMakesAnOwnedPopupThatLivesUntilItsOwnerGoes) {
    HWND owner = MakeOwnerWindow();
    ScriptedDialog dlg;
    ASSERT_TRUE(dlg.Create(IDD_TEST, owner));
    // GW_OWNER is null for a child window, so this also tells an owned pop-up from a child of the
    // owner.
    EXPECT_EQ(owner, ::GetWindow(dlg.m_hWnd, GW_OWNER));
    EXPECT_EQ(&dlg, CWindow::FromHandle(dlg.m_hWnd));
    ::DestroyWindow(owner);
    EXPECT_EQ(nullptr, dlg.m_hWnd) << "destroying the owner destroys the content and unbinds it";
}

// Records the typed hooks it is called with.
class HookedButton : public RecordingButton {
public:
    std::vector<std::string> hooks;

protected:
    void OnTimer(UINT_PTR id) override { hooks.push_back("timer " + std::to_string(id)); }
    // The handle must still be there at this point, so that an OnDestroy override can use its
    // window for cleaning up. Unbinding has to come later.
    void OnDestroy() override { hooks.push_back(std::string("destroy, still bound: ") + (m_hWnd ? "yes" : "no")); }
};

class HookedDialog : public ScriptedDialog {
public:
    std::vector<std::string> hooks;
    HookedButton hooked;
    int defIdRequests = 0;  // DM_GETDEFID as seen by OnMessage

protected:
    void DoDataExchange() override {
        // The base call keeps the binding of the owner-drawn button; without it `button` would
        // have no window in this class.
        ScriptedDialog::DoDataExchange();
        DDX_Control(IDC_PLAIN, hooked);
    }
    bool OnMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override {
        if (msg == DM_GETDEFID) {
            ++defIdRequests;
            // Default is called from inside the handler on purpose. If it sent the message through
            // the dialog's handler again, this branch would be entered a second time and
            // defIdRequests would go past 1.
            result = Default(msg, wp, lp);
            return true;
        }
        return ScriptedDialog::OnMessage(msg, wp, lp, result);
    }
    void OnTimer(UINT_PTR id) override { hooks.push_back("timer " + std::to_string(id)); }
    void OnSize(UINT type, int cx, int cy) override {
        hooks.push_back("size " + std::to_string(type) + " " + std::to_string(cx) + "x" + std::to_string(cy));
    }
    // Coordinates can be negative, as on a monitor left of the main one. MAKELPARAM(-20, 40) has
    // the low word 65516, and the hook must receive it as -20.
    void OnMove(int x, int y) override { hooks.push_back("move " + std::to_string(x) + "," + std::to_string(y)); }
    void OnDestroy() override {
        // The owned control goes after its dialog's WM_DESTROY, so it is still there.
        hooks.push_back(std::string("destroy, control alive: ") + (::IsWindow(hooked.m_hWnd) ? "yes" : "no"));
    }
};

TEST(TypedHooks, FollowEachMessageOnceWithItsDecodedArguments) {
    HookedDialog dlg;
    std::vector<std::string> during;
    // The lambda works on `dlg` and leaves its parameter unused, because `hooks` and `hooked` are
    // not members of ScriptedDialog.
    dlg.action = [&](ScriptedDialog&) {
        // Drops the size and move calls that came while the dialog opened, so that the list
        // compared later holds just the messages sent here.
        dlg.hooks.clear();
        ::SendMessageW(dlg.m_hWnd, WM_TIMER, 5, 0);
        ::SendMessageW(dlg.m_hWnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(300, 200));
        ::SendMessageW(dlg.m_hWnd, WM_MOVE, 0, MAKELPARAM(-20, 40));
        ::SendMessageW(dlg.hooked.m_hWnd, WM_TIMER, 9, 0);
        // Copied before EndDialog, because closing the dialog adds more entries, at least the one
        // for its destruction.
        during = dlg.hooks;
        dlg.EndDialog(IDOK);
    };
    dlg.DoModal();
    // The action itself ran from the scripted dialog's timer, which its handler took.
    EXPECT_EQ((std::vector<std::string>{"timer 5", "size 0 300x200", "move -20,40"}), during);
    EXPECT_EQ("destroy, control alive: yes", dlg.hooks.back());
    // This list was not cleared in the action, so it covers the button's whole bound life: one
    // timer, one destruction and no hook called twice.
    EXPECT_EQ((std::vector<std::string>{"timer 9", "destroy, still bound: yes"}), dlg.hooked.hooks);
}

// Default is what the message would get unhandled: for a dialog the dialog manager's answer
// (here: the default button), reached without the handler seeing the message a second time.
TEST(TypedHooks, DefaultInADialogIsTheDialogManagersProcessing) {
    HookedDialog dlg;
    LRESULT defId = 0;
    dlg.action = [&](ScriptedDialog&) {
        ::SendMessageW(dlg.m_hWnd, DM_SETDEFID, IDCANCEL, 0);
        defId = ::SendMessageW(dlg.m_hWnd, DM_GETDEFID, 0, 0);
        dlg.EndDialog(IDOK);
    };
    dlg.DoModal();
    // The low word is the ID of the default button and the high word the flag that there is one.
    // IDCANCEL was set just before, so an answer left over from the template's own default could
    // not pass by chance.
    EXPECT_EQ(MAKELRESULT(IDCANCEL, DC_HASDEFID), defId);
    EXPECT_EQ(1, dlg.defIdRequests);
}

TEST(ControlBinding, SubclassedControlGetsItsMessagesAndOwnerDrawRequests) {
    ScriptedDialog dlg;
    int draws = 0;
    bool gotCustom = false;
    dlg.action = [&](ScriptedDialog& d) {
        d.button.SendMessage(WM_USER + 7);
        for (UINT m : d.button.messages) gotCustom |= (m == WM_USER + 7);
        // Invalidate only marks the button as needing paint; UpdateWindow then has it painted
        // before returning, so the count read next includes this drawing. Painting an owner-drawn
        // button sends WM_DRAWITEM to the dialog, and the framework must pass that on to the
        // button's DrawItem.
        d.button.Invalidate();
        ::UpdateWindow(d.button.m_hWnd);
        draws = d.button.drawRequests;
        d.EndDialog(IDOK);
    };
    dlg.DoModal();
    EXPECT_TRUE(gotCustom);
    EXPECT_GE(draws, 1);
    EXPECT_EQ(nullptr, dlg.button.m_hWnd) << "unbound when its window is destroyed";
}

// Counts the calls this program makes to user32's GetPropW, through its import table: under
// Wine each one is a round trip to the display server.
class GetPropCounter {
public:
    GetPropCounter() {
        m_slot = FindImport("GetPropW");
        if (!m_slot) return;  // not imported: nothing here can call it
        // The real address is saved before the slot is overwritten, since Counting needs it from
        // the first call on. Only one counter may exist at a time: a second would read Counting
        // from the slot as the real function, and Counting would then call itself without end.
        s_real = reinterpret_cast<decltype(&::GetPropW)>(*m_slot);
        Write(reinterpret_cast<void*>(&Counting));
    }
    ~GetPropCounter() {
        if (m_slot) Write(reinterpret_cast<void*>(s_real));
    }
    // A copy would put the real function back when it is destroyed, while the original is still
    // meant to count.
    GetPropCounter(const GetPropCounter&) = delete;
    GetPropCounter& operator=(const GetPropCounter&) = delete;
    static int Calls() { return s_calls.load(); }
    static void Reset() { s_calls = 0; }

private:
    // Callers reach this through the import slot as if it were GetPropW, so its parameters, result
    // and calling convention must match exactly.
    static HANDLE WINAPI Counting(HWND hwnd, LPCWSTR name) {
        ++s_calls;
        return s_real(hwnd, name);
    }
    // Walks the headers of the running program in memory, from the DOS header to the NT headers to
    // the import directory, and returns the address of the slot through which calls to `function`
    // go, or null. Other modules have import tables of their own, so their calls are not counted.
    static void** FindImport(const char* function) {
        auto* base = reinterpret_cast<BYTE*>(::GetModuleHandleW(nullptr));
        auto* dos = reinterpret_cast<IMAGE_DOS_HEADER*>(base);
        auto* nt = reinterpret_cast<IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
        const IMAGE_DATA_DIRECTORY& dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
        if (!dir.VirtualAddress) return nullptr;
        // The descriptors, one per imported library, have no count; an entry whose Name is zero
        // ends the array.
        for (auto* d = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + dir.VirtualAddress); d->Name; ++d) {
            if (_stricmp(reinterpret_cast<const char*>(base + d->Name), "user32.dll") != 0) continue;
            // The loader overwrites the FirstThunk entries with function addresses, while
            // OriginalFirstThunk keeps the names. Both tables have the same order, so moving
            // through them together pairs the third name with the third slot.
            auto* names = reinterpret_cast<IMAGE_THUNK_DATA*>(base + (d->OriginalFirstThunk ? d->OriginalFirstThunk : d->FirstThunk));
            auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + d->FirstThunk);
            for (; names->u1.AddressOfData; ++names, ++slots) {
                // An import by ordinal has no name, and its value must not be followed as an
                // offset to one.
                if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
                auto* byName = reinterpret_cast<IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
                if (std::strcmp(reinterpret_cast<const char*>(byName->Name), function) == 0)
                    return reinterpret_cast<void**>(&slots->u1.Function);
            }
        }
        return nullptr;
    }
    // The import table is usually read-only once the program is loaded, so the page is made
    // writable for this one store and then gets its former protection back.
    void Write(void* value) {
        DWORD old = 0;
        ::VirtualProtect(m_slot, sizeof(void*), PAGE_READWRITE, &old);
        *m_slot = value;
        ::VirtualProtect(m_slot, sizeof(void*), old, &old);
    }
    void** m_slot = nullptr;
    // Static like s_real, because Counting is a plain function without an object. Atomic, because
    // any thread of the program may call through the slot.
    static std::atomic<int> s_calls;
    static decltype(&::GetPropW) s_real;
};
std::atomic<int> GetPropCounter::s_calls{0};
decltype(&::GetPropW) GetPropCounter::s_real = nullptr;

// Counts the posted messages that reach it through the modal loop, and ends the dialog on the last.
class LookupDialog : public ScriptedDialog {
public:
    static constexpr UINT kPosted = WM_APP + 11;
    static constexpr UINT kLast = WM_APP + 12;
    int posted = 0;

protected:
    bool OnMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override {
        if (msg == kPosted) { ++posted; return true; }
        // Posted messages arrive in the order they were posted. This one is posted after the loop,
        // so the twenty kPosted messages have been handled before the dialog ends.
        if (msg == kLast) { EndDialog(IDOK); return true; }
        return ScriptedDialog::OnMessage(msg, wp, lp, result);
    }
};

TEST(WindowLookup, EveryWindowTheFrameworkBindsIsFoundWithoutAWindowProperty) {
    HWND owner = MakeOwnerWindow();
    ScriptedDialog modeless;
    ASSERT_TRUE(modeless.Create(IDD_TEST, owner));
    LookupDialog dlg;
    RecordingButton plain;  // a second control kind: a static
    struct Found { const char* what; HWND hwnd; const CWindow* object; const CWindow* found; };
    std::vector<Found> found;
    // Starts at -1, so that a count that was not taken cannot pass for the expected zero.
    int propCalls = -1;
    dlg.action = [&](ScriptedDialog& d) {
        ASSERT_TRUE(plain.SubclassDlgItem(IDC_PLAIN, d.m_hWnd));
        // The lookups happen here, while the windows exist, and are only compared after the run,
        // when the modal dialog's handles are no longer valid.
        for (const auto& w : std::vector<std::pair<const char*, CWindow*>>{
                 {"modal dialog", &d}, {"modeless dialog", &modeless}, {"owner-drawn button", &d.button},
                 {"static", &plain}, {"button of the modeless dialog", &modeless.button}})
            found.push_back({w.first, w.second->m_hWnd, w.second, CWindow::FromHandle(w.second->m_hWnd)});
        // Sent and posted, through the loop's pre-translation, the dialog manager and the dispatch.
        for (int i = 0; i < 20; ++i) {
            // Each round takes the different ways to a bound window: a sent message, a forced
            // paint and three posted messages. Twenty rounds give at least twenty drawings and
            // exactly twenty kPosted.
            d.button.SendMessage(WM_USER + 7);
            d.button.Invalidate();
            ::UpdateWindow(d.button.m_hWnd);
            ::PostMessageW(d.button.m_hWnd, WM_USER + 8, 0, 0);
            ::PostMessageW(d.m_hWnd, LookupDialog::kPosted, 0, 0);
            ::PostMessageW(d.m_hWnd, WM_KEYDOWN, 'A', 0);
        }
        ::PostMessageW(d.m_hWnd, LookupDialog::kLast, 0, 0);
    };
    {
        // The inner scope restores the import slot before the results are checked. The count
        // covers the whole modal run, including creating and destroying its windows, but not the
        // creation of the modeless dialog above.
        GetPropCounter counter;
        GetPropCounter::Reset();
        dlg.DoModal();
        propCalls = GetPropCounter::Calls();
    }
    for (const Found& f : found) {
        EXPECT_TRUE(f.hwnd != nullptr) << f.what;
        EXPECT_EQ(f.object, f.found) << f.what;
    }
    // Guards the last check: zero calls to GetPropW would mean nothing if the messages had not
    // reached their windows.
    EXPECT_EQ(20, dlg.posted) << "the posted messages did not all come through";
    EXPECT_GE(dlg.button.drawRequests, 20);
    EXPECT_EQ(0, propCalls) << "window properties read while messages went to bound windows";
    ::DestroyWindow(owner);
}

// Returning true for WM_INITDIALOG lets the dialog manager set the focus; false for all others
// leaves them to its default processing. Nothing here touches the framework, so the dialog stays
// unbound.
INT_PTR CALLBACK ForeignDialogProc(HWND, UINT msg, WPARAM, LPARAM) { return msg == WM_INITDIALOG; }

// Windows of the thread that the framework did not bind may keep anything in their user data;
// none of it is taken for an object.
TEST(WindowLookup, WindowsTheFrameworkDidNotBindAreNotFoundWhateverTheirUserDataHolds) {
    HWND owner = MakeOwnerWindow();
    HWND foreignDialog = ::CreateDialogParamW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_TEST), owner,
                                              ForeignDialogProc, 0);
    ASSERT_TRUE(foreignDialog != nullptr);
    struct Case { const char* what; HWND hwnd; };
    const Case cases[] = {
        {"a plain window", owner},
        {"a dialog with its own procedure", foreignDialog},
        {"a control of that dialog", ::GetDlgItem(foreignDialog, IDC_OWNERDRAW)},
        {"no window", nullptr},
    };
    for (const Case& c : cases) {
        // The value is the address of no object. A lookup that took any non-zero user data for a
        // CWindow pointer would return it here in place of null.
        if (c.hwnd) ::SetWindowLongPtrW(c.hwnd, GWLP_USERDATA, 0x13572468);
        EXPECT_EQ(nullptr, CWindow::FromHandle(c.hwnd)) << c.what;
    }
    ::DestroyWindow(owner);
}

// The slot has one owner: a bound window whose user data someone cleared is no longer found,
// so its messages get the default processing (here: the owner-draw request goes unanswered).
TEST(WindowLookup, ABoundWindowWhoseSlotWasClearedIsNoLongerFound) {
    ScriptedDialog dlg;
    const CWindow* before = nullptr;
    const CWindow* cleared = nullptr;
    int drawsWhileCleared = -1;
    dlg.action = [&](ScriptedDialog& d) {
        before = CWindow::FromHandle(d.button.m_hWnd);
        // The former value is kept and put back before EndDialog. Without that, the button could
        // not be found when its window is destroyed, and its m_hWnd would keep a dead handle.
        const LONG_PTR slot = ::SetWindowLongPtrW(d.button.m_hWnd, GWLP_USERDATA, 0);
        cleared = CWindow::FromHandle(d.button.m_hWnd);
        const int draws = d.button.drawRequests;
        d.button.Invalidate();
        ::UpdateWindow(d.button.m_hWnd);
        // The difference is taken because the button may already have been drawn when the dialog
        // opened; only requests made while the slot is empty matter.
        drawsWhileCleared = d.button.drawRequests - draws;
        ::SetWindowLongPtrW(d.button.m_hWnd, GWLP_USERDATA, slot);
        d.EndDialog(IDOK);
    };
    dlg.DoModal();
    EXPECT_EQ(&dlg.button, before);
    EXPECT_EQ(nullptr, cleared);
    EXPECT_EQ(0, drawsWhileCleared);
    EXPECT_EQ(nullptr, dlg.button.m_hWnd) << "bound again, it is unbound when its window goes";
}

}  // namespace
