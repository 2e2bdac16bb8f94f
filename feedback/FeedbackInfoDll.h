// Binding of the feedback service library in the program's folder.
#pragma once
#include <windows.h>
#include <oleauto.h>

#include <string>

#include "feedback/FeedbackApi.h"

class CFeedbackInfoDll {
public:
    CFeedbackInfoDll() = default;
    ~CFeedbackInfoDll() { Free(); }
    CFeedbackInfoDll(const CFeedbackInfoDll&) = delete;
    CFeedbackInfoDll& operator=(const CFeedbackInfoDll&) = delete;

    // Loads the library from the program's folder.
    BOOL Load();
    // Loads dir + "\CorvaneFeedbackInformation.dll" and looks up the eleven entry points;
    // FALSE at the first one missing (the module stays loaded until Free).
    BOOL Load(const std::wstring& dir);
    void Free();
    bool IsLoaded() const { return m_hModule != nullptr; }

    // Fills the six service strings; 0 on failure (the strings are left as they were).
    int InitFreedbackDll(std::wstring (*info)[FEEDBACK_INFO_COUNT]);
    int FeedbackQuestion(const std::wstring& id, const std::wstring& version);
    int OpenUrl(BSTR url);
    int CustomerFeedbackEx(const std::wstring& id, const std::wstring& version, int answer,
                           const std::wstring& time);
    int GetToolIsNewVersion(const std::wstring& id, const std::wstring& version);
    int OpenToolDownUrl();
    int OpenUseAgreementUrl();

private:
    void ClearEntryPoints();

    HMODULE m_hModule = nullptr;
    PFN_InitFreedbackDll m_pfnInitFreedbackDll = nullptr;
    PFN_FeedbackQuestion m_pfnFeedbackQuestion = nullptr;
    PFN_OpenUrl m_pfnOpenUrl = nullptr;
    PFN_GetInterNetState m_pfnGetInterNetState = nullptr;
    PFN_CustomerFeedback m_pfnCustomerFeedback = nullptr;
    PFN_CustomerFeedbackEx m_pfnCustomerFeedbackEx = nullptr;
    PFN_WriteCustomerFeedbackInfoFile m_pfnWriteCustomerFeedbackInfoFile = nullptr;
    PFN_GetToolIsNewVersion m_pfnGetToolIsNewVersion = nullptr;
    PFN_GetToolIsNewVersionDown m_pfnGetToolIsNewVersionDown = nullptr;
    PFN_OpenToolDownUrl m_pfnOpenToolDownUrl = nullptr;
    PFN_OpenUseAgreementUrl m_pfnOpenUseAgreementUrl = nullptr;
};
