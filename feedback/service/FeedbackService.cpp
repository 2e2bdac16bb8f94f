// CorvaneFeedbackInformation.dll: the feedback service library. Its service strings, pages
// and latest version are built in; it reads no file and keeps none. Only the test build
// (WENDRICK_FEEDBACK_TEST_HOOKS) takes test settings, from the file that the environment
// variable WENDRICK_FEEDBACK_TEST_SETTINGS names, and appends every call to a record file
// there, so the tests can follow the tool's calls.
#define WENDRICK_FEEDBACK_SERVICE
#include "feedback/FeedbackApi.h"

#include <windows.h>
#include <shlobj.h>

#include <string>

#include "feedback/service/DesktopShell.h"
#include "feedback/service/ServiceRules.h"
#include "framework/Handle.h"
#include "res/Version.h"
#include "system/Text.h"

namespace {

// The order is part of the interface, since the tool picks elements 3 and 4 by index. An entry has
// room for 63 characters and its terminator.
const wchar_t kDefaultInfo[FEEDBACK_INFO_COUNT][64] = {
    L"https://www.corvane.example/",
    L"https://www.corvane.example/support",
    L"https://www.corvane.example/feedback",
    L"https://www.corvane.example/tools",
    L"https://www.corvane.example/solutions",
    L"https://www.corvane.example/agreement",
};
// The version this library was built with, so a tool of the same version is told it is up to date.
const wchar_t kDefaultLatest[] = WENDRICK_VERSION_WTEXT;
const wchar_t kDefaultDownloadUrl[] = L"https://www.corvane.example/download/wendrick";
// The same address as element 2 of kDefaultInfo, as the agreement address is that of element 5;
// they are separate copies, so a change to one does not reach the other.
const wchar_t kDefaultFeedbackUrl[] = L"https://www.corvane.example/feedback";
const wchar_t kDefaultAgreementUrl[] = L"https://www.corvane.example/agreement";

#ifdef WENDRICK_FEEDBACK_TEST_HOOKS

// Keeps record lines from different threads apart; it exists from process attach to process
// detach.
CRITICAL_SECTION g_recordLock;

std::wstring SettingsPath() {
    wchar_t path[MAX_PATH * 2] = {};
    const DWORD n = ::GetEnvironmentVariableW(L"WENDRICK_FEEDBACK_TEST_SETTINGS", path, MAX_PATH * 2);
    // When the buffer is too small the call returns the size needed, so a count of 520 or more is
    // treated like an unset variable.
    return n > 0 && n < MAX_PATH * 2 ? std::wstring(path, n) : std::wstring();
}

// Looks the setting up anew on each call, so a test can change the file between two calls. A
// missing key, or no settings file, gives the fallback.
std::wstring ReadSetting(const wchar_t* section, const wchar_t* key, const wchar_t* fallback) {
    const std::wstring settings = SettingsPath();
    if (settings.empty()) return fallback;
    std::wstring value(FEEDBACK_INFO_CHARS, L'\0');
    const DWORD n = ::GetPrivateProfileStringW(section, key, fallback, &value[0],
                                               static_cast<DWORD>(value.size()), settings.c_str());
    // n leaves out the terminator, so this cuts the string to the text that was read.
    value.resize(n);
    return value;
}

// Exactly "1" switches a flag on; "true" or "01" leaves it off.
bool ReadFlag(const wchar_t* key) { return ReadSetting(L"Test", key, L"0") == L"1"; }

void Record(const std::wstring& exportName, const std::wstring& args) {
    const std::string bytes = ToUtf8(feedback::RecordLine(exportName, args) + L"\r\n");
    const std::wstring path = ReadSetting(L"Test", L"RecordFile", L"");
    // Without a RecordFile setting the call goes unrecorded and the export carries on as usual.
    if (bytes.empty() || path.empty()) return;
    ::EnterCriticalSection(&g_recordLock);
    // Append access puts the write at the file's end, OPEN_ALWAYS creates the file for the first
    // line, and the sharing flags let a test read it meanwhile.
    const fw::UniqueFile file(::CreateFileW(path.c_str(), FILE_APPEND_DATA,
                                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                            OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file) {
        DWORD written = 0;
        ::WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    }
    ::LeaveCriticalSection(&g_recordLock);
}

#else

// The product: the built-in value, no switch, no record.
std::wstring ReadSetting(const wchar_t*, const wchar_t*, const wchar_t* fallback) { return fallback; }
bool ReadFlag(const wchar_t*) { return false; }
void Record(const std::wstring&, const std::wstring&) {}

#endif

// Building a std::wstring from a null pointer is undefined, so a null argument from the caller
// becomes empty text here.
std::wstring Text(const wchar_t* s) { return s ? std::wstring(s) : std::wstring(); }

// 1 when the address was opened (or, with NoBrowser, would have been); 0 when refused or when
// no desktop shell took it. Never opened here: this process may run elevated.
int OpenWebAddress(const std::wstring& url) {
    // Comes before the NoBrowser test, so a refused address gives 0 in a test run too.
    if (!feedback::IsWebAddress(url)) return 0;
    if (ReadFlag(L"NoBrowser")) return 1;
    return feedback::OpenInDesktopShell(url) ? 1 : 0;
}

// 3 when the latest version is above the caller's, otherwise 1. With latest "2.1.0", a caller at
// "2.0.9" gets 3, while "2.1.0" and "2.2" both get 1.
int NewVersionResult(const std::wstring& version) {
    if (ReadFlag(L"NewVersion")) return 3;
    return feedback::CompareVersions(ReadSetting(L"Update", L"Latest", kDefaultLatest), version) > 0 ? 3 : 1;
}

std::wstring IdAndVersion(const wchar_t* id, const wchar_t* version) { return Text(id) + L" " + Text(version); }

}  // namespace

BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
#ifdef WENDRICK_FEEDBACK_TEST_HOOKS
    // Attach runs before an export can be called, so Record finds the lock ready.
    if (reason == DLL_PROCESS_ATTACH) ::InitializeCriticalSection(&g_recordLock);
    if (reason == DLL_PROCESS_DETACH) ::DeleteCriticalSection(&g_recordLock);
#else
    (void)reason;
#endif
    return TRUE;
}

extern "C" {

// Fills the caller's six buffers. The call is recorded before the checks, so a failing one shows
// in the record as well.
int FEEDBACK_CALL InitFreedbackDll(FeedbackServiceInfo* info) {
    Record(L"InitFreedbackDll", L"");
    if (!info || ReadFlag(L"FailInit")) return 0;
    for (int i = 0; i < FEEDBACK_INFO_COUNT; ++i) {
        // The setting names run from Info0 to Info5.
        const std::wstring key = L"Info" + std::to_wstring(i);
        const std::wstring value = ReadSetting(L"Service", key.c_str(), kDefaultInfo[i]);
        // Copies at most 2083 characters and ends the text itself, so a longer value is cut and
        // does not overrun the buffer.
        lstrcpynW(info->info[i], value.c_str(), FEEDBACK_INFO_CHARS);
    }
    return 1;
}

int FEEDBACK_CALL FeedbackQuestion(const wchar_t* id, const wchar_t* version) {
    Record(L"FeedbackQuestion", IdAndVersion(id, version));
    // Both values are encoded so that a space or "&" in them cannot break the query: id "a b" and
    // version "1.0" end in "?id=a%20b&version=1.0".
    const std::wstring url = ReadSetting(L"Pages", L"FeedbackUrl", kDefaultFeedbackUrl) + L"?id=" +
                             feedback::EncodeQueryValue(Text(id)) + L"&version=" +
                             feedback::EncodeQueryValue(Text(version));
    return OpenWebAddress(url);
}

// Null turns into empty text, which IsWebAddress refuses, so the result is 0.
int FEEDBACK_CALL OpenUrl(const wchar_t* url) {
    Record(L"OpenUrl", Text(url));
    return OpenWebAddress(Text(url));
}

// A fixed answer; the network is not probed.
int FEEDBACK_CALL GetInterNetState(void) {
    Record(L"GetInterNetState", L"");
    return 1;
}

// The answer goes to Record and nowhere else, so the product build neither sends nor stores it,
// and 1 does not mean delivery.
int FEEDBACK_CALL CustomerFeedback(const wchar_t* id, const wchar_t* version, int answer) {
    Record(L"CustomerFeedback", IdAndVersion(id, version) + L" " + std::to_wstring(answer));
    return 1;
}

int FEEDBACK_CALL CustomerFeedbackEx(const wchar_t* id, const wchar_t* version, int answer, const wchar_t* time) {
    Record(L"CustomerFeedbackEx", IdAndVersion(id, version) + L" " + std::to_wstring(answer) + L" " + Text(time));
    return 1;
}

// Writes no feedback file: the text goes to Record, which does nothing in the product build.
int FEEDBACK_CALL WriteCustomerFeedbackInfoFile(const wchar_t* id, const wchar_t* version, const wchar_t* text) {
    Record(L"WriteCustomerFeedbackInfoFile", IdAndVersion(id, version) + L" " + Text(text));
    return 1;
}

// Compares without opening a page, unlike GetToolIsNewVersionDown.
int FEEDBACK_CALL GetToolIsNewVersion(const wchar_t* id, const wchar_t* version) {
    Record(L"GetToolIsNewVersion", IdAndVersion(id, version));
    return NewVersionResult(Text(version));
}

int FEEDBACK_CALL GetToolIsNewVersionDown(const wchar_t* id, const wchar_t* version) {
    Record(L"GetToolIsNewVersionDown", IdAndVersion(id, version));
    const int result = NewVersionResult(Text(version));
    // The result of opening is dropped: 3 reports the newer version even when no page came up.
    if (result == 3) OpenWebAddress(ReadSetting(L"Update", L"DownloadUrl", kDefaultDownloadUrl));
    return result;
}

// Opens the download page without comparing versions; 0 means the address was refused or the
// desktop shell did not take it.
int FEEDBACK_CALL OpenToolDownUrl(void) {
    Record(L"OpenToolDownUrl", L"");
    return OpenWebAddress(ReadSetting(L"Update", L"DownloadUrl", kDefaultDownloadUrl));
}

int FEEDBACK_CALL OpenUseAgreementUrl(void) {
    Record(L"OpenUseAgreementUrl", L"");
    return OpenWebAddress(ReadSetting(L"Pages", L"AgreementUrl", kDefaultAgreementUrl));
}

}  // extern "C"
