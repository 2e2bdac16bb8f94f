/* Entry points of CorvaneFeedbackInformation.dll, shared by the library and the tool.
   Every entry point returns an int; strings are null-terminated UTF-16. The names are
   exported undecorated (see service/CorvaneFeedbackInformation.def). */
#ifndef WENDRICK_FEEDBACK_API_H
#define WENDRICK_FEEDBACK_API_H

#include <wchar.h>

#ifdef __cplusplus
extern "C" {
#endif

#define FEEDBACK_CALL __stdcall

/* Room for one address of the longest length browsers accept. */
#define FEEDBACK_INFO_CHARS 2084
#define FEEDBACK_INFO_COUNT 6

/* The six service strings; element 3 is the more-tools page, element 4 the more-solutions page. */
typedef struct FeedbackServiceInfo {
    wchar_t info[FEEDBACK_INFO_COUNT][FEEDBACK_INFO_CHARS];
} FeedbackServiceInfo;

/* 0: failure; otherwise the six strings are filled. */
typedef int(FEEDBACK_CALL* PFN_InitFreedbackDll)(FeedbackServiceInfo* info);
typedef int(FEEDBACK_CALL* PFN_FeedbackQuestion)(const wchar_t* id, const wchar_t* version);
/* url is a BSTR. */
typedef int(FEEDBACK_CALL* PFN_OpenUrl)(const wchar_t* url);
/* 1 when the internet looks reachable. */
typedef int(FEEDBACK_CALL* PFN_GetInterNetState)(void);
typedef int(FEEDBACK_CALL* PFN_CustomerFeedback)(const wchar_t* id, const wchar_t* version, int answer);
/* answer: 1 solved, 2 not solved, 3 closed; time: seconds since 1970 as decimal text. */
typedef int(FEEDBACK_CALL* PFN_CustomerFeedbackEx)(const wchar_t* id, const wchar_t* version, int answer,
                                                   const wchar_t* time);
typedef int(FEEDBACK_CALL* PFN_WriteCustomerFeedbackInfoFile)(const wchar_t* id, const wchar_t* version,
                                                              const wchar_t* text);
/* 3: a newer version exists; 1: up to date. */
typedef int(FEEDBACK_CALL* PFN_GetToolIsNewVersion)(const wchar_t* id, const wchar_t* version);
/* Like GetToolIsNewVersion, and opens the download page when it returns 3. */
typedef int(FEEDBACK_CALL* PFN_GetToolIsNewVersionDown)(const wchar_t* id, const wchar_t* version);
typedef int(FEEDBACK_CALL* PFN_OpenToolDownUrl)(void);
typedef int(FEEDBACK_CALL* PFN_OpenUseAgreementUrl)(void);

#ifdef WENDRICK_FEEDBACK_SERVICE
int FEEDBACK_CALL InitFreedbackDll(FeedbackServiceInfo* info);
int FEEDBACK_CALL FeedbackQuestion(const wchar_t* id, const wchar_t* version);
int FEEDBACK_CALL OpenUrl(const wchar_t* url);
int FEEDBACK_CALL GetInterNetState(void);
int FEEDBACK_CALL CustomerFeedback(const wchar_t* id, const wchar_t* version, int answer);
int FEEDBACK_CALL CustomerFeedbackEx(const wchar_t* id, const wchar_t* version, int answer, const wchar_t* time);
int FEEDBACK_CALL WriteCustomerFeedbackInfoFile(const wchar_t* id, const wchar_t* version, const wchar_t* text);
int FEEDBACK_CALL GetToolIsNewVersion(const wchar_t* id, const wchar_t* version);
int FEEDBACK_CALL GetToolIsNewVersionDown(const wchar_t* id, const wchar_t* version);
int FEEDBACK_CALL OpenToolDownUrl(void);
int FEEDBACK_CALL OpenUseAgreementUrl(void);
#endif

#ifdef __cplusplus
}
#endif

#endif
