/*
 * Loads the feedback library from a given folder once its bytes match an expected SHA-256, then
 * forwards calls to its exports. StartFeedbackLibraryCheck can open and hash the file on a worker
 * thread beforehand; LoadChecked takes that result when the path agrees and otherwise does the
 * same work itself. Load then fills the table m_fn, and the wrappers call through it, giving 0
 * while their pointer is null. The early result lives in one process-wide object, which the
 * loading thread reads after waiting for the worker to end.
 */
#include "feedback/FeedbackInfoDll.h"

#include <memory>

#include "res/Texts.h"
#include "system/ExeDir.h"
#include "system/FileIdentity.h"

namespace {

// A missing export leaves null in *fn, which is what the wrappers test before they call.
template <typename Fn>
bool Resolve(HMODULE module, const char* name, Fn* fn) {
    *fn = reinterpret_cast<Fn>(reinterpret_cast<void*>(::GetProcAddress(module, name)));
    return *fn != nullptr;
}

// The library's file opened held and hashed ahead, for the one Load of the same path. The file
// stays held from its opening until that Load takes it (or the process ends).
struct EarlyCheck {
    // Set before the thread starts; the worker reads it without a lock.
    std::wstring path;
    fw::UniqueFile file;
    Sha256Digest digest{};
    // The worker writes file, digest and hashed; the loading side reads them after its wait, so
    // the thread's end is the hand-over.
    bool hashed = false;
    // Non-null means a check is still to be collected.
    fw::UniqueHandle thread;
};

EarlyCheck& Early() {
    static EarlyCheck early;
    return early;
}

DWORD WINAPI RunEarlyCheck(LPVOID param) {
    auto* check = static_cast<EarlyCheck*>(param);
    check->file.Reset(OpenHeldForReading(check->path));
    check->hashed = check->file && Sha256OfFile(check->file.Get(), &check->digest);
    return 0;
}

// The early check's held file and digest when it was made for `path`; false otherwise.
bool TakeEarlyCheck(const std::wstring& path, fw::UniqueFile* file, Sha256Digest* digest) {
    EarlyCheck& early = Early();
    // Nothing was started, or an earlier Load has already collected it; the caller then hashes the
    // file itself.
    if (!early.thread) return false;
    ::WaitForSingleObject(early.thread.Get(), INFINITE);
    early.thread.Reset();
    // The paths are compared as exact text, so "C:\Tool" and "c:\tool" count as different and the
    // early work is dropped.
    if (early.path != path || !early.hashed) {
        early.file.Reset();
        return false;
    }
    *file = std::move(early.file);
    *digest = early.digest;
    return true;
}

}  // namespace

bool StartFeedbackLibraryCheck(const std::wstring& dir) {
    EarlyCheck& early = Early();
    // A second start would let two workers write the same fields, so it is refused while a thread
    // or a held file is pending.
    if (early.thread || early.file) return false;
    // Must be put together exactly as Load does it, or TakeEarlyCheck will not recognise the path.
    early.path = dir + L"\\" + texts::kFeedbackDllName;
    early.hashed = false;
    early.thread.Reset(::CreateThread(nullptr, 0, &RunEarlyCheck, &early, 0, nullptr));
    return static_cast<bool>(early.thread);
}

// The file's digest is taken before it is loaded, so a library that differs never runs its
// start-up code; the loaded module must then be the very file that was hashed.
bool CFeedbackInfoDll::LoadChecked(const std::wstring& path, const Sha256Digest& expected) {
    Sha256Digest digest;
    if (!TakeEarlyCheck(path, &m_file, &digest)) {
        m_file.Reset(OpenHeldForReading(path));
        if (!m_file || !Sha256OfFile(m_file.Get(), &digest)) return false;
    }
    // A false return leaves m_file held; Load calls Free, which releases it.
    if (digest != expected) return false;
    m_module.Reset(::LoadLibraryExW(path.c_str(), nullptr, 0));
    if (!m_module) return false;
    // The loader goes by path, not by the held handle, so the path it reports for the module is
    // checked against that handle.
    if (!IsHeldFile(m_file.Get(), ModuleFilePath(m_module.Get()))) {
        m_module.Reset();
        return false;
    }
    return true;
}

BOOL CFeedbackInfoDll::Load(const Sha256Digest& expected) { return Load(GetExeDir(), expected); }

BOOL CFeedbackInfoDll::Load(const std::wstring& dir, const Sha256Digest& expected) {
    // An earlier library goes first, so its pointers cannot mix with those of the new one.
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
    // After a missing export the pointers found before it stay set, so IsLoaded() is true and
    // those wrappers still reach the library until Free.
    return all ? TRUE : FALSE;
}

void CFeedbackInfoDll::Free() {
    // The order matters: pointers go before the code they point into, and the file hold goes last,
    // so it covers the whole time the module is loaded.
    m_fn = {};
    m_module.Reset();
    m_file.Reset();
}

int CFeedbackInfoDll::InitFreedbackDll(ServiceInfo* info) {
    if (!m_fn.initFreedbackDll || !info) return 0;
    // Six buffers of 2084 two-byte characters come to 25,008 bytes, so they are put on the heap
    // instead of the stack.
    auto buffers = std::make_unique<FeedbackServiceInfo>();
    const int result = m_fn.initFreedbackDll(buffers.get());
    if (result == 0) return 0;
    for (size_t i = 0; i < info->size(); ++i) {
        wchar_t* text = buffers->info[i];
        // Ends the text inside its buffer even if the library filled it completely; at most 2083
        // characters are copied.
        text[FEEDBACK_INFO_CHARS - 1] = L'\0';
        (*info)[i] = text;
    }
    return result;
}

int CFeedbackInfoDll::FeedbackQuestion(const std::wstring& id, const std::wstring& version) {
    return m_fn.feedbackQuestion ? m_fn.feedbackQuestion(id.c_str(), version.c_str()) : 0;
}

// A null url gives 0 without reaching the library.
int CFeedbackInfoDll::OpenUrl(BSTR url) {
    return m_fn.openUrl && url ? m_fn.openUrl(url) : 0;
}

int CFeedbackInfoDll::CustomerFeedbackEx(const std::wstring& id, const std::wstring& version, int answer,
                                         const std::wstring& time) {
    return m_fn.customerFeedbackEx ? m_fn.customerFeedbackEx(id.c_str(), version.c_str(), answer, time.c_str())
                                   : 0;
}

// 0 lies outside the library's own answers 1 and 3, so it tells the caller that no comparison took
// place.
int CFeedbackInfoDll::GetToolIsNewVersion(const std::wstring& id, const std::wstring& version) {
    return m_fn.getToolIsNewVersion ? m_fn.getToolIsNewVersion(id.c_str(), version.c_str()) : 0;
}

int CFeedbackInfoDll::OpenToolDownUrl() { return m_fn.openToolDownUrl ? m_fn.openToolDownUrl() : 0; }

int CFeedbackInfoDll::OpenUseAgreementUrl() {
    return m_fn.openUseAgreementUrl ? m_fn.openUseAgreementUrl() : 0;
}
