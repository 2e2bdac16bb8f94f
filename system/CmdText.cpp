/*
 * Wraps commands for cmd /C and refuses text that quotes cannot protect, tabs included.
 */
#include "system/CmdText.h"

std::wstring QuotedForCmdC(const std::wstring& command) { return L"\"" + command + L"\""; }

bool ReachesCmdAsIs(const std::wstring& text) {
    for (const wchar_t c : text) {
        if (c < 0x20 || c == L'%' || c == L'!' || c == L'"') return false;
    }
    return true;
}
