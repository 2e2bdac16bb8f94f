// A feedback library that lacks GetInterNetState, for the binding's load test.
#define WENDRICK_FEEDBACK_SERVICE
#include "feedback/FeedbackApi.h"

extern "C" {
// Every stub ignores its arguments, which is why the parameters have no names, and answers 7.
// extern "C" keeps C++ argument types out of the symbol names, so a lookup by plain name can work.
// Adding GetInterNetState here would defeat the load test.
int FEEDBACK_CALL InitFreedbackDll(FeedbackServiceInfo*) { return 7; }
int FEEDBACK_CALL FeedbackQuestion(const wchar_t*, const wchar_t*) { return 7; }
int FEEDBACK_CALL OpenUrl(const wchar_t*) { return 7; }
int FEEDBACK_CALL CustomerFeedback(const wchar_t*, const wchar_t*, int) { return 7; }
int FEEDBACK_CALL CustomerFeedbackEx(const wchar_t*, const wchar_t*, int, const wchar_t*) { return 7; }
int FEEDBACK_CALL WriteCustomerFeedbackInfoFile(const wchar_t*, const wchar_t*, const wchar_t*) { return 7; }
int FEEDBACK_CALL GetToolIsNewVersion(const wchar_t*, const wchar_t*) { return 7; }
int FEEDBACK_CALL GetToolIsNewVersionDown(const wchar_t*, const wchar_t*) { return 7; }
int FEEDBACK_CALL OpenToolDownUrl(void) { return 7; }
int FEEDBACK_CALL OpenUseAgreementUrl(void) { return 7; }
}
