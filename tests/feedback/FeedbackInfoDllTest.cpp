#include "feedback/FeedbackInfoDll.h"

#include <gtest/gtest.h>
#include <shlobj.h>

#include <functional>
#include <thread>

#include "framework/Com.h"
#include "system/ExeDir.h"
#include "tests/support/FakeShellWindows.h"
#include "tests/support/TestSupport.h"

using namespace testsupport;

namespace {

const wchar_t kId[] = L"10135";
const wchar_t kVersion[] = L"1.0.21.1008";

std::wstring DllPath(const std::wstring& dir) { return dir + L"\\CorvaneFeedbackInformation.dll"; }
std::wstring IniPath() { return GetExeDir() + L"\\CorvaneFeedbackInformation.ini"; }

std::vector<std::wstring> Lines(const std::wstring& text) {
    std::vector<std::wstring> lines;
    size_t start = 0;
    for (size_t end; (end = text.find(L"\r\n", start)) != std::wstring::npos; start = end + 2) {
        lines.push_back(text.substr(start, end - start));
    }
    return lines;
}

class Bstr {
public:
    explicit Bstr(const wchar_t* text) : m_b(::SysAllocString(text)) {}
    ~Bstr() { ::SysFreeString(m_b); }
    Bstr(const Bstr&) = delete;
    Bstr& operator=(const Bstr&) = delete;
    BSTR Get() const { return m_b; }

private:
    BSTR m_b;
};

TEST(FeedbackInfoDllLoad, MissingLibraryFails) {
    TempDir empty(L"nodll");
    CFeedbackInfoDll dll;
    EXPECT_FALSE(dll.Load(empty.Path()));
    EXPECT_FALSE(dll.IsLoaded());
    ServiceInfo info;
    EXPECT_EQ(dll.InitFreedbackDll(&info), 0);
    EXPECT_EQ(dll.GetToolIsNewVersion(kId, kVersion), 0);
}

TEST(FeedbackInfoDllLoad, LibraryLackingAnEntryPointFailsAndStaysLoadedUntilFree) {
    const std::wstring dir = GetExeDir() + L"\\partial";
    CFeedbackInfoDll dll;
    EXPECT_FALSE(dll.Load(dir));
    EXPECT_TRUE(dll.IsLoaded());
    EXPECT_NE(::GetModuleHandleW(DllPath(dir).c_str()), nullptr);
    // Nothing after the missing name was looked up.
    EXPECT_EQ(dll.GetToolIsNewVersion(kId, kVersion), 0);
    dll.Free();
    EXPECT_FALSE(dll.IsLoaded());
    EXPECT_EQ(::GetModuleHandleW(DllPath(dir).c_str()), nullptr);
}

TEST(FeedbackInfoDllLoad, LoadsFromTheProgramFolder) {
    CFeedbackInfoDll dll;
    EXPECT_TRUE(dll.Load());
    EXPECT_NE(::GetModuleHandleW(DllPath(GetExeDir()).c_str()), nullptr);
    dll.Free();
    EXPECT_EQ(::GetModuleHandleW(DllPath(GetExeDir()).c_str()), nullptr);
}

// Our library, configured through the ini file beside it.
class FeedbackServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        Configure("");
        ASSERT_TRUE(m_dll.Load());
    }
    void TearDown() override {
        m_dll.Free();
        ::DeleteFileW(IniPath().c_str());
    }
    void Configure(const std::string& extra) {
        ASSERT_TRUE(WriteBytes(IniPath(), "[Test]\r\nNoBrowser=1\r\nRecordFile=" + ToUtf8(Records()) + "\r\n" + extra));
    }
    std::wstring Records() const { return m_dir / L"records.txt"; }
    std::vector<std::wstring> RecordLines() const { return Lines(FromUtf8(ReadBytes(Records()))); }

    TempDir m_dir{L"feedback"};
    CFeedbackInfoDll m_dll;
};

TEST_F(FeedbackServiceTest, InitFillsTheSixServiceStrings) {
    ServiceInfo info;
    EXPECT_NE(m_dll.InitFreedbackDll(&info), 0);
    for (const std::wstring& s : info) EXPECT_EQ(s.compare(0, 8, L"https://"), 0) << s;
    EXPECT_EQ(info[3], L"https://www.corvane.example/tools");
    EXPECT_EQ(info[4], L"https://www.corvane.example/solutions");

    Configure("[Service]\r\nInfo3=https://tools.corvane.example/more\r\n");
    EXPECT_NE(m_dll.InitFreedbackDll(&info), 0);
    EXPECT_EQ(info[3], L"https://tools.corvane.example/more");
}

TEST_F(FeedbackServiceTest, FailingInitLeavesTheStringsAlone) {
    Configure("FailInit=1\r\n");
    ServiceInfo info = {{L"keep", L"keep", L"keep", L"keep", L"keep", L"keep"}};
    EXPECT_EQ(m_dll.InitFreedbackDll(&info), 0);
    for (const std::wstring& s : info) EXPECT_EQ(s, L"keep");
}

TEST_F(FeedbackServiceTest, NewVersionWhenLatestIsNumericallyHigher) {
    struct Case {
        std::string ini;
        const wchar_t* callerVersion;
        int expected;
    } cases[] = {
        {"", kVersion, 1},
        {"", L"1.0.21.1007", 3},
        {"", L"1.0.21.1009", 1},
        {"[Update]\r\nLatest=1.0.100.0\r\n", kVersion, 3},
        {"[Update]\r\nLatest=1.0.3\r\n", kVersion, 1},
        {"[Update]\r\nLatest=1.0.21.1008.1\r\n", kVersion, 3},
        {"NewVersion=1\r\n", kVersion, 3},
    };
    for (const Case& c : cases) {
        Configure(c.ini);
        EXPECT_EQ(m_dll.GetToolIsNewVersion(kId, c.callerVersion), c.expected) << c.ini << " " << c.callerVersion;
    }
}

TEST_F(FeedbackServiceTest, OpensOnlyWebAddresses) {
    struct Case {
        const wchar_t* url;
        int expected;
    } cases[] = {
        {L"https://www.corvane.example/tools", 1},
        {L"http://www.corvane.example/", 1},
        {L"file:///C:/windows/system32/calc.exe", 0},
        {L"C:\\windows\\system32\\calc.exe", 0},
        {L"", 0},
    };
    for (const Case& c : cases) {
        Bstr url(c.url);
        EXPECT_EQ(m_dll.OpenUrl(url.Get()), c.expected) << c.url;
    }
    Configure("[Pages]\r\nAgreementUrl=notepad.exe\r\n[Update]\r\nDownloadUrl=https://dl.corvane.example/w\r\n");
    EXPECT_EQ(m_dll.OpenUseAgreementUrl(), 0);
    EXPECT_EQ(m_dll.OpenToolDownUrl(), 1);
}

TEST_F(FeedbackServiceTest, RecordsEveryCallWithItsArguments) {
    ServiceInfo info;
    m_dll.InitFreedbackDll(&info);
    m_dll.FeedbackQuestion(kId, kVersion);
    Bstr url(L"https://www.corvane.example/tools");
    m_dll.OpenUrl(url.Get());
    m_dll.CustomerFeedbackEx(kId, kVersion, 2, L"1700000000");
    m_dll.GetToolIsNewVersion(kId, kVersion);
    m_dll.OpenToolDownUrl();
    m_dll.OpenUseAgreementUrl();
    EXPECT_EQ(RecordLines(), (std::vector<std::wstring>{
                                 L"InitFreedbackDll",
                                 L"FeedbackQuestion 10135 1.0.21.1008",
                                 L"OpenUrl https://www.corvane.example/tools",
                                 L"CustomerFeedbackEx 10135 1.0.21.1008 2 1700000000",
                                 L"GetToolIsNewVersion 10135 1.0.21.1008",
                                 L"OpenToolDownUrl",
                                 L"OpenUseAgreementUrl",
                             }));
}

TEST_F(FeedbackServiceTest, RecordFileDefaultsToCommonAppDataNotTheToolFolder) {
    ASSERT_TRUE(WriteBytes(IniPath(), "[Test]\r\nNoBrowser=1\r\n"));
    wchar_t common[MAX_PATH] = {};
    ASSERT_TRUE(::SHGetSpecialFolderPathW(nullptr, common, CSIDL_COMMON_APPDATA, FALSE));
    const std::wstring records = std::wstring(common) + L"\\Corvane\\FeedbackRecords.txt";
    const size_t before = ReadBytes(records).size();
    m_dll.OpenUseAgreementUrl();
    const std::string added = ReadBytes(records).substr(before);
    EXPECT_EQ(added, "OpenUseAgreementUrl\r\n");

    WIN32_FIND_DATAW fd;
    HANDLE find = ::FindFirstFileW((GetExeDir() + L"\\*.txt").c_str(), &fd);
    EXPECT_EQ(find, INVALID_HANDLE_VALUE) << "a file appeared beside the library";
    if (find != INVALID_HANDLE_VALUE) ::FindClose(find);
}

// Our library as it ships: it opens pages, and only through the desktop's shell. Here the
// shell's window list is our stand-in, so nothing can open.
class DesktopShellTest : public ::testing::Test {
protected:
    using Desktop = FakeShellWindows::Desktop;
    void SetUp() override {
        ASSERT_TRUE(WriteBytes(IniPath(), "[Test]\r\nRecordFile=" + ToUtf8(m_dir / L"records.txt") + "\r\n"));
        ASSERT_TRUE(m_dll.Load());
    }
    void TearDown() override {
        m_dll.Free();
        ::DeleteFileW(IniPath().c_str());
    }
    int OpenUrl(const wchar_t* address) { return OpenUrlOf(m_dll, address); }
    static int OpenUrlOf(CFeedbackInfoDll& dll, const wchar_t* address) {
        Bstr url(address);
        return dll.OpenUrl(url.Get());
    }

    TempDir m_dir{L"shell"};
    CFeedbackInfoDll m_dll;
};

TEST_F(DesktopShellTest, WithoutADesktopShellEveryPageOpensNothingAndReturnsZero) {
    fw::ComApartment apartment;
    ASSERT_TRUE(apartment.Usable());
    struct Case {
        const char* page;
        std::function<int(CFeedbackInfoDll&)> open;
    } cases[] = {
        {"OpenUrl", [](CFeedbackInfoDll& d) { return OpenUrlOf(d, L"https://www.corvane.example/tools"); }},
        {"FeedbackQuestion", [](CFeedbackInfoDll& d) { return d.FeedbackQuestion(kId, kVersion); }},
        {"OpenUseAgreementUrl", [](CFeedbackInfoDll& d) { return d.OpenUseAgreementUrl(); }},
        {"OpenToolDownUrl", [](CFeedbackInfoDll& d) { return d.OpenToolDownUrl(); }},
    };
    for (Desktop desktop : {Desktop::kNone, Desktop::kWithoutServices}) {
        for (const Case& c : cases) {
            FakeShellWindows shell(desktop);
            ASSERT_TRUE(shell.Registered());
            EXPECT_EQ(c.open(m_dll), 0) << c.page;
            EXPECT_EQ(shell.Lookups(), 1) << c.page << ": the desktop shell was not asked";
            EXPECT_EQ(shell.References(), 0) << c.page << ": the shell's objects were not all released";
        }
    }
}

TEST_F(DesktopShellTest, AnAddressThatIsNoWebAddressNeverReachesTheShell) {
    fw::ComApartment apartment;
    FakeShellWindows shell(Desktop::kWithoutServices);
    ASSERT_TRUE(shell.Registered());
    for (const wchar_t* address : {L"file:///C:/windows/system32/calc.exe", L"C:\\windows\\system32\\calc.exe", L""})
        EXPECT_EQ(OpenUrl(address), 0) << ToUtf8(address);
    EXPECT_EQ(shell.Lookups(), 0);
}

// The calling thread keeps the apartment it had, and one the library made for the call is gone
// after it.
TEST_F(DesktopShellTest, TheCallersApartmentIsLeftAsItWas) {
    for (DWORD model : {COINIT_APARTMENTTHREADED, COINIT_MULTITHREADED}) {
        HRESULT during = E_FAIL;
        HRESULT after = S_OK;
        APTTYPE before = APTTYPE_CURRENT;
        APTTYPE kept = APTTYPE_CURRENT;
        int result = -1;
        int lookups = 0;
        std::thread caller([&] {
            ::CoInitializeEx(nullptr, model);
            APTTYPEQUALIFIER qualifier;
            ::CoGetApartmentType(&before, &qualifier);
            {
                FakeShellWindows shell(Desktop::kNone);
                result = OpenUrl(L"https://www.corvane.example/tools");
                lookups = shell.Lookups();
                during = ::CoGetApartmentType(&kept, &qualifier);
            }
            ::CoUninitialize();
            APTTYPE none;
            after = ::CoGetApartmentType(&none, &qualifier);
        });
        caller.join();
        EXPECT_EQ(result, 0) << model;
        EXPECT_EQ(lookups, 1) << model;
        EXPECT_EQ(during, S_OK) << model << ": the library ended the caller's apartment";
        EXPECT_EQ(kept, before) << model;
        EXPECT_EQ(after, CO_E_NOTINITIALIZED) << model << ": the library left an apartment behind";
    }
}

}  // namespace
