#include "feedback/FeedbackInfoDll.h"

#include <memory>

#include "res/Texts.h"
#include "system/ExeDir.h"

namespace {

template <typename Fn>
bool Resolve(HMODULE module, const char* name, Fn* fn) {
    *fn = reinterpret_cast<Fn>(reinterpret_cast<void*>(::GetProcAddress(module, name)));
    return *fn != nullptr;
}

}  // namespace

BOOL CFeedbackInfoDll::Load() { return Load(GetExeDir()); }

BOOL CFeedbackInfoDll::Load(const std::wstring& dir) {
    Free();
    const std::wstring path = dir + L"\\" + texts::kFeedbackDllName;
    m_hModule = ::LoadLibraryW(path.c_str());
    if (!m_hModule) return FALSE;
    // In the order of the library's interface; the first one missing ends the load.
    const bool all = Resolve(m_hModule, "InitFreedbackDll", &m_pfnInitFreedbackDll) &&
                     Resolve(m_hModule, "FeedbackQuestion", &m_pfnFeedbackQuestion) &&
                     Resolve(m_hModule, "OpenUrl", &m_pfnOpenUrl) &&
                     Resolve(m_hModule, "GetInterNetState", &m_pfnGetInterNetState) &&
                     Resolve(m_hModule, "CustomerFeedback", &m_pfnCustomerFeedback) &&
                     Resolve(m_hModule, "CustomerFeedbackEx", &m_pfnCustomerFeedbackEx) &&
                     Resolve(m_hModule, "WriteCustomerFeedbackInfoFile", &m_pfnWriteCustomerFeedbackInfoFile) &&
                     Resolve(m_hModule, "GetToolIsNewVersion", &m_pfnGetToolIsNewVersion) &&
                     Resolve(m_hModule, "GetToolIsNewVersionDown", &m_pfnGetToolIsNewVersionDown) &&
                     Resolve(m_hModule, "OpenToolDownUrl", &m_pfnOpenToolDownUrl) &&
                     Resolve(m_hModule, "OpenUseAgreementUrl", &m_pfnOpenUseAgreementUrl);
    return all ? TRUE : FALSE;
}

void CFeedbackInfoDll::ClearEntryPoints() {
    m_pfnInitFreedbackDll = nullptr;
    m_pfnFeedbackQuestion = nullptr;
    m_pfnOpenUrl = nullptr;
    m_pfnGetInterNetState = nullptr;
    m_pfnCustomerFeedback = nullptr;
    m_pfnCustomerFeedbackEx = nullptr;
    m_pfnWriteCustomerFeedbackInfoFile = nullptr;
    m_pfnGetToolIsNewVersion = nullptr;
    m_pfnGetToolIsNewVersionDown = nullptr;
    m_pfnOpenToolDownUrl = nullptr;
    m_pfnOpenUseAgreementUrl = nullptr;
}

void CFeedbackInfoDll::Free() {
    ClearEntryPoints();
    if (m_hModule) {
        ::FreeLibrary(m_hModule);
        m_hModule = nullptr;
    }
}

int CFeedbackInfoDll::InitFreedbackDll(std::wstring (*info)[FEEDBACK_INFO_COUNT]) {
    if (!m_pfnInitFreedbackDll || !info) return 0;
    auto buffers = std::make_unique<FeedbackServiceInfo>();
    const int result = m_pfnInitFreedbackDll(buffers.get());
    if (result == 0) return 0;
    for (int i = 0; i < FEEDBACK_INFO_COUNT; ++i) {
        wchar_t* text = buffers->info[i];
        text[FEEDBACK_INFO_CHARS - 1] = L'\0';
        (*info)[i] = text;
    }
    return result;
}

int CFeedbackInfoDll::FeedbackQuestion(const std::wstring& id, const std::wstring& version) {
    return m_pfnFeedbackQuestion ? m_pfnFeedbackQuestion(id.c_str(), version.c_str()) : 0;
}

int CFeedbackInfoDll::OpenUrl(BSTR url) {
    return m_pfnOpenUrl && url ? m_pfnOpenUrl(url) : 0;
}

int CFeedbackInfoDll::CustomerFeedbackEx(const std::wstring& id, const std::wstring& version, int answer,
                                         const std::wstring& time) {
    return m_pfnCustomerFeedbackEx ? m_pfnCustomerFeedbackEx(id.c_str(), version.c_str(), answer, time.c_str())
                                   : 0;
}

int CFeedbackInfoDll::GetToolIsNewVersion(const std::wstring& id, const std::wstring& version) {
    return m_pfnGetToolIsNewVersion ? m_pfnGetToolIsNewVersion(id.c_str(), version.c_str()) : 0;
}

int CFeedbackInfoDll::OpenToolDownUrl() { return m_pfnOpenToolDownUrl ? m_pfnOpenToolDownUrl() : 0; }

int CFeedbackInfoDll::OpenUseAgreementUrl() {
    return m_pfnOpenUseAgreementUrl ? m_pfnOpenUseAgreementUrl() : 0;
}
