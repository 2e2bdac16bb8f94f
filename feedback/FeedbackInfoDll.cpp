#include "feedback/FeedbackInfoDll.h"

#include <memory>

#include "res/Texts.h"
#include "system/ExeDir.h"
#include "system/FileIdentity.h"

namespace {

template <typename Fn>
bool Resolve(HMODULE module, const char* name, Fn* fn) {
    *fn = reinterpret_cast<Fn>(reinterpret_cast<void*>(::GetProcAddress(module, name)));
    return *fn != nullptr;
}

}  // namespace

// The file's digest is taken before it is loaded, so a library that differs never runs its
// start-up code; the loaded module must then be the very file that was hashed.
bool CFeedbackInfoDll::LoadChecked(const std::wstring& path, const Sha256Digest& expected) {
    m_file.Reset(OpenHeldForReading(path));
    Sha256Digest digest;
    if (!m_file || !Sha256OfFile(m_file.Get(), &digest) || digest != expected) return false;
    m_module.Reset(::LoadLibraryExW(path.c_str(), nullptr, 0));
    if (!m_module) return false;
    if (!IsHeldFile(m_file.Get(), ModuleFilePath(m_module.Get()))) {
        m_module.Reset();
        return false;
    }
    return true;
}

BOOL CFeedbackInfoDll::Load(const Sha256Digest& expected) { return Load(GetExeDir(), expected); }

BOOL CFeedbackInfoDll::Load(const std::wstring& dir, const Sha256Digest& expected) {
    Free();
    if (!LoadChecked(dir + L"\\" + texts::kFeedbackDllName, expected)) {
        Free();
        return FALSE;
    }
    HMODULE module = m_module.Get();
    // In the order of the library's interface; the first one missing ends the load.
    const bool all = Resolve(module, "InitFreedbackDll", &m_fn.initFreedbackDll) &&
                     Resolve(module, "FeedbackQuestion", &m_fn.feedbackQuestion) &&
                     Resolve(module, "OpenUrl", &m_fn.openUrl) &&
                     Resolve(module, "GetInterNetState", &m_fn.getInterNetState) &&
                     Resolve(module, "CustomerFeedback", &m_fn.customerFeedback) &&
                     Resolve(module, "CustomerFeedbackEx", &m_fn.customerFeedbackEx) &&
                     Resolve(module, "WriteCustomerFeedbackInfoFile", &m_fn.writeCustomerFeedbackInfoFile) &&
                     Resolve(module, "GetToolIsNewVersion", &m_fn.getToolIsNewVersion) &&
                     Resolve(module, "GetToolIsNewVersionDown", &m_fn.getToolIsNewVersionDown) &&
                     Resolve(module, "OpenToolDownUrl", &m_fn.openToolDownUrl) &&
                     Resolve(module, "OpenUseAgreementUrl", &m_fn.openUseAgreementUrl);
    return all ? TRUE : FALSE;
}

void CFeedbackInfoDll::Free() {
    m_fn = {};
    m_module.Reset();
    m_file.Reset();
}

int CFeedbackInfoDll::InitFreedbackDll(ServiceInfo* info) {
    if (!m_fn.initFreedbackDll || !info) return 0;
    auto buffers = std::make_unique<FeedbackServiceInfo>();
    const int result = m_fn.initFreedbackDll(buffers.get());
    if (result == 0) return 0;
    for (size_t i = 0; i < info->size(); ++i) {
        wchar_t* text = buffers->info[i];
        text[FEEDBACK_INFO_CHARS - 1] = L'\0';
        (*info)[i] = text;
    }
    return result;
}

int CFeedbackInfoDll::FeedbackQuestion(const std::wstring& id, const std::wstring& version) {
    return m_fn.feedbackQuestion ? m_fn.feedbackQuestion(id.c_str(), version.c_str()) : 0;
}

int CFeedbackInfoDll::OpenUrl(BSTR url) {
    return m_fn.openUrl && url ? m_fn.openUrl(url) : 0;
}

int CFeedbackInfoDll::CustomerFeedbackEx(const std::wstring& id, const std::wstring& version, int answer,
                                         const std::wstring& time) {
    return m_fn.customerFeedbackEx ? m_fn.customerFeedbackEx(id.c_str(), version.c_str(), answer, time.c_str())
                                   : 0;
}

int CFeedbackInfoDll::GetToolIsNewVersion(const std::wstring& id, const std::wstring& version) {
    return m_fn.getToolIsNewVersion ? m_fn.getToolIsNewVersion(id.c_str(), version.c_str()) : 0;
}

int CFeedbackInfoDll::OpenToolDownUrl() { return m_fn.openToolDownUrl ? m_fn.openToolDownUrl() : 0; }

int CFeedbackInfoDll::OpenUseAgreementUrl() {
    return m_fn.openUseAgreementUrl ? m_fn.openUseAgreementUrl() : 0;
}
