#include "feedback/FeedbackInfoDll.h"

#include <gtest/gtest.h>
#include <shlobj.h>

#include "system/ExeDir.h"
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

}  // namespace
