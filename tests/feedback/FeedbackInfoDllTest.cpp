/*
 * Checks CFeedbackInfoDll against real library files: which file a load accepts by its SHA-256
 * digest and how long that file stays locked, what the test build answers when settings steer it,
 * and how the product build behaves without them. The load tests plant a library in a temporary
 * folder, load it, then ask Windows through the module list and attempts to write or delete the
 * file, so a wrong return value cannot hide the real state. The service tests rewrite one settings
 * file between calls and expect the loaded library to follow it. The module list and the program's
 * folders are shared by the whole process, so a library left loaded or a stray file can upset a
 * later test.
 */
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
// With no Latest setting the library answers 1 for this version and 3 for 1.0.21.1007, so its
// built-in latest version lies above 1007 and not above 1008. Changing either side means changing
// the expected results below.
const wchar_t kVersion[] = L"1.0.21.1008";
// The test build finds its settings file through this environment variable. The product build is
// tested to ignore it.
const wchar_t kSettingsVariable[] = L"WENDRICK_FEEDBACK_TEST_SETTINGS";

std::wstring DllPath(const std::wstring& dir) { return dir + L"\\CorvaneFeedbackInformation.dll"; }
// The test build of our library lies beside the test program, the product build in product\.
std::wstring TestLibrary() { return DllPath(GetExeDir()); }
// Both builds carry the same file name, so they need separate folders.
std::wstring ProductDir() { return GetExeDir() + L"\\product"; }

// Returns only lines that end in CR LF; text after the last one is dropped, so a half-written
// record does not count. For "a\r\nbc\r\n" the ends are found at 1 and 5, giving "a" and "bc", and
// the search from 7 finds nothing. Empty text gives no lines.
std::vector<std::wstring> Lines(const std::wstring& text) {
    std::vector<std::wstring> lines;
    size_t start = 0;
    for (size_t end; (end = text.find(L"\r\n", start)) != std::wstring::npos; start = end + 2) {
        lines.push_back(text.substr(start, end - start));
    }
    return lines;
}

// Owns one BSTR for the length of a call to OpenUrl. Copying is deleted because two owners would
// free the same string twice.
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

// The last argument lets the copy overwrite a file already at the target.
bool Copy(const std::wstring& from, const std::wstring& to) { return ::CopyFileW(from.c_str(), to.c_str(), FALSE) != 0; }

TEST(FeedbackInfoDllLoad, MissingLibraryFails) {
    TempDir empty(L"nodll");
    CFeedbackInfoDll dll;
    // The digest is that of a real library, so it is the missing file that makes the load fail.
    // The calls below then show that an unloaded object answers 0 instead of calling through an
    // entry point it lacks.
    EXPECT_FALSE(dll.Load(empty.Path(), FileSha256(TestLibrary())));
    EXPECT_FALSE(dll.IsLoaded());
    ServiceInfo info;
    EXPECT_EQ(dll.InitFreedbackDll(&info), 0);
    EXPECT_EQ(dll.GetToolIsNewVersion(kId, kVersion), 0);
}

TEST(FeedbackInfoDllLoad, LibraryLackingAnEntryPointFailsAndStaysLoadedUntilFree) {
    const std::wstring dir = GetExeDir() + L"\\partial";
    CFeedbackInfoDll dll;
    // The digest is taken from the partial library itself, so the digest check passes and the
    // failure comes from looking up the entry points. The module is mapped by then, which is why
    // IsLoaded is true although Load returned false.
    EXPECT_FALSE(dll.Load(dir, FileSha256(DllPath(dir))));
    EXPECT_TRUE(dll.IsLoaded());
    EXPECT_NE(::GetModuleHandleW(DllPath(dir).c_str()), nullptr);
    // Nothing after the missing name was looked up.
    EXPECT_EQ(dll.GetToolIsNewVersion(kId, kVersion), 0);
    // A failed Load can still leave the module mapped, so Free is needed here too.
    dll.Free();
    EXPECT_FALSE(dll.IsLoaded());
    EXPECT_EQ(::GetModuleHandleW(DllPath(dir).c_str()), nullptr);
}

TEST(FeedbackInfoDllLoad, LoadsFromTheProgramFolder) {
    CFeedbackInfoDll dll;
    // Without a folder argument Load looks beside the running program, where the test build lies.
    EXPECT_TRUE(dll.Load(FileSha256(TestLibrary())));
    EXPECT_NE(::GetModuleHandleW(TestLibrary().c_str()), nullptr);
    dll.Free();
    EXPECT_EQ(::GetModuleHandleW(TestLibrary().c_str()), nullptr);
}

// Only the library with the expected digest is loaded; any other never runs its start-up code.
struct PinCase {
    const char* name;
    bool (*plant)(const std::wstring& file);  // lays a library at file
    // Expected result of the load, and equally whether the module is mapped afterwards.
    bool loads;
};

bool PlantOurs(const std::wstring& file) { return Copy(TestLibrary(), file); }
// The added zero byte lies past the end of the image and changes none of its code, but it changes
// the digest, so the digest is what has to tell this file from the real one.
bool PlantOursWithAByteAppended(const std::wstring& file) {
    return PlantOurs(file) && WriteBytes(file, ReadBytes(file) + std::string(1, '\0'));
}
// The marker's DllMain writes "<its path>.ran" and then returns FALSE, so it leaves a trace even
// though Windows does not keep it loaded.
bool PlantMarker(const std::wstring& file) { return Copy(FakePowerShell::Folder() + L"\\marker.dll", file); }
bool PlantPartial(const std::wstring& file) { return Copy(DllPath(GetExeDir() + L"\\partial"), file); }

class PinnedLoadTest : public ::testing::TestWithParam<PinCase> {};

TEST_P(PinnedLoadTest, LoadsOnlyTheLibraryWithTheExpectedDigest) {
    const PinCase& c = GetParam();
    TempDir dir(L"pinned");
    const std::wstring file = DllPath(dir.Path());
    ASSERT_TRUE(c.plant(file));
    CFeedbackInfoDll dll;
    // The expected digest is that of the test library in each case, not of the planted file.
    // Comparing with FALSE turns the BOOL into a bool that can be matched with c.loads.
    EXPECT_EQ(dll.Load(dir.Path(), FileSha256(TestLibrary())) != FALSE, c.loads);
    EXPECT_EQ(dll.IsLoaded(), c.loads);
    EXPECT_EQ(::GetModuleHandleW(file.c_str()) != nullptr, c.loads);
    // The marker refuses to stay loaded, so a failed load and an absent module would look the same
    // if its code had run. Only this file tells the two apart.
    EXPECT_FALSE(Exists(file + L".ran")) << "the marker's start-up code ran";
    // A refused file is not held: it can go at once.
    if (!c.loads) EXPECT_TRUE(::DeleteFileW(file.c_str())) << ::GetLastError();
    dll.Free();
}

// The start-up takes the digest ahead on a thread of its own; the load decides the same.
TEST_P(PinnedLoadTest, LoadsOnlyTheLibraryWithTheExpectedDigestWhenCheckedAhead) {
    const PinCase& c = GetParam();
    TempDir dir(L"pinned ahead");
    const std::wstring file = DllPath(dir.Path());
    ASSERT_TRUE(c.plant(file));
    // The check ahead is given the folder alone; the expected digest arrives with Load. Starting
    // the check therefore succeeds even for a file that Load will refuse.
    ASSERT_TRUE(StartFeedbackLibraryCheck(dir.Path()));
    CFeedbackInfoDll dll;
    EXPECT_EQ(dll.Load(dir.Path(), FileSha256(TestLibrary())) != FALSE, c.loads);
    EXPECT_EQ(::GetModuleHandleW(file.c_str()) != nullptr, c.loads);
    EXPECT_FALSE(Exists(file + L".ran")) << "the marker's start-up code ran";
    // After a refusal the handle opened by the check ahead must be gone as well, or the delete
    // fails.
    if (!c.loads) EXPECT_TRUE(::DeleteFileW(file.c_str())) << ::GetLastError();
    dll.Free();
}

// The lambda makes the case name the end of the test's name, so names must be unique and free of
// spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Feedback, PinnedLoadTest,
                         ::testing::Values(PinCase{"Ours", &PlantOurs, true},
                                           PinCase{"OursWithAByteAppended", &PlantOursWithAByteAppended, false},
                                           PinCase{"MarkerUnderItsName", &PlantMarker, false},
                                           PinCase{"AnotherWithAllItsEntryPointsButOne", &PlantPartial, false}),
                         [](const ::testing::TestParamInfo<PinCase>& info) { return std::string(info.param.name); });

TEST(FeedbackInfoDllLoad, ADigestThatDiffersInOneBitIsRefused) {
    Sha256Digest expected = FileSha256(TestLibrary());
    // Index 31 is the last of the digest's 32 bytes, and the lowest bit is flipped, as 0xA4 would
    // become 0xA5. A comparison that stopped one byte early would accept this digest.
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
             // All three sharing modes are granted, so a refusal comes from the hold on the
             // library and not from what this open asks for.
             fw::UniqueFile h(::CreateFileW(f.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                            nullptr, OPEN_EXISTING, 0, nullptr));
             return static_cast<bool>(h);
         }},
        {"rename", [](const std::wstring& f) { return ::MoveFileW(f.c_str(), (f + L".old").c_str()) != 0; }},
        {"delete", [](const std::wstring& f) { return ::DeleteFileW(f.c_str()) != 0; }},
    };
    for (const Attempt& a : attempts) EXPECT_FALSE(a.run(file)) << a.what << " succeeded while the library was loaded";
    dll.Free();
    // The delete needs both the mapping and any open handle gone, so it checks more than the
    // module list would.
    EXPECT_TRUE(::DeleteFileW(file.c_str())) << "still held after Free: " << ::GetLastError();
}

// Tries the open and closes it again at once. It never creates the file, so a missing file also
// gives false; callers plant the file first.
bool OpensForWriting(const std::wstring& file) {
    fw::UniqueFile h(::CreateFileW(file.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                   nullptr, OPEN_EXISTING, 0, nullptr));
    return static_cast<bool>(h);
}

// Checked ahead, the file is held from the check on: no one swaps it before the load.
TEST(FeedbackInfoDllLoad, AFileCheckedAheadIsHeldUntilTheLoadAndTheLoadTakesIt) {
    TempDir dir(L"held ahead");
    const std::wstring file = DllPath(dir.Path());
    ASSERT_TRUE(PlantOurs(file));
    ASSERT_TRUE(StartFeedbackLibraryCheck(dir.Path()));
    EXPECT_FALSE(StartFeedbackLibraryCheck(dir.Path())) << "a second check ran while the first waited for its load";
    // The check's thread opens it in its own time: waited for, up to a bound a loaded machine meets.
    const ULONGLONG giveUpAt = ::GetTickCount64() + 10000;
    while (OpensForWriting(file) && ::GetTickCount64() < giveUpAt) ::Sleep(1);
    // The wait ends either when the file is held or after 10 seconds, and this line tells which.
    EXPECT_FALSE(OpensForWriting(file)) << "the checked file was never held";
    CFeedbackInfoDll dll;
    ASSERT_TRUE(dll.Load(dir.Path(), FileSha256(TestLibrary())));
    // The hold must pass from the check to the load without a gap that ends with the file
    // writable.
    EXPECT_FALSE(OpensForWriting(file)) << "writable while loaded";
    dll.Free();
    EXPECT_TRUE(::DeleteFileW(file.c_str())) << "still held after Free: " << ::GetLastError();
}

// A check made for another folder is let go, and the load checks its own file.
TEST(FeedbackInfoDllLoad, ACheckAheadOfAnotherFolderIsNotTaken) {
    TempDir checked(L"checked"), loaded(L"loaded");
    ASSERT_TRUE(PlantOurs(DllPath(checked.Path())));
    // The checked folder has the right library and the loaded folder an altered one. If Load used
    // the waiting check without comparing folders, it would find the expected digest and wrongly
    // succeed.
    ASSERT_TRUE(PlantOursWithAByteAppended(DllPath(loaded.Path())));
    ASSERT_TRUE(StartFeedbackLibraryCheck(checked.Path()));
    CFeedbackInfoDll dll;
    EXPECT_FALSE(dll.Load(loaded.Path(), FileSha256(TestLibrary())));
    // The delete works right after Load returns only if Load itself dropped the check it did not
    // use.
    EXPECT_TRUE(::DeleteFileW(DllPath(checked.Path()).c_str())) << "the unused check still holds its file";
    EXPECT_TRUE(::DeleteFileW(DllPath(loaded.Path()).c_str())) << ::GetLastError();
}

// The test build of our library, steered by the settings file the environment names.
class FeedbackServiceTest : public ::testing::Test {
protected:
    // The settings are written before the load, so they are in place from the library's start-up
    // on.
    void SetUp() override {
        Configure("");
        ASSERT_TRUE(m_dll.Load(FileSha256(TestLibrary())));
    }
    void TearDown() override { m_dll.Free(); }
    // Replaces the whole file, so nothing stays from an earlier call. The extra text follows
    // inside [Test]: a bare "FailInit=1" becomes a test switch, while text that opens with
    // "[Service]" starts its own section. A failed write ends only this helper, not the calling
    // test.
    void Configure(const std::string& extra) {
        ASSERT_TRUE(WriteBytes(Settings(), "[Test]\r\nNoBrowser=1\r\nRecordFile=" + ToUtf8(Records()) + "\r\n" + extra));
    }
    std::wstring Settings() const { return m_dir / L"settings.ini"; }
    std::wstring Records() const { return m_dir / L"records.txt"; }
    std::vector<std::wstring> RecordLines() const { return Lines(FromUtf8(ReadBytes(Records()))); }

    // The order of these members matters: Settings() needs m_dir when m_settings is built. They
    // are destroyed in reverse, so the library goes first and the folder last.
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
    // The library is not reloaded after Configure, so the new address shows that settings are read
    // again for the call.
    EXPECT_NE(m_dll.InitFreedbackDll(&info), 0);
    EXPECT_EQ(info[3], L"https://tools.corvane.example/more");
}

TEST_F(FeedbackServiceTest, FailingInitLeavesTheStringsAlone) {
    Configure("FailInit=1\r\n");
    // Recognisable text in every slot reveals even a partial fill before the failure.
    ServiceInfo info = {{L"keep", L"keep", L"keep", L"keep", L"keep", L"keep"}};
    EXPECT_EQ(m_dll.InitFreedbackDll(&info), 0);
    for (const std::wstring& s : info) EXPECT_EQ(s, L"keep");
}

TEST_F(FeedbackServiceTest, NewVersionWhenLatestIsNumericallyHigher) {
    struct Case {
        std::string ini;
        const wchar_t* callerVersion;
        // 3 means a newer version exists, 1 that there is none.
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
    // An address from the settings passes the same test as one from the caller: "notepad.exe" is
    // refused with 0, the https download address gives 1.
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
    // The whole list is compared, so a missing, extra or reordered record fails, as would one
    // written by the load in SetUp.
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
    // The last argument keeps the call from creating the folder. On failure the empty path stands
    // for no file.
    if (!::SHGetSpecialFolderPathW(nullptr, common, CSIDL_COMMON_APPDATA, FALSE)) return std::wstring();
    return std::wstring(common) + L"\\Corvane\\FeedbackRecords.txt";
}

// Files the library may have left: the common record file of earlier builds and any file
// beside the library.
std::vector<std::wstring> FilesLeftBy(const std::wstring& libraryDir) {
    // Any .txt file in the folder counts, whoever wrote it, so the folders passed in must hold
    // none beforehand.
    std::vector<std::wstring> found;
    if (Exists(CommonRecordFile())) found.push_back(CommonRecordFile());
    WIN32_FIND_DATAW fd;
    HANDLE find = ::FindFirstFileW((libraryDir + L"\\*.txt").c_str(), &fd);
    if (find != INVALID_HANDLE_VALUE) {
        // FindFirstFileW has already delivered the first match, so it is stored before the next is
        // asked for.
        do found.push_back(libraryDir + L"\\" + fd.cFileName);
        while (::FindNextFileW(find, &fd));
        ::FindClose(find);
    }
    return found;
}

TEST_F(FeedbackServiceTest, WithoutARecordFileItKeepsNoFile) {
    ::DeleteFileW(CommonRecordFile().c_str());
    // Written directly because Configure always adds a RecordFile line.
    ASSERT_TRUE(WriteBytes(Settings(), "[Test]\r\nNoBrowser=1\r\n"));
    ServiceInfo info;
    m_dll.InitFreedbackDll(&info);
    m_dll.GetToolIsNewVersion(kId, kVersion);
    m_dll.OpenUseAgreementUrl();
    // The message is built only when the expectation fails, so front() is never called on an empty
    // list.
    EXPECT_TRUE(FilesLeftBy(GetExeDir()).empty()) << ToUtf8(FilesLeftBy(GetExeDir()).front());
}

// The product's build takes nothing from a settings file, whether the environment names one
// or one lies beside it, and keeps no file.
TEST(ProductFeedbackService, TakesNoSettingsAndKeepsNoFile) {
    TempDir dir(L"product");
    const std::wstring records = dir / L"records.txt";
    // Each setting would show in a result below: FailInit as a 0 from the start, NewVersion and
    // Latest as a 3 for kVersion, Info3 as another address, RecordFile as a file on disk.
    const std::string settings = "[Test]\r\nFailInit=1\r\nNewVersion=1\r\nRecordFile=" + ToUtf8(records) +
                                 "\r\n[Service]\r\nInfo3=https://elsewhere.example/\r\n[Update]\r\nLatest=9.0\r\n";
    ASSERT_TRUE(WriteBytes(dir / L"settings.ini", settings));
    ASSERT_TRUE(WriteBytes(ProductDir() + L"\\CorvaneFeedbackInformation.ini", settings));
    ScopedEnv named(kSettingsVariable, dir / L"settings.ini");
    ::DeleteFileW(CommonRecordFile().c_str());

    CFeedbackInfoDll dll;
    // Both settings files and the variable are in place before the load, so reading them at
    // start-up would be noticed too.
    ASSERT_TRUE(dll.Load(ProductDir(), FileSha256(DllPath(ProductDir()))));
    ServiceInfo info;
    EXPECT_EQ(dll.InitFreedbackDll(&info), 1) << "a test switch failed the start";
    EXPECT_EQ(info[3], L"https://www.corvane.example/tools");
    EXPECT_EQ(dll.GetToolIsNewVersion(kId, kVersion), 1) << "a test switch or setting made a newer version";
    // An older caller still gets 3, so the 1 above comes from a real comparison and not from a
    // fixed answer.
    EXPECT_EQ(dll.GetToolIsNewVersion(kId, L"1.0.21.1007"), 3);
    dll.Free();
    ::DeleteFileW((ProductDir() + L"\\CorvaneFeedbackInformation.ini").c_str());
    EXPECT_FALSE(Exists(records));
    EXPECT_TRUE(FilesLeftBy(ProductDir()).empty()) << ToUtf8(FilesLeftBy(ProductDir()).front());
}

// Our library as it ships: it opens pages, and only through the desktop's shell. Here the
// shell's window list is our stand-in, so nothing can open.
class DesktopShellTest : public ::testing::Test {
protected:
    using Desktop = FakeShellWindows::Desktop;
    void SetUp() override { ASSERT_TRUE(m_dll.Load(ProductDir(), FileSha256(DllPath(ProductDir())))); }
    void TearDown() override { m_dll.Free(); }
    int OpenUrl(const wchar_t* address) { return OpenUrlOf(m_dll, address); }
    // Static, so the captureless lambdas in the page table can use it with the library they are
    // handed.
    static int OpenUrlOf(CFeedbackInfoDll& dll, const wchar_t* address) {
        Bstr url(address);
        return dll.OpenUrl(url.Get());
    }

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
            // The 0 above could also come from refusing the address; one lookup shows that the
            // call got as far as the shell.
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
    // With this desktop even a web address returns 0, so the results alone prove nothing here. No
    // lookup shows the address was refused before the shell was asked.
    EXPECT_EQ(shell.Lookups(), 0);
}

// The calling thread keeps the apartment it had, and one the library made for the call is gone
// after it.
TEST_F(DesktopShellTest, TheCallersApartmentIsLeftAsItWas) {
    for (DWORD model : {COINIT_APARTMENTTHREADED, COINIT_MULTITHREADED}) {
        // These values, and the -1 and 0 below, would fail the checks at the end, so a step that
        // never ran cannot pass.
        HRESULT during = E_FAIL;
        HRESULT after = S_OK;
        APTTYPE before = APTTYPE_CURRENT;
        APTTYPE kept = APTTYPE_CURRENT;
        int result = -1;
        int lookups = 0;
        // A new thread starts without an apartment of its own, so what it has afterwards depends
        // only on the calls made here.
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
            // Initialisation is counted per thread: if the library left one call unbalanced, the
            // apartment would survive and this would return S_OK. It would do so too while another
            // thread kept a multithreaded apartment alive.
            after = ::CoGetApartmentType(&none, &qualifier);
        });
        // The thread writes the locals by reference, so they may be read only after the join.
        caller.join();
        EXPECT_EQ(result, 0) << model;
        EXPECT_EQ(lookups, 1) << model;
        EXPECT_EQ(during, S_OK) << model << ": the library ended the caller's apartment";
        EXPECT_EQ(kept, before) << model;
        EXPECT_EQ(after, CO_E_NOTINITIALIZED) << model << ": the library left an apartment behind";
    }
}

}  // namespace
