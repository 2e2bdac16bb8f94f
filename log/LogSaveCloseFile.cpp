#include "log/LogSaveCloseFile.h"

#include <windows.h>

#include <cwchar>

#include "framework/Handle.h"
#include "log/Gbk.h"
#include "log/LogPath.h"
#include "system/Text.h"

namespace {

// Global: copies of the tool in other sessions write the same machine-wide log.
const wchar_t kLockNamePrefix[] = L"Global\\WendrickLog-";

// Long enough for any writer that works; a holder that hangs or squats on the name
// must not stop the tool, so then the record is written without it.
const DWORD kLockWaitMs = 5000;

// Holds the named mutex of one log file across open, append, measure and move, so that
// writers in other processes neither interleave nor rotate the file twice.
class FileLock {
public:
    explicit FileLock(HANDLE mutex) : m_mutex(mutex) {
        if (!m_mutex) return;
        const DWORD wait = ::WaitForSingleObject(m_mutex, kLockWaitMs);
        // Abandoned: a writer ended while holding it. Its record was a single write, so the
        // file is whole and the lock is ours.
        m_held = wait == WAIT_OBJECT_0 || wait == WAIT_ABANDONED;
    }
    ~FileLock() {
        if (m_held) ::ReleaseMutex(m_mutex);
    }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

private:
    HANDLE m_mutex;
    bool m_held = false;
};

}  // namespace

CLogSaveCloseFile::CLogSaveCloseFile(std::wstring logDir) : CLogBase(std::move(logDir)) {}

std::wstring CLogSaveCloseFile::FormatPrefix(const SYSTEMTIME& t) {
    wchar_t buf[64] = {};
    swprintf(buf, 64, L"[%04d-%02d-%02d %02d:%02d:%02d %03dms]   ", t.wYear, t.wMonth, t.wDay,
             t.wHour, t.wMinute, t.wSecond, t.wMilliseconds);
    return buf;
}

std::wstring CLogSaveCloseFile::LockName(const std::wstring& path) {
    wchar_t hex[17] = {};
    swprintf(hex, 17, L"%016llX", Fnv1a64(UpperCaseInvariant(wlog::FullPath(path))));
    return kLockNamePrefix + std::wstring(hex);
}

std::string CLogSaveCloseFile::FormatHex(const unsigned char* data, int count) {
    static const char kDigits[] = "0123456789ABCDEF";
    std::string text;
    for (int i = 0; data && i < count; ++i) {
        text += kDigits[data[i] >> 4];
        text += kDigits[data[i] & 0x0F];
        text += ' ';
    }
    return text;
}

void CLogSaveCloseFile::WriteText(std::string message, std::string fileName) {
    CPacketLog packet;
    packet.SetContent(message);
    packet.SetFileName(fileName);
    WritePacket(packet);
}

void CLogSaveCloseFile::WriteHex(const unsigned char* data, int count, std::string fileName) {
    CPacketLog packet;
    packet.SetContent(FormatHex(data, count));
    packet.SetFileName(fileName);
    WritePacket(packet);
}

void CLogSaveCloseFile::WritePacket(const CPacketLog& packet) {
    const std::wstring path = m_strLogDir + wlog::FromGbk(packet.m_strFileName);
    const std::wstring text = wlog::FromGbk(packet.m_strContent) + L"\r\n";

    CSingleLock lock(m_cs);
    FileLock fileLock(LockFor(path));
    // Stamped under the lock, so the records of all writers stand in time order.
    SYSTEMTIME now = {};
    ::GetLocalTime(&now);
    // The text is GBK already; going through wide text keeps the record GBK whatever
    // the ANSI code page, without touching the process-wide C locale.
    AppendRecord(path, wlog::ToGbk(FormatPrefix(now) + text));
}

HANDLE CLogSaveCloseFile::LockFor(const std::wstring& path) {
    const auto known = m_locks.find(path);
    if (known != m_locks.end()) return known->second.Get();
    fw::UniqueHandle mutex(::CreateMutexW(nullptr, FALSE, LockName(path).c_str()));
    if (!mutex) return nullptr;  // tried again with the next record
    const HANDLE handle = mutex.Get();
    m_locks.emplace(path, std::move(mutex));
    return handle;
}

void CLogSaveCloseFile::AppendRecord(const std::wstring& path, const std::string& record) {
    LARGE_INTEGER size = {};
    {
        // Append-only access puts each write at the end of the file, whoever wrote last.
        // Shared for read, write and delete so other programs may read, move or delete the log.
        fw::UniqueFile file(::CreateFileW(path.c_str(), FILE_APPEND_DATA | FILE_READ_ATTRIBUTES | SYNCHRONIZE,
                                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                          nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file) return;
        DWORD written = 0;
        if (!record.empty() &&
            !::WriteFile(file.Get(), record.data(), static_cast<DWORD>(record.size()), &written, nullptr)) {
            return;
        }
        if (!::GetFileSizeEx(file.Get(), &size)) return;
    }
    if (static_cast<unsigned long long>(size.QuadPart) > kMaxFileBytes) {
        const std::wstring backup = path + L"bak";
        ::MoveFileExW(path.c_str(), backup.c_str(), MOVEFILE_REPLACE_EXISTING);
    }
}
