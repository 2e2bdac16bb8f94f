// The program's entry: limits where libraries come from, then runs the global application object.
#include <windows.h>

#include "app/SystemLibraries.h"
#include "framework/App.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    RestrictLibrarySearchToSystemFolder();
    return RunApplication(instance);
}
