// What the windows do with the result of a library call that opens a page.
#pragma once
#include <string>

// The library returns 0 for a page it did not open (an address it refuses, or no desktop shell
// to open it in); that leaves a record naming the page, since the user saw nothing happen.
void RecordIfPageNotOpened(int result, const std::wstring& page);
