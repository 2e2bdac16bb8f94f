// Another process of the user races the tool for its script: from the moment the script
// appears until PowerShell has read it, it tries to change, replace or move it. PowerShell (the
// stand-in, which waits before it reads) must read exactly the tool's bytes, every attempt must
// fail, and nothing holding the passphrase may be left afterwards.
#include "tests/e2e/E2eFixture.h"

#include <atomic>
#include <thread>

#include "framework/Handle.h"
#include "tests/support/TestSupport.h"

namespace e2e {
namespace {

const char kEvil[] = "Start-Process calc\r\n";
const wchar_t kPassphrase[] = L"RaceSecret42";

bool WriteEvil(HANDLE file) {
    DWORD written = 0;
    return ::WriteFile(file, kEvil, sizeof(kEvil) - 1, &written, nullptr) && written == sizeof(kEvil) - 1;
}

const DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

bool Append(const std::wstring& path, const std::wstring&) {
    fw::UniqueFile f(::CreateFileW(path.c_str(), FILE_APPEND_DATA, kShareAll, nullptr, OPEN_EXISTING, 0, nullptr));
    return f && WriteEvil(f.Get());
}

bool Rewrite(const std::wstring& path, const std::wstring&) {
    fw::UniqueFile f(::CreateFileW(path.c_str(), GENERIC_WRITE, kShareAll, nullptr, OPEN_EXISTING, 0, nullptr));
    return f && ::SetEndOfFile(f.Get()) && WriteEvil(f.Get());
}

bool DeleteAndRecreate(const std::wstring& path, const std::wstring&) {
    if (!::DeleteFileW(path.c_str())) return false;
    fw::UniqueFile f(::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr));
    return true;  // the deletion alone is the fault
}

bool RenameAwayAndReplace(const std::wstring& path, const std::wstring& elsewhere) {
    if (!::MoveFileW(path.c_str(), elsewhere.c_str())) return false;
    fw::UniqueFile f(::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr));
    if (f) WriteEvil(f.Get());
    return true;
}

struct RaceCase {
    const char* name;
    bool (*act)(const std::wstring& path, const std::wstring& elsewhere);  // true: it worked
};

void PrintTo(const RaceCase& c, std::ostream* os) { *os << c.name; }

class ScriptRaceTest : public ToolTest, public ::testing::WithParamInterface<RaceCase> {
protected:
    // Files anywhere in `folder` whose bytes hold the passphrase.
    std::vector<std::wstring> FilesWithThePassphrase(const std::wstring& folder) const {
        const std::string secret = U8(kPassphrase);
        std::vector<std::wstring> found;
        for (const std::wstring& name : ListNames(folder)) {
            const std::wstring path = folder + L"\\" + name;
            if (testsupport::ReadBytes(path).find(secret) != std::string::npos) found.push_back(path);
        }
        return found;
    }
};

TEST_P(ScriptRaceTest, PowerShellReadsExactlyTheToolsBytesAndEveryActFails) {
    SetPowerShellWait(1500);
    ASSERT_TRUE(StartTool());
    ASSERT_TRUE(WaitMainWindow() != nullptr);

    const std::wstring script = Folder().File(L"WifiHotspot.ps1");
    const std::wstring elsewhere = WorkFile(L"moved away.ps1");
    const std::wstring read = WorkFile(L"powershell\\script-1.ps1");
    std::atomic<bool> stop{false};
    std::atomic<bool> seen{false};
    std::atomic<int> attempts{0};
    std::atomic<int> succeeded{0};
    // As soon as the script appears, and again and again until PowerShell has read it.
    std::thread racer([&] {
        while (!stop && !testsupport::Exists(read)) {
            if (!testsupport::Exists(script)) continue;
            seen = true;
            ++attempts;
            if (GetParam().act(script, elsewhere)) ++succeeded;
        }
    });
    const std::wstring outcome = CreateAndConfirm(L"RaceNet", kPassphrase);
    stop = true;
    racer.join();

    EXPECT_TRUE(seen) << "the script never appeared";
    EXPECT_EQ(succeeded.load(), 0) << "of " << attempts.load() << " attempts";
    EXPECT_EQ(CapturedScript(1), ExpectedScript(L"RaceNet", kPassphrase));
    EXPECT_EQ(U8(outcome), U8(L"创建热点成功"));
    EXPECT_FALSE(testsupport::Exists(script));
    for (const std::wstring& left : FilesWithThePassphrase(Folder().Path())) ADD_FAILURE() << "left: " << U8(left);
    EXPECT_FALSE(testsupport::Exists(elsewhere));
    CloseAsSolved(MainContent());
}

INSTANTIATE_TEST_SUITE_P(Acts, ScriptRaceTest,
                         ::testing::Values(RaceCase{"Append", &Append}, RaceCase{"Rewrite", &Rewrite},
                                           RaceCase{"DeleteAndRecreate", &DeleteAndRecreate},
                                           RaceCase{"RenameAwayAndReplace", &RenameAwayAndReplace}),
                         [](const ::testing::TestParamInfo<RaceCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace e2e
