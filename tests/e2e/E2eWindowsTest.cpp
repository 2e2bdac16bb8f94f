// The windows around the main pair: the about box of the system menu, the update notice over
// the main window, and a start without the main frame's picture.
#include "tests/e2e/E2eFixture.h"

#include "tests/support/TestSupport.h"

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace e2e {
namespace {

HWND FindTopWindow(DWORD pid, const std::function<bool(HWND)>& match) {
    for (HWND w : VisibleTopWindows(pid)) {
        if (match(w)) return w;
    }
    return nullptr;
}

bool IsMenuWindow(HWND w) {
    wchar_t name[32] = {};
    ::GetClassNameW(w, name, 32);
    return std::wstring(name) == L"#32768";
}

// The about box the user reaches through the frame's system menu: the menu opens as Alt+Space
// opens it, and Up from no selection picks its last entry, the about entry.
HWND OpenAboutBoxFromSystemMenu(DWORD pid, HWND frame) {
    ::PostMessageW(frame, WM_SYSCOMMAND, SC_KEYMENU, VK_SPACE);
    if (!WaitForWindow([&] { return FindTopWindow(pid, IsMenuWindow); }, 5000)) return nullptr;
    ::Sleep(200);
    PressKey(VK_UP);
    ::Sleep(100);
    PressKey(VK_RETURN);
    HWND about = WaitForWindow([&] {
        return FindTopWindow(pid, [](HWND w) { return WindowText(w) == L"关于 TovrinWendrick"; });
    }, 5000);
    if (about) ::Sleep(300);
    return about;
}

class AboutBoxKeyTest : public ToolTest, public ::testing::WithParamInterface<WORD> {};

// A plain dialog owned by the skinned frame: the frame's key filter is not its filter.
TEST_P(AboutBoxKeyTest, TheKeyClosesTheAboutBoxAndTheToolGoesOn) {
    ASSERT_TRUE(StartTool());
    ASSERT_TRUE(WaitMainWindow() != nullptr);
    HWND about = OpenAboutBoxFromSystemMenu(Tool().Id(), MainFrame());
    ASSERT_TRUE(about != nullptr) << "the system menu's about entry opened no about box";
    EXPECT_EQ(U8(ControlText(about, IDOK)), U8(L"确定"));
    EXPECT_FALSE(::IsWindowEnabled(MainFrame())) << "the about box is not modal";

    PressKey(GetParam());
    EXPECT_TRUE(WaitUntil([&] { return !::IsWindow(about) || !::IsWindowVisible(about); }, 3000))
        << "the key left the about box open";
    EXPECT_TRUE(WaitUntil([&] { return ::IsWindowEnabled(MainFrame()) != FALSE; }, 3000));
    EXPECT_TRUE(Tool().Running());
    EXPECT_TRUE(WaitFeedbackDialog(500) == nullptr);
    ClickCreate();
    EXPECT_EQ(U8(TakePrompt()), U8(L"请输入热点名称")) << "the main window does not work after the about box";
}

INSTANTIATE_TEST_SUITE_P(Keys, AboutBoxKeyTest, ::testing::Values(static_cast<WORD>(VK_RETURN),
                                                                 static_cast<WORD>(VK_ESCAPE)),
                         [](const ::testing::TestParamInfo<WORD>& info) {
                             return std::string(info.param == VK_RETURN ? "Enter" : "Escape");
                         });

using UpdateNoticeTest = ToolTest;

// The notice's parent is the main window, the content of the pair; the frame above it must
// be blocked as well, or the task bar's close would ask for feedback behind the notice.
TEST_F(UpdateNoticeTest, FrameIsDisabledWhileTheNoticeIsUpAndItsCloseDoesNothing) {
    Feedback().newVersion = true;
    ASSERT_TRUE(StartTool());
    const std::vector<std::wstring> filesBefore = ListNames(Folder().Path());
    HWND prompt = WaitPrompt(20000);
    ASSERT_TRUE(prompt != nullptr);
    EXPECT_EQ(U8(PromptText(prompt)), U8(L"检测到当前工具有新的版本更新，请下载最新版本使用。"));
    HWND frame = FindMainFrame(Tool().Id());
    HWND main = FindContentWith(Tool().Id(), IDC_BTN_CREATE);
    ASSERT_TRUE(frame != nullptr && main != nullptr);
    EXPECT_FALSE(::IsWindowEnabled(main));
    EXPECT_FALSE(::IsWindowEnabled(frame)) << "the frame takes input while the notice is up";

    // What the task bar's close sends.
    ::PostMessageW(frame, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_TRUE(WaitFeedbackDialog(1500) == nullptr) << "closing the frame behind the notice asked for feedback";
    ASSERT_TRUE(::IsWindowVisible(prompt));

    ASSERT_TRUE(AnswerPrompt(prompt, IDC_PROMPT_FIRST));
    EXPECT_EQ(WaitExitCode(), 0);
    EXPECT_EQ(CountLibraryCalls(L"OpenToolDownUrl"), 1);
    EXPECT_EQ(LibraryCalls().size(), 3u) << "more than the start, the update check and the download page";
    ::Sleep(4500);
    EXPECT_EQ(ListNames(Folder().Path()), filesBefore) << "the folder was touched after an update exit";
}

// One resource of a module: type and name are ids or strings.
struct Resource {
    std::wstring type, name;  // "#n" for an id
    WORD language;
    std::vector<BYTE> bytes;
};

std::wstring ResourceKey(LPCWSTR key) {
    return IS_INTRESOURCE(key) ? L"#" + std::to_wstring(reinterpret_cast<ULONG_PTR>(key)) : std::wstring(key);
}

LPCWSTR ResourceKeyPointer(const std::wstring& key) {
    return key[0] == L'#' ? MAKEINTRESOURCEW(_wtoi(key.c_str() + 1)) : key.c_str();
}

BOOL CALLBACK CollectLanguage(HMODULE module, LPCWSTR type, LPCWSTR name, WORD language, LONG_PTR list) {
    HRSRC info = ::FindResourceExW(module, type, name, language);
    HGLOBAL data = info ? ::LoadResource(module, info) : nullptr;
    const BYTE* bytes = data ? static_cast<const BYTE*>(::LockResource(data)) : nullptr;
    if (!bytes) return FALSE;
    reinterpret_cast<std::vector<Resource>*>(list)->push_back(
        Resource{ResourceKey(type), ResourceKey(name), language,
                 std::vector<BYTE>(bytes, bytes + ::SizeofResource(module, info))});
    return TRUE;
}

BOOL CALLBACK CollectName(HMODULE module, LPCWSTR type, LPWSTR name, LONG_PTR list) {
    return ::EnumResourceLanguagesW(module, type, name, CollectLanguage, list);
}

BOOL CALLBACK CollectType(HMODULE module, LPWSTR type, LONG_PTR list) {
    return ::EnumResourceNamesW(module, type, CollectName, list);
}

std::vector<Resource> ResourcesOf(const std::wstring& file) {
    std::vector<Resource> all;
    HMODULE image = ::LoadLibraryExW(file.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (!image) return all;
    ::EnumResourceTypesW(image, CollectType, reinterpret_cast<LONG_PTR>(&all));
    ::FreeLibrary(image);
    return all;
}

// The tool's exe in the folder loses one picture, as a damaged file would: its resources are
// written anew without it (a single resource cannot be deleted reliably everywhere).
bool RemovePicture(const std::wstring& exe, UINT id) {
    const std::wstring picture = L"#" + std::to_wstring(id);
    const std::vector<Resource> before = ResourcesOf(exe);
    HANDLE update = ::BeginUpdateResourceW(exe.c_str(), TRUE);
    if (!update) return false;
    bool ok = true;
    for (const Resource& r : before) {
        if (r.type == L"PNG" && r.name == picture) continue;
        ok = ok && ::UpdateResourceW(update, ResourceKeyPointer(r.type), ResourceKeyPointer(r.name), r.language,
                                     const_cast<BYTE*>(r.bytes.data()), static_cast<DWORD>(r.bytes.size()));
    }
    if (!::EndUpdateResourceW(update, ok ? FALSE : TRUE) || !ok) return false;
    const std::vector<Resource> after = ResourcesOf(exe);
    return after.size() + 1 == before.size();
}

using MissingFramePictureTest = ToolTest;

TEST_F(MissingFramePictureTest, IsAFailedStartWithARecordNamingThePicture) {
    ASSERT_TRUE(RemovePicture(Folder().Exe(), 138));
    ASSERT_TRUE(StartTool());
    const std::vector<std::wstring> filesBefore = ListNames(Folder().Path());

    HWND prompt = WaitPrompt(20000);
    ASSERT_TRUE(prompt != nullptr) << "the tool ended or hung without a word: running " << Tool().Running()
                                   << ", exit status " << WaitExitCode(100) << ", log records " << LogMessages().size();
    EXPECT_EQ(U8(PromptText(prompt)), U8(L"工具初始化失败"));
    EXPECT_TRUE(FindContentWith(Tool().Id(), IDC_BTN_CREATE) == nullptr) << "a main window without its frame";
    ASSERT_TRUE(AnswerPrompt(prompt, IDC_PROMPT_FIRST));
    EXPECT_EQ(WaitExitCode(), 0);

    const std::vector<std::wstring> log = LogMessages();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(U8(log[0]), U8(L"加载框架图片失败，图片ID：138"));
    EXPECT_TRUE(LibraryCalls().empty()) << "the main window ran without its frame";
    ::Sleep(4500);
    EXPECT_EQ(ListNames(Folder().Path()), filesBefore) << "the folder was removed after a failed start";
}

}  // namespace
}  // namespace e2e
