// Where the process takes libraries from. The tool runs elevated from a folder that programs
// without elevation may write to (Downloads), and Windows looks for a library named without a
// path in the program's folder first. Its static imports are known libraries only, which
// Windows takes from the system folder; the rest is loaded here, after the search is limited.
#pragma once
#include <windows.h>

// Called first thing in WinMain. From then on a library named without a path comes from the
// system folder only; the system libraries that the tool's libraries load by name later on
// are loaded now, by full path.
void RestrictLibrarySearchToSystemFolder();

// InitCommonControlsEx of the common controls 6, loaded by name after the restriction: the
// manifest's binding takes it from the side-by-side store and what it imports comes from the
// system folder. FALSE when the library or the call fails.
BOOL InitCommonControls6(DWORD classes);
