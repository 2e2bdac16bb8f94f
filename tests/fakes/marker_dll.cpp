// Planted beside the tool under the names of libraries that a lookup by bare name would find
// there first. When it is loaded it leaves an empty "<its own path>.ran" and refuses to stay.
// It uses nothing but kernel32, so it can stand in for any library, the run-time's too.
#include <windows.h>

BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, void*) {
    if (reason != DLL_PROCESS_ATTACH) return TRUE;
    const DWORD room = MAX_PATH * 2;
    wchar_t path[room + 5];
    const DWORD n = ::GetModuleFileNameW(self, path, room);
    if (n == 0 || n >= room) return FALSE;
    ::lstrcpyW(path + n, L".ran");
    HANDLE f = ::CreateFileW(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS, 0, nullptr);
    if (f != INVALID_HANDLE_VALUE) ::CloseHandle(f);
    return FALSE;
}
