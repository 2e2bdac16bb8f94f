// Binding of the feedback service library in the program's folder.
#pragma once
#include <windows.h>
#include <oleauto.h>

#include <array>
#include <cstddef>
#include <string>

#include "feedback/FeedbackApi.h"
#include "framework/Handle.h"
#include "system/FileCheck.h"

// The six service strings the library fills at its start; the windows open two of them.
using ServiceInfo = std::array<std::wstring, FEEDBACK_INFO_COUNT>;
constexpr size_t kMoreToolsServiceIndex = 3;
constexpr size_t kMoreSolutionsServiceIndex = 4;

// Opens dir's library held (as Load does) and takes its digest on a thread of its own, so the
// start-up's later Load of that folder finds both done; at most one runs per process. False
// when none was started (Load then does the work itself).
bool StartFeedbackLibraryCheck(const std::wstring& dir);

class CFeedbackInfoDll {
public:
    CFeedbackInfoDll() = default;
    ~CFeedbackInfoDll() { Free(); }
    CFeedbackInfoDll(const CFeedbackInfoDll&) = delete;
    CFeedbackInfoDll& operator=(const CFeedbackInfoDll&) = delete;

    // Loads the library from the program's folder.
    BOOL Load(const Sha256Digest& expected);
    // Loads dir + "\CorvaneFeedbackInformation.dll" only when its bytes have the expected
    // digest, and looks up the eleven entry points; FALSE at the first one missing (the module
    // stays loaded until Free). The file is held open, unwritable and undeletable, from before
    // its digest is taken until Free, so the library that runs is the one that was checked.
    BOOL Load(const std::wstring& dir, const Sha256Digest& expected);
    void Free();
    bool IsLoaded() const { return static_cast<bool>(m_module); }

    // Fills the six service strings; 0 on failure (the strings are left as they were).
    int InitFreedbackDll(ServiceInfo* info);
    int FeedbackQuestion(const std::wstring& id, const std::wstring& version);
    int OpenUrl(BSTR url);
    int CustomerFeedbackEx(const std::wstring& id, const std::wstring& version, int answer,
                           const std::wstring& time);
    int GetToolIsNewVersion(const std::wstring& id, const std::wstring& version);
    int OpenToolDownUrl();
    int OpenUseAgreementUrl();

private:
    // The library's eleven exports, in the order of its interface; all null until found.
    struct EntryPoints {
        PFN_InitFreedbackDll initFreedbackDll;
        PFN_FeedbackQuestion feedbackQuestion;
        PFN_OpenUrl openUrl;
        PFN_GetInterNetState getInterNetState;
        PFN_CustomerFeedback customerFeedback;
        PFN_CustomerFeedbackEx customerFeedbackEx;
        PFN_WriteCustomerFeedbackInfoFile writeCustomerFeedbackInfoFile;
        PFN_GetToolIsNewVersion getToolIsNewVersion;
        PFN_GetToolIsNewVersionDown getToolIsNewVersionDown;
        PFN_OpenToolDownUrl openToolDownUrl;
        PFN_OpenUseAgreementUrl openUseAgreementUrl;
    };

    bool LoadChecked(const std::wstring& path, const Sha256Digest& expected);

    fw::UniqueFile m_file;  // the library's file, held for the module's life
    fw::UniqueModule m_module;
    EntryPoints m_fn = {};
};
