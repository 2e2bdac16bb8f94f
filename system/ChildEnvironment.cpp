/*
 * Builds a child's environment block from the machine's variables instead of this process's own.
 * BuildChildEnvironment reads the machine's list through userenv, gets the two system folders and
 * lets ComposeChildBlock lay the fixed variables, then the caller's, over that list. Where names
 * meet, the later entry wins, because ComposeBlock removes the earlier one before adding it. When
 * a step fails, the function returns before the caller's block is written.
 */
#include "system/ChildEnvironment.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cwchar>

#include "system/SystemPrograms.h"
#include "system/Text.h"

namespace {

std::wstring VariableName(const std::wstring& entry) {
    // Entries such as "=C:=C:\dir" keep their leading '=' in the name.
    const size_t eq = entry.find(L'=', 1);
    // "Path=C:\x" gives "Path". Without a second '=' the search gives npos, and the whole entry is
    // the name.
    return entry.substr(0, eq);
}

using CreateBlockFn = BOOL(WINAPI*)(LPVOID*, HANDLE, BOOL);
using DestroyBlockFn = BOOL(WINAPI*)(LPVOID);

// userenv is no known library, so the exe may not import it: it is loaded by its full path in
// the system folder, once, and stays loaded.
HMODULE Userenv() {
    static std::atomic<HMODULE> s_module{nullptr};
    HMODULE module = s_module.load();
    if (module) return module;
    const std::wstring folder = OwnSystemFolder();
    if (folder.empty()) {
        ::SetLastError(ERROR_PATH_NOT_FOUND);
        return nullptr;
    }
    // What it imports is looked up in its own folder first: the system folder.
    module = ::LoadLibraryExW((folder + L"\\userenv.dll").c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    // Two threads may both get here the first time; they store the same handle, and the extra
    // reference does no more than keep the library loaded.
    if (module) s_module.store(module);
    return module;
}

template <typename Fn>
Fn UserenvFunction(HMODULE module, const char* name) {
    // The step through void* avoids compiler warnings about casts between unlike function types. A
    // missing export gives null, which the caller has to check.
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(::GetProcAddress(module, name)));
}

}  // namespace

namespace childenv {

EnvironmentOverrides SystemVariables(const SystemFolders& folders) {
    if (folders.windows.empty() || folders.nativeSystem.empty()) return EnvironmentOverrides();
    const std::wstring& windows = folders.windows;
    const std::wstring& system = folders.nativeSystem;
    const std::wstring powerShell = system + L"\\WindowsPowerShell\\v1.0";
    const std::wstring temp = windows + L"\\Temp";
    return {
        {L"SystemRoot", windows},
        {L"windir", windows},
        {L"Path", system + L";" + windows + L";" + system + L"\\Wbem;" + powerShell},
        {L"TEMP", temp},
        {L"TMP", temp},
        {L"PSModulePath", powerShell + L"\\Modules"},
        {L"ComSpec", system + L"\\cmd.exe"},
    };
}

std::vector<wchar_t> ComposeBlock(std::vector<std::wstring> entries, const EnvironmentOverrides& overrides) {
    for (const auto& var : overrides) {
        entries.erase(std::remove_if(entries.begin(), entries.end(),
                                     [&](const std::wstring& e) { return SameName(VariableName(e), var.first); }),
                      entries.end());
        // The new entry also brings its own spelling of the name: an override "Path" replaces a
        // machine entry "PATH=...".
        entries.push_back(var.first + L"=" + var.second);
    }
    // Ordinal and without case, the order Windows documents for environment blocks; the thread's
    // locale has no influence on it.
    std::stable_sort(entries.begin(), entries.end(), [](const std::wstring& a, const std::wstring& b) {
        return ::CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(),
                                      static_cast<int>(b.size()), TRUE) == CSTR_LESS_THAN;
    });
    std::vector<wchar_t> block;
    for (const auto& e : entries) {
        block.insert(block.end(), e.begin(), e.end());
        block.push_back(L'\0');
    }
    // Each entry ends with its own zero and one more ends the block: A=1 and B=2 become
    // "A=1\0B=2\0\0". Without entries, this push supplies the first of the two zeros.
    if (block.empty()) block.push_back(L'\0');
    block.push_back(L'\0');
    return block;
}

bool ComposeChildBlock(const std::vector<std::wstring>* machine, const SystemFolders& folders,
                       const EnvironmentOverrides& overrides, std::vector<wchar_t>* block) {
    EnvironmentOverrides all = SystemVariables(folders);
    // An empty list means that a system folder is unknown.
    if (!machine || all.empty()) return false;
    // The caller's variables go last so that they win: a TEMP given by the caller replaces the one
    // under the Windows folder.
    all.insert(all.end(), overrides.begin(), overrides.end());
    *block = ComposeBlock(*machine, all);
    return true;
}

bool MachineVariables(std::vector<std::wstring>* entries) {
    HMODULE userenv = Userenv();
    if (!userenv) return false;
    auto create = UserenvFunction<CreateBlockFn>(userenv, "CreateEnvironmentBlock");
    auto destroy = UserenvFunction<DestroyBlockFn>(userenv, "DestroyEnvironmentBlock");
    if (!create || !destroy) {
        ::SetLastError(ERROR_PROC_NOT_FOUND);
        return false;
    }
    LPVOID raw = nullptr;
    // No token: the system's variables only. Not inherited: nothing of our own environment.
    if (!create(&raw, nullptr, FALSE)) return false;
    entries->clear();
    // The block is a run of zero-ended strings closed by an empty one. They are copied out because
    // destroy frees the memory they stand in.
    for (const wchar_t* p = static_cast<const wchar_t*>(raw); *p; p += wcslen(p) + 1) entries->emplace_back(p);
    destroy(raw);
    return true;
}

}  // namespace childenv

bool BuildChildEnvironment(const EnvironmentOverrides& overrides, std::vector<wchar_t>* block) {
    std::vector<std::wstring> machine;
    if (!childenv::MachineVariables(&machine)) return false;
    const childenv::SystemFolders folders{WindowsFolder(), NativeSystemFolder()};
    if (!childenv::ComposeChildBlock(&machine, folders, overrides, block)) {
        ::SetLastError(ERROR_PATH_NOT_FOUND);
        return false;
    }
    return true;
}
