// A feedback library that misbehaves, copied into the tool folder under the good one's name
// with an exe pinned to it. Its settings, in the file the environment variable
// WENDRICK_FEEDBACK_TEST_SETTINGS names, as for the test build of our library:
//   [Bad] HangMs=n   GetToolIsNewVersion sleeps n ms (-1: for ever) before it answers 1.
//   [Bad] HangWhile=path   GetToolIsNewVersion waits as long as that file exists, then answers 1.
//   [Bad] Odd=1      every entry point returns an odd value; InitFreedbackDll fills the six
//                    strings to the last character without terminator.
//   [Test] RecordFile=path   every call is appended there, UTF-8, one line each.
#define WENDRICK_FEEDBACK_SERVICE
#include "feedback/FeedbackApi.h"

#include <windows.h>

#include <string>

#include "framework/Handle.h"
#include "system/Text.h"

namespace {

std::wstring Setting(const wchar_t* section, const wchar_t* key) {
    wchar_t settings[MAX_PATH * 2] = {};
    const DWORD n = ::GetEnvironmentVariableW(L"WENDRICK_FEEDBACK_TEST_SETTINGS", settings, MAX_PATH * 2);
    if (n == 0 || n >= MAX_PATH * 2) return std::wstring();
    wchar_t value[2048] = {};
    ::GetPrivateProfileStringW(section, key, L"", value, 2048, settings);
    return value;
}

bool Odd() { return Setting(L"Bad", L"Odd") == L"1"; }

void Record(const std::wstring& line) {
    const std::wstring path = Setting(L"Test", L"RecordFile");
    if (path.empty()) return;
    const std::wstring text = line + L"\r\n";
    const std::string bytes = ToUtf8(text);
    fw::UniqueFile file(::CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      OPEN_ALWAYS, 0, nullptr));
    if (!file) return;
    DWORD written = 0;
    ::WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

std::wstring Text(const wchar_t* s) { return s ? std::wstring(s) : std::wstring(L"(null)"); }

}  // namespace

extern "C" {

int FEEDBACK_CALL InitFreedbackDll(FeedbackServiceInfo* info) {
    Record(L"InitFreedbackDll");
    if (!info) return 0;
    for (int i = 0; i < FEEDBACK_INFO_COUNT; ++i) {
        if (Odd()) {
            for (int c = 0; c < FEEDBACK_INFO_CHARS; ++c) info->info[i][c] = static_cast<wchar_t>(L'A' + i);
        } else {
            lstrcpynW(info->info[i], L"https://bad.example/", FEEDBACK_INFO_CHARS);
        }
    }
    return Odd() ? -7 : 1;
}

int FEEDBACK_CALL FeedbackQuestion(const wchar_t* id, const wchar_t* version) {
    Record(L"FeedbackQuestion " + Text(id) + L" " + Text(version));
    return Odd() ? -1 : 1;
}

int FEEDBACK_CALL OpenUrl(const wchar_t* url) {
    Record(L"OpenUrl " + std::to_wstring(url ? lstrlenW(url) : -1) + L" chars");
    return Odd() ? 0x7FFFFFFF : 1;
}

int FEEDBACK_CALL GetInterNetState(void) { return Odd() ? -2 : 1; }

int FEEDBACK_CALL CustomerFeedback(const wchar_t*, const wchar_t*, int) { return Odd() ? -3 : 1; }

int FEEDBACK_CALL CustomerFeedbackEx(const wchar_t* id, const wchar_t* version, int answer, const wchar_t* time) {
    Record(L"CustomerFeedbackEx " + Text(id) + L" " + Text(version) + L" " + std::to_wstring(answer) + L" " +
           Text(time));
    return Odd() ? -4 : 1;
}

int FEEDBACK_CALL WriteCustomerFeedbackInfoFile(const wchar_t*, const wchar_t*, const wchar_t*) {
    return Odd() ? -5 : 1;
}

int FEEDBACK_CALL GetToolIsNewVersion(const wchar_t* id, const wchar_t* version) {
    Record(L"GetToolIsNewVersion " + Text(id) + L" " + Text(version));
    const std::wstring hang = Setting(L"Bad", L"HangMs");
    const std::wstring hold = Setting(L"Bad", L"HangWhile");
    if (!hang.empty()) {
        const int ms = _wtoi(hang.c_str());
        ::Sleep(ms < 0 ? INFINITE : static_cast<DWORD>(ms));
        Record(L"GetToolIsNewVersion returns");
    } else if (!hold.empty()) {
        while (::GetFileAttributesW(hold.c_str()) != INVALID_FILE_ATTRIBUTES) ::Sleep(50);
        Record(L"GetToolIsNewVersion returns");
    }
    // 3 would mean a newer version; everything else must be taken as "up to date".
    return Odd() ? -3 : 1;
}

int FEEDBACK_CALL GetToolIsNewVersionDown(const wchar_t*, const wchar_t*) { return Odd() ? 0x7FFFFFFF : 1; }

int FEEDBACK_CALL OpenToolDownUrl(void) {
    Record(L"OpenToolDownUrl");
    return Odd() ? -6 : 1;
}

int FEEDBACK_CALL OpenUseAgreementUrl(void) {
    Record(L"OpenUseAgreementUrl");
    return Odd() ? -8 : 1;
}

}  // extern "C"
