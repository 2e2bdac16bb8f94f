#include "feedback/FeedbackInfoDll.h"

#include <gtest/gtest.h>
#include <shlobj.h>

#include "system/ExeDir.h"
#include "tests/support/TestSupport.h"

using namespace testsupport;

namespace {

const wchar_t kId[] = L"10135";
const wchar_t kVersion[] = L"1.0.21.1008";
const wchar_t kSettingsVariable[] = L"WENDRICK_FEEDBACK_TEST_SETTINGS";

std::wstring DllPath(const std::wstring& dir) { return dir + L"\\CorvaneFeedbackInformation.dll"; }
// The test build of our library lies beside the test program, the product build in product\.
std::wstring TestLibrary() { return DllPath(GetExeDir()); }
std::wstring ProductDir() { return GetExeDir() + L"\\product"; }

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

bool Copy(const std::wstring& from, const std::wstring& to) { return ::CopyFileW(from.c_str(), to.c_str(), FALSE) != 0; }

TEST(FeedbackInfoDllLoad, MissingLibraryFails) {
    TempDir empty(L"nodll");
    CFeedbackInfoDll dll;
    EXPECT_FALSE(dll.Load(empty.Path(), FileSha256(TestLibrary())));
    EXPECT_FALSE(dll.IsLoaded());
    ServiceInfo info;
    EXPECT_EQ(dll.InitFreedbackDll(&info), 0);
    EXPECT_EQ(dll.GetToolIsNewVersion(kId, kVersion), 0);
}

TEST(FeedbackInfoDllLoad, LibraryLackingAnEntryPointFailsAndStaysLoadedUntilFree) {
    const std::wstring dir = GetExeDir() + L"\\partial";
    CFeedbackInfoDll dll;
    EXPECT_FALSE(dll.Load(dir, FileSha256(DllPath(dir))));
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
    EXPECT_TRUE(dll.Load(FileSha256(TestLibrary())));
    EXPECT_NE(::GetModuleHandleW(TestLibrary().c_str()), nullptr);
    dll.Free();
    EXPECT_EQ(::GetModuleHandleW(TestLibrary().c_str()), nullptr);
}

// Only the library with the expected digest is loaded; any other never runs its start-up code.
struct PinCase {
    const char* name;
    bool (*plant)(const std::wstring& file);  // lays a library at file
    bool loads;
};

bool PlantOurs(const std::wstring& file) { return Copy(TestLibrary(), file); }
bool PlantOursWithAByteAppended(const std::wstring& file) {
    return PlantOurs(file) && WriteBytes(file, ReadBytes(file) + std::string(1, '\0'));
}
bool PlantMarker(const std::wstring& file) { return Copy(FakePowerShell::Folder() + L"\\marker.dll", file); }
bool PlantPartial(const std::wstring& file) { return Copy(DllPath(GetExeDir() + L"\\partial"), file); }

class PinnedLoadTest : public ::testing::TestWithParam<PinCase> {};

TEST_P(PinnedLoadTest, LoadsOnlyTheLibraryWithTheExpectedDigest) {
    const PinCase& c = GetParam();
    TempDir dir(L"pinned");
    const std::wstring file = DllPath(dir.Path());
    ASSERT_TRUE(c.plant(file));
    CFeedbackInfoDll dll;
    EXPECT_EQ(dll.Load(dir.Path(), FileSha256(TestLibrary())) != FALSE, c.loads);
    EXPECT_EQ(dll.IsLoaded(), c.loads);
    EXPECT_EQ(::GetModuleHandleW(file.c_str()) != nullptr, c.loads);
    EXPECT_FALSE(Exists(file + L".ran")) << "the marker's start-up code ran";
    // A refused file is not held: it can go at once.
    if (!c.loads) EXPECT_TRUE(::DeleteFileW(file.c_str())) << ::GetLastError();
    dll.Free();
}

INSTANTIATE_TEST_SUITE_P(Feedback, PinnedLoadTest,
                         ::testing::Values(PinCase{"Ours", &PlantOurs, true},
                                           PinCase{"OursWithAByteAppended", &PlantOursWithAByteAppended, false},
                                           PinCase{"MarkerUnderItsName", &PlantMarker, false},
                                           PinCase{"AnotherWithAllItsEntryPointsButOne", &PlantPartial, false}),
                         [](const ::testing::TestParamInfo<PinCase>& info) { return std::string(info.param.name); });

TEST(FeedbackInfoDllLoad, ADigestThatDiffersInOneBitIsRefused) {
    Sha256Digest expected = FileSha256(TestLibrary());
    expected[31] ^= 1;
    CFeedbackInfoDll dll;
    EXPECT_FALSE(dll.Load(expected));
    EXPECT_FALSE(dll.IsLoaded());
    EXPECT_EQ(::GetModuleHandleW(TestLibrary().c_str()), nullptr);
}

// While it is loaded, no one may change, rename or delete the library's file; after Free they may.
TEST(FeedbackInfoDllLoad, TheLoadedFileIsHeldUntilFree) {
    TempDir dir(L"held");
    const std::wstring file = DllPath(dir.Path());
    ASSERT_TRUE(PlantOurs(file));
    CFeedbackInfoDll dll;
    ASSERT_TRUE(dll.Load(dir.Path(), FileSha256(file)));
    struct Attempt {
        const char* what;
        bool (*run)(const std::wstring& file);
    } attempts[] = {
        {"write", [](const std::wstring& f) {
             fw::UniqueFile h(::CreateFileW(f.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                            nullptr, OPEN_EXISTING, 0, nullptr));
             return static_cast<bool>(h);
         }},
        {"rename", [](const std::wstring& f) { return ::MoveFileW(f.c_str(), (f + L".old").c_str()) != 0; }},
        {"delete", [](const std::wstring& f) { return ::DeleteFileW(f.c_str()) != 0; }},
    };
    for (const Attempt& a : attempts) EXPECT_FALSE(a.run(file)) << a.what << " succeeded while the library was loaded";
    dll.Free();
    EXPECT_TRUE(::DeleteFileW(file.c_str())) << "still held after Free: " << ::GetLastError();
}

// The test build of our library, steered by the settings file the environment names.
class FeedbackServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        Configure("");
        ASSERT_TRUE(m_dll.Load(FileSha256(TestLibrary())));
    }
    void TearDown() override { m_dll.Free(); }
    void Configure(const std::string& extra) {
        ASSERT_TRUE(WriteBytes(Settings(), "[Test]\r\nNoBrowser=1\r\nRecordFile=" + ToUtf8(Records()) + "\r\n" + extra));
    }
    std::wstring Settings() const { return m_dir / L"settings.ini"; }
    std::wstring Records() const { return m_dir / L"records.txt"; }
    std::vector<std::wstring> RecordLines() const { return Lines(FromUtf8(ReadBytes(Records()))); }

    TempDir m_dir{L"feedback"};
    ScopedEnv m_settings{kSettingsVariable, Settings()};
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

std::wstring CommonRecordFile() {
    wchar_t common[MAX_PATH] = {};
    if (!::SHGetSpecialFolderPathW(nullptr, common, CSIDL_COMMON_APPDATA, FALSE)) return std::wstring();
    return std::wstring(common) + L"\\Corvane\\FeedbackRecords.txt";
}

// Files the library may have left: the common record file of earlier builds and any file
// beside the library.
std::vector<std::wstring> FilesLeftBy(const std::wstring& libraryDir) {
    std::vector<std::wstring> found;
    if (Exists(CommonRecordFile())) found.push_back(CommonRecordFile());
    WIN32_FIND_DATAW fd;
    HANDLE find = ::FindFirstFileW((libraryDir + L"\\*.txt").c_str(), &fd);
    if (find != INVALID_HANDLE_VALUE) {
        do found.push_back(libraryDir + L"\\" + fd.cFileName);
        while (::FindNextFileW(find, &fd));
        ::FindClose(find);
    }
    return found;
}

TEST_F(FeedbackServiceTest, WithoutARecordFileItKeepsNoFile) {
    ::DeleteFileW(CommonRecordFile().c_str());
    ASSERT_TRUE(WriteBytes(Settings(), "[Test]\r\nNoBrowser=1\r\n"));
    ServiceInfo info;
    m_dll.InitFreedbackDll(&info);
    m_dll.GetToolIsNewVersion(kId, kVersion);
    m_dll.OpenUseAgreementUrl();
    EXPECT_TRUE(FilesLeftBy(GetExeDir()).empty()) << ToUtf8(FilesLeftBy(GetExeDir()).front());
}

// The product's build takes nothing from a settings file, whether the environment names one
// or one lies beside it, and keeps no file.
TEST(ProductFeedbackService, TakesNoSettingsAndKeepsNoFile) {
    TempDir dir(L"product");
    const std::wstring records = dir / L"records.txt";
    const std::string settings = "[Test]\r\nFailInit=1\r\nNewVersion=1\r\nRecordFile=" + ToUtf8(records) +
                                 "\r\n[Service]\r\nInfo3=https://elsewhere.example/\r\n[Update]\r\nLatest=9.0\r\n";
    ASSERT_TRUE(WriteBytes(dir / L"settings.ini", settings));
    ASSERT_TRUE(WriteBytes(ProductDir() + L"\\CorvaneFeedbackInformation.ini", settings));
    ScopedEnv named(kSettingsVariable, dir / L"settings.ini");
    ::DeleteFileW(CommonRecordFile().c_str());

    CFeedbackInfoDll dll;
    ASSERT_TRUE(dll.Load(ProductDir(), FileSha256(DllPath(ProductDir()))));
    ServiceInfo info;
    EXPECT_EQ(dll.InitFreedbackDll(&info), 1) << "a test switch failed the start";
    EXPECT_EQ(info[3], L"https://www.corvane.example/tools");
    EXPECT_EQ(dll.GetToolIsNewVersion(kId, kVersion), 1) << "a test switch or setting made a newer version";
    EXPECT_EQ(dll.GetToolIsNewVersion(kId, L"1.0.21.1007"), 3);
    dll.Free();
    ::DeleteFileW((ProductDir() + L"\\CorvaneFeedbackInformation.ini").c_str());
    EXPECT_FALSE(Exists(records));
    EXPECT_TRUE(FilesLeftBy(ProductDir()).empty()) << ToUtf8(FilesLeftBy(ProductDir()).front());
}

}  // namespace
