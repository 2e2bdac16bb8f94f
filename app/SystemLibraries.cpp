#include "app/SystemLibraries.h"

#include <commctrl.h>

#include <string>

namespace {

// Not known libraries on every supported Windows, so found by name beside the exe there:
// GDI+ (a delay-loaded import of the exe) and what the system's libraries were seen loading by
// name during a session (themes, file versions, scaling, the shell's property and picture
// libraries).
const wchar_t* const kLoadedLaterByName[] = {
    L"gdiplus.dll", L"uxtheme.dll", L"version.dll", L"shcore.dll", L"propsys.dll", L"windowscodecs.dll",
};

template <typename Fn>
Fn KernelFunction(const char* name) {
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), name)));
}

// Windows 8 and later, and Windows 7 with its library-search update; looked up, as the exe must
// also start on a Windows 7 without that update.
bool SetDefaultSearchToSystemFolder() {
    auto setDefault = KernelFunction<BOOL(WINAPI*)(DWORD)>("SetDefaultDllDirectories");
    return setDefault && setDefault(LOAD_LIBRARY_SEARCH_SYSTEM32);
}

// SearchPathW looks in the current folder only after the system's folders.
void SearchCurrentFolderLast() {
    auto setMode = KernelFunction<BOOL(WINAPI*)(DWORD)>("SetSearchPathMode");
    if (setMode) setMode(BASE_SEARCH_PATH_ENABLE_SAFE_SEARCHMODE | BASE_SEARCH_PATH_PERMANENT);
}

std::wstring SystemFolder() {
    wchar_t path[MAX_PATH];
    const UINT n = ::GetSystemDirectoryW(path, MAX_PATH);
    return n > 0 && n < MAX_PATH ? std::wstring(path, n) : std::wstring();
}

// A later load by bare name finds these already loaded. They stay loaded for the whole run:
// freed, the next load by name would search again.
void PreloadFromSystemFolder(bool defaultSearchRestricted) {
    const std::wstring folder = SystemFolder();
    if (folder.empty()) return;
    // Without the restricted default, the altered order still leaves the program's folder out
    // for what these libraries import.
    const DWORD flags = defaultSearchRestricted ? 0 : LOAD_WITH_ALTERED_SEARCH_PATH;
    for (const wchar_t* name : kLoadedLaterByName) ::LoadLibraryExW((folder + L"\\" + name).c_str(), nullptr, flags);
}

}  // namespace

void RestrictLibrarySearchToSystemFolder() {
    const bool restricted = SetDefaultSearchToSystemFolder();
    // Takes the current folder out of the classic order (a Windows 7 without the update).
    ::SetDllDirectoryW(L"");
    SearchCurrentFolderLast();
    PreloadFromSystemFolder(restricted);
}

BOOL InitCommonControls6(DWORD classes) {
    // Stays loaded for the run, as a static import would.
    HMODULE controls = ::LoadLibraryW(L"comctl32.dll");
    if (!controls) return FALSE;
    using InitFn = BOOL(WINAPI*)(const INITCOMMONCONTROLSEX*);
    auto init = reinterpret_cast<InitFn>(reinterpret_cast<void*>(::GetProcAddress(controls, "InitCommonControlsEx")));
    INITCOMMONCONTROLSEX icc{};
    icc.dwSize = sizeof(icc);
    icc.dwICC = classes;
    return init && init(&icc);
}
