// Every page the tool opens is started by the desktop's shell, never by the tool: a stand-in
// handler of web addresses, registered as a user registers one, records who started it.
#include "tests/e2e/E2eFixture.h"

#include <exdisp.h>
#include <shlobj.h>

#include <memory>

#include "framework/Com.h"
#include "system/Text.h"
#include "tests/support/TestSupport.h"

namespace e2e {
namespace {

// Points the https open command at a recording program, clicks through the tool's windows, then
// reads back which pages were opened, in what order and by which process. The fixture registers
// the command and finds the desktop shell's process before a test starts the tool, and puts the
// registry back afterwards. Each test waits for a page's record before going on, so the records
// file keeps the order of the clicks. That file is the only link between the recording program and
// the checks.
const wchar_t kCommandKey[] = L"Software\\Classes\\https\\shell\\open\\command";

// The default value of the https handler's command in one registry view, put back at the end.
class HandlerCommand {
public:
    // The old value is read before the new one is written, since the destructor has nothing else
    // to restore from. Any failure leaves Ok() false.
    HandlerCommand(HKEY root, REGSAM view, const std::wstring& command) : m_root(root), m_view(view) {
        HKEY key = nullptr;
        if (::RegCreateKeyExW(root, kCommandKey, 0, nullptr, 0, KEY_READ | KEY_WRITE | view, nullptr, &key,
                              nullptr) != ERROR_SUCCESS)
            return;
        wchar_t old[2048] = {};
        // Registry strings may be stored without a terminator. Offering 4094 of the 4096 zeroed
        // bytes keeps the last character zero, so the buffer always ends as a string.
        DWORD size = sizeof(old) - sizeof(wchar_t);
        DWORD type = 0;
        m_had = ::RegQueryValueExW(key, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(old), &size) ==
                    ERROR_SUCCESS &&
                type == REG_SZ;
        if (m_had) m_old = old;
        m_ok = Set(key, command);
        ::RegCloseKey(key);
    }
    ~HandlerCommand() {
        HKEY key = nullptr;
        // Opens without creating, so a key that has gone in the meantime is not brought back.
        if (::RegOpenKeyExW(m_root, kCommandKey, 0, KEY_WRITE | m_view, &key) != ERROR_SUCCESS) return;
        if (m_had) {
            Set(key, m_old);
        } else {
            ::RegDeleteValueW(key, nullptr);
        }
        ::RegCloseKey(key);
    }
    // A copy would restore the old value a second time, and too early if it were a temporary.
    HandlerCommand(const HandlerCommand&) = delete;
    HandlerCommand& operator=(const HandlerCommand&) = delete;
    bool Ok() const { return m_ok; }

private:
    static bool Set(HKEY key, const std::wstring& value) {
        // The size is in bytes and counts the terminator: a value of 3 characters is written as (3
        // + 1) * 2 = 8 bytes.
        return ::RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                                static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
    }
    HKEY m_root;
    // Kept so that the destructor reopens the same registry view the constructor wrote to; 0 asks
    // for the default view.
    REGSAM m_view;
    bool m_had = false;
    bool m_ok = false;
    std::wstring m_old;
};

// One line of the records file: parent process id, tab, parent image path, tab, address.
struct Opened {
    DWORD parent = 0;
    std::wstring parentImage;
    std::wstring address;
};

// The process that answers as the desktop among the shell's windows; 0 when none does.
DWORD DesktopShellProcess() {
    // Declared first so that it is destroyed last, after the COM pointers below it.
    fw::ComApartment apartment;
    fw::ComPtr<IShellWindows> windows;
    if (FAILED(::CoCreateInstance(CLSID_ShellWindows, nullptr, CLSCTX_LOCAL_SERVER, IID_IShellWindows,
                                  windows.PutVoid())))
        return 0;
    VARIANT location;
    ::VariantInit(&location);
    V_VT(&location) = VT_I4;
    V_I4(&location) = CSIDL_DESKTOP;
    VARIANT root;
    ::VariantInit(&root);
    long hwnd = 0;
    fw::ComPtr<IDispatch> desktop;
    // Compared with S_OK, not tested with SUCCEEDED: S_FALSE is a success code that means no
    // window was found.
    if (windows->FindWindowSW(&location, &root, SWC_DESKTOP, &hwnd, SWFO_NEEDDISPATCH, desktop.Put()) != S_OK)
        return 0;
    // Stays 0 when the handle names no window, which SetUp's polling takes as not ready yet.
    DWORD pid = 0;
    ::GetWindowThreadProcessId(reinterpret_cast<HWND>(static_cast<LONG_PTR>(hwnd)), &pid);
    return pid;
}

std::wstring FileNameOf(const std::wstring& path) {
    const size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

class WebPagesTest : public ToolTest {
protected:
    void SetUp() override {
        ToolTest::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so it has to be
        // checked for here.
        if (HasFatalFailure()) return;
        Feedback().noBrowser = false;
        m_records = WorkFile(L"opened pages.txt");
        // The records file's name contains a space, so the quotes keep it one argument. The shell
        // puts the address in place of %1.
        const std::wstring command =
            L"\"" + FakeBinDir() + L"\\url_handler.exe\" \"" + m_records + L"\" \"%1\"";
        // Where a user registers a handler for themselves; and, since Wine's class lookup reads
        // only the machine's classes, there too, in both views: that of the 32-bit tool and that
        // of the 64-bit shell.
        m_commands.push_back(std::make_unique<HandlerCommand>(HKEY_CURRENT_USER, 0, command));
        m_commands.push_back(std::make_unique<HandlerCommand>(HKEY_LOCAL_MACHINE, KEY_WOW64_64KEY, command));
        m_commands.push_back(std::make_unique<HandlerCommand>(HKEY_LOCAL_MACHINE, KEY_WOW64_32KEY, command));
        // Google Test runs TearDown even after a fatal failure here, so commands already
        // registered are still put back.
        for (const auto& c : m_commands) ASSERT_TRUE(c->Ok()) << "could not register the stand-in handler";
        // Windows always has its desktop shell running; the prefix's desktop process is it.
        ASSERT_TRUE(WaitUntil([&] { return (m_shell = DesktopShellProcess()) != 0; }, 20000))
            << "no desktop shell answers in this prefix";
    }
    void TearDown() override {
        m_commands.clear();
        ToolTest::TearDown();
    }

    std::vector<Opened> OpenedPages() const {
        std::vector<Opened> pages;
        // The file is read anew on each call, which lets WaitOpened poll for lines added since.
        for (const std::wstring& line : ReadUtf8Lines(m_records)) {
            const size_t a = line.find(L'\t');
            // A line with fewer than two tabs, such as one still being written, is skipped and can
            // count on a later read. For "312", tab, "C:\windows\explorer.exe", tab, address: a is
            // 3, b is 27, and the image is the 23 characters between.
            const size_t b = a == std::wstring::npos ? a : line.find(L'\t', a + 1);
            if (b == std::wstring::npos) continue;
            pages.push_back(Opened{static_cast<DWORD>(std::wcstoul(line.c_str(), nullptr, 10)),
                                   line.substr(a + 1, b - a - 1), line.substr(b + 1)});
        }
        return pages;
    }
    // Says what the library was asked and what the log holds when the pages do not come.
    ::testing::AssertionResult WaitOpened(size_t count) {
        // Surplus pages also end the wait; the exact number is checked in ExpectAllFromTheShell.
        if (WaitUntil([&] { return OpenedPages().size() >= count; }, 10000)) return ::testing::AssertionSuccess();
        auto failure = ::testing::AssertionFailure() << OpenedPages().size() << " pages opened; library calls:";
        for (const std::wstring& call : LibraryCalls()) failure << "\n  " << U8(call);
        failure << "\nlog:";
        for (const std::wstring& message : LogMessages()) failure << "\n  " << U8(message);
        return failure;
    }
    // Every page was started by the desktop shell's process, none by the tool.
    void ExpectAllFromTheShell(const std::vector<std::wstring>& addresses) {
        const std::vector<Opened> pages = OpenedPages();
        // Must be fatal, because the loop indexes both lists with the same i.
        ASSERT_EQ(pages.size(), addresses.size());
        for (size_t i = 0; i < pages.size(); ++i) {
            EXPECT_EQ(U8(pages[i].address), U8(addresses[i]));
            EXPECT_NE(pages[i].parent, Tool().Id()) << U8(pages[i].address) << " was started by the tool";
            // Compared with the process found in SetUp, so a shell restarted during the test would
            // fail here.
            EXPECT_EQ(pages[i].parent, m_shell) << U8(pages[i].address) << " was started by "
                                                << U8(pages[i].parentImage);
            EXPECT_TRUE(SameName(FileNameOf(pages[i].parentImage), L"explorer.exe"))
                << U8(pages[i].parentImage);
        }
    }
    void ExpectNoPageRecord() {
        for (const std::wstring& message : LogMessages())
            EXPECT_EQ(message.find(L"网页未能打开"), std::wstring::npos) << U8(message);
    }

    std::wstring m_records;
    DWORD m_shell = 0;
    // Held by pointer because HandlerCommand can be neither copied nor moved when the vector
    // grows.
    std::vector<std::unique_ptr<HandlerCommand>> m_commands;
};

// Expected twice in the first test: from the feedback link and from the closing answer.
const std::wstring kFeedbackPage = L"https://www.corvane.example/feedback?id=10135&version=1.0.21.1008";

TEST_F(WebPagesTest, TheLinksMoreSolutionsAndTheClosingAnswerOpenFromTheDesktopShell) {
    ASSERT_TRUE(StartTool());
    HWND main = WaitMainWindow();
    ASSERT_TRUE(main != nullptr);

    std::string hit = ClickControl(main, IDC_LINK_AGREEMENT);
    ASSERT_TRUE(WaitOpened(1)) << "the agreement page did not open: " << hit;
    hit = ClickControl(main, IDC_LINK_FEEDBACK);
    ASSERT_TRUE(WaitOpened(2)) << "the feedback page did not open: " << hit;
    hit = ClickControl(main, IDC_BTN_MORE_TOOLS);
    ASSERT_TRUE(WaitOpened(3)) << "the more-tools page did not open: " << hit;

    hit = ClickControl(main, IDC_MAIN_CLOSE);
    HWND dialog = WaitFeedbackDialog();
    ASSERT_TRUE(dialog != nullptr) << "closing did not show the feedback dialog: " << hit;
    hit = ClickControl(dialog, IDC_FEEDBACK_MORE);
    ASSERT_TRUE(WaitOpened(4)) << "the more-solutions page did not open: " << hit;
    hit = ClickControl(dialog, IDC_FEEDBACK_SOLVED);
    EXPECT_EQ(WaitExitCode(), 0) << hit;
    // The tool has already exited, but the recording program is a separate process and may write
    // its line later.
    ASSERT_TRUE(WaitOpened(5)) << "the closing answer opened no page";

    ExpectAllFromTheShell({L"https://www.corvane.example/agreement", kFeedbackPage,
                           L"https://www.corvane.example/tools", L"https://www.corvane.example/solutions",
                           kFeedbackPage});
    ExpectNoPageRecord();
}

TEST_F(WebPagesTest, TheUpdateDownloadOpensFromTheDesktopShell) {
    // Set before the start, because the update prompt appears without any click.
    Feedback().newVersion = true;
    ASSERT_TRUE(StartTool());
    HWND prompt = WaitPrompt(20000);
    ASSERT_TRUE(prompt != nullptr);
    ASSERT_TRUE(AnswerPrompt(prompt, IDC_PROMPT_FIRST));
    EXPECT_EQ(WaitExitCode(), 0);
    ASSERT_TRUE(WaitOpened(1)) << "the download page did not open";
    ExpectAllFromTheShell({L"https://www.corvane.example/download/wendrick"});
    ExpectNoPageRecord();
}

}  // namespace
}  // namespace e2e
