// A stand-in for the feedback service library: it records every call so the tests can
// check what the dialogs sent, and opens nothing.
#include <windows.h>
#include <string>
#include "feedback/FeedbackApi.h"

namespace {
std::wstring g_log;
bool g_openNothing = false;  // the page entry points then report a page not opened
int Opened() { return g_openNothing ? 0 : 1; }

void Record(const std::wstring& line) { g_log += line + L"\n"; }
std::wstring Str(const wchar_t* s) { return s ? s : L"(null)"; }
}  // namespace

extern "C" {

int FEEDBACK_CALL InitFreedbackDll(FeedbackServiceInfo* info) {
    if (!info) return 0;
    for (int i = 0; i < FEEDBACK_INFO_COUNT; ++i) wsprintfW(info->info[i], L"fake://service/%d", i);
    Record(L"InitFreedbackDll");
    return 1;
}
int FEEDBACK_CALL FeedbackQuestion(const wchar_t* id, const wchar_t* version) {
    Record(L"FeedbackQuestion " + Str(id) + L" " + Str(version));
    return Opened();
}
int FEEDBACK_CALL OpenUrl(const wchar_t* url) {
    // A BSTR carries its byte length in front of the characters.
    UINT len = url ? ::SysStringLen(const_cast<BSTR>(url)) : 0;
    Record(L"OpenUrl " + Str(url) + L" " + std::to_wstring(len));
    return Opened();
}
int FEEDBACK_CALL GetInterNetState(void) { return 1; }
int FEEDBACK_CALL CustomerFeedback(const wchar_t* id, const wchar_t* version, int answer) {
    Record(L"CustomerFeedback " + Str(id) + L" " + Str(version) + L" " + std::to_wstring(answer));
    return 1;
}
int FEEDBACK_CALL CustomerFeedbackEx(const wchar_t* id, const wchar_t* version, int answer, const wchar_t* time) {
    Record(L"CustomerFeedbackEx " + Str(id) + L" " + Str(version) + L" " + std::to_wstring(answer) + L" " +
           Str(time));
    return 1;
}
int FEEDBACK_CALL WriteCustomerFeedbackInfoFile(const wchar_t*, const wchar_t*, const wchar_t*) { return 1; }
int FEEDBACK_CALL GetToolIsNewVersion(const wchar_t*, const wchar_t*) { return 1; }
int FEEDBACK_CALL GetToolIsNewVersionDown(const wchar_t*, const wchar_t*) { return 1; }
int FEEDBACK_CALL OpenToolDownUrl(void) { return Opened(); }
int FEEDBACK_CALL OpenUseAgreementUrl(void) { return Opened(); }

// Test side: the calls so far, one per line, and a way to start over.
const wchar_t* FEEDBACK_CALL FakeFeedbackLog(void) { return g_log.c_str(); }
void FEEDBACK_CALL FakeFeedbackReset(void) {
    g_log.clear();
    g_openNothing = false;
}
void FEEDBACK_CALL FakeFeedbackOpenNothing(void) { g_openNothing = true; }

}  // extern "C"
