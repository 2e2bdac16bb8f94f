// The tool runs with administrator rights from a folder others may write to: a library planted
// beside it (or in the folder it was started from) under the name of any library it loads
// must never run. Each name is loaded native-first, as Windows does, so Wine would take a
// planted file where its search finds one.
#include "tests/e2e/E2eFixture.h"

#include "tests/support/TestSupport.h"

namespace e2e {
namespace {

// The libraries a whole session loaded under Wine (start, a creation with its prompts, the
// feedback dialog, the exit), as its loader's trace names them, but ntdll and Wine's own
// display driver. Planted are those that the tool's code decides where they come from. The
// others Windows takes from the system folder whatever the tool does: known libraries on
// Windows 7 and what they import. Wine has no known libraries and resolves its own system
// libraries' imports at start-up, before the tool's first instruction, program folder first,
// so a marker under those names would run there (the tool's search rules come later).
struct TracedLibrary {
    const wchar_t* name;
    bool planted;
};

const TracedLibrary kTracedLibraries[] = {
    // Delay-loaded, or loaded by the tool or its libraries while it runs.
    {L"gdiplus", true}, {L"comctl32", true}, {L"uxtheme", true}, {L"propsys", true}, {L"windowscodecs", true},
    // Known libraries on Windows 7.
    {L"kernel32", false}, {L"msvcrt", false}, {L"sechost", false}, {L"advapi32", false}, {L"user32", false},
    {L"gdi32", false}, {L"imm32", false}, {L"rpcrt4", false}, {L"ole32", false}, {L"oleaut32", false},
    {L"shlwapi", false}, {L"shell32", false},
    // Imported by those, under Wine or on later Windows.
    {L"kernelbase", false}, {L"ucrtbase", false}, {L"win32u", false}, {L"combase", false}, {L"version", false},
    {L"shcore", false}, {L"zlib1", false},
};

const wchar_t kOverridesKey[] = L"Software\\Wine\\AppDefaults\\TovrinWendrick.exe\\DllOverrides";

// Each planted name native first for the tool, as Windows loads a library it finds by name.
// (Through the registry: Wine hands a child its parent's WINEDLLOVERRIDES, not the one of the
// child's own environment.)
class NativeFirst {
public:
    NativeFirst() {
        for (const TracedLibrary& library : kTracedLibraries) {
            if (!library.planted) continue;
            m_values.push_back(std::make_unique<ScopedRegistryValue>(kOverridesKey, library.name, L"native,builtin"));
            m_ok = m_ok && m_values.back()->Ok();
        }
    }
    bool Ok() const { return m_ok; }

private:
    std::vector<std::unique_ptr<ScopedRegistryValue>> m_values;
    bool m_ok = true;
};

// Copies of the marker library under every name, in each folder; removed on destruction.
class PlantedLibraries {
public:
    explicit PlantedLibraries(const std::vector<std::wstring>& folders) {
        const std::wstring marker = FakeBinDir() + L"\\marker.dll";
        for (const std::wstring& folder : folders) {
            for (const TracedLibrary& library : kTracedLibraries) {
                if (!library.planted) continue;
                const std::wstring file = folder + L"\\" + library.name + L".dll";
                if (::CopyFileW(marker.c_str(), file.c_str(), FALSE)) {
                    m_files.push_back(file);
                } else {
                    m_ok = false;
                }
            }
        }
    }
    ~PlantedLibraries() {
        for (const std::wstring& file : m_files) {
            ::DeleteFileW(file.c_str());
            ::DeleteFileW((file + L".ran").c_str());
        }
    }
    PlantedLibraries(const PlantedLibraries&) = delete;
    PlantedLibraries& operator=(const PlantedLibraries&) = delete;

    bool Ok() const { return m_ok; }
    std::vector<std::wstring> Ran() const {
        std::vector<std::wstring> ran;
        for (const std::wstring& file : m_files) {
            if (testsupport::Exists(file + L".ran")) ran.push_back(file);
        }
        return ran;
    }

private:
    std::vector<std::wstring> m_files;
    bool m_ok = true;
};

class PlantedLibraryTest : public ToolTest {};

TEST_F(PlantedLibraryTest, NoneRunsInAWholeSessionAndTheToolStillWorks) {
    const size_t slash = Folder().Path().rfind(L'\\');
    const std::wstring startFolder = Folder().Path().substr(0, slash);  // the tool starts from there
    PlantedLibraries planted({Folder().Path(), startFolder});
    ASSERT_TRUE(planted.Ok());
    NativeFirst nativeFirst;
    ASSERT_TRUE(nativeFirst.Ok());

    ASSERT_TRUE(StartTool());
    HWND main = WaitMainWindow();
    EXPECT_TRUE(main != nullptr) << "the tool did not come up";
    if (main) {
        EXPECT_EQ(U8(CreateAndConfirm(L"Wendrick", L"12345678")), U8(L"创建热点成功"));
        EXPECT_EQ(PowerShellCalls().size(), 1u);
        CloseAsSolved(main);
        EXPECT_EQ(CountLibraryCalls(L"CustomerFeedbackEx"), 1) << "the feedback answer did not reach our library";
    }
    for (const std::wstring& ran : planted.Ran()) ADD_FAILURE() << "a planted library ran: " << U8(ran);
}

}  // namespace
}  // namespace e2e
