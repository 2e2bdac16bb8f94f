#include "log/LogFile.h"

#include <windows.h>

#include <cstdio>
#include <vector>

#include "framework/Handle.h"
#include "log/Gbk.h"
#include "system/PathIdentity.h"
#include "system/Text.h"

namespace wlog {

namespace {

// Append only; reading and deleting stay open to others, writing does not: the file itself
// is the lock between writers of every process, for the open, append, measure and rename.
const DWORD kLogAccess = FILE_APPEND_DATA | FILE_READ_ATTRIBUTES | SYNCHRONIZE;
const DWORD kLogShare = FILE_SHARE_READ | FILE_SHARE_DELETE;
const DWORD kNoLinkFollowed = FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT;

HANDLE OpenOnce(const std::wstring& path, DWORD disposition, SECURITY_ATTRIBUTES* attributes = nullptr) {
    return ::CreateFileW(path.c_str(), kLogAccess, kLogShare, attributes, disposition, kNoLinkFollowed, nullptr);
}

// Made with its own list: the folder lets every user add files, and what those inherit would
// let them write to ours.
fw::UniqueFile CreateNew(const std::wstring& path) {
    return MakeWithAccessList(kLogFileAccessList, [&](SECURITY_ATTRIBUTES* attributes) {
        return fw::UniqueFile(OpenOnce(path, CREATE_NEW, attributes));
    });
}

// An existing file is opened, a missing one made; never through a dangling link (making it
// would make the file it points to).
fw::UniqueFile OpenOrCreate(const std::wstring& path) {
    fw::UniqueFile file(OpenOnce(path, OPEN_EXISTING));
    if (file || ::GetLastError() != ERROR_FILE_NOT_FOUND) return file;
    file = CreateNew(path);
    if (file || ::GetLastError() != ERROR_FILE_EXISTS) return file;
    return fw::UniqueFile(OpenOnce(path, OPEN_EXISTING));
}

fw::UniqueFile OpenWhenFree(const std::wstring& path, ULONGLONG giveUpAt) {
    ULONGLONG deadline = ::GetTickCount64() + kBusyWaitMs;
    if (giveUpAt < deadline) deadline = giveUpAt;
    for (;;) {
        fw::UniqueFile file = OpenOrCreate(path);
        if (file || ::GetLastError() != ERROR_SHARING_VIOLATION || ::GetTickCount64() >= deadline) return file;
        ::Sleep(1);
    }
}

struct FileFacts {
    bool plain = false;  // a file, no link of any kind (at the named place, when asked)
    unsigned long long size = 0;
};

// The two queries read the open file in the process; the name is a round trip to the system.
FileFacts Inspect(HANDLE file, const std::wstring* volumePath) {
    FileFacts facts;
    FILE_BASIC_INFO basic = {};
    FILE_STANDARD_INFO standard = {};
    if (!::GetFileInformationByHandleEx(file, FileBasicInfo, &basic, sizeof(basic)) ||
        !::GetFileInformationByHandleEx(file, FileStandardInfo, &standard, sizeof(standard))) {
        return facts;
    }
    facts.size = static_cast<unsigned long long>(standard.EndOfFile.QuadPart);
    facts.plain = !(basic.FileAttributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY)) &&
                  !standard.Directory && !standard.DeletePending && standard.NumberOfLinks == 1 &&
                  (!volumePath || SameName(VolumePathOf(file), *volumePath));
    return facts;
}

// A backup that is missing, or a plain file of its own, may be replaced; a link may not.
bool BackupMayBeReplaced(const std::wstring& path, const std::wstring& volumePath) {
    fw::UniqueFile backup = OpenAsItself(path, FILE_READ_ATTRIBUTES | SYNCHRONIZE);
    if (!backup) return ::GetLastError() == ERROR_FILE_NOT_FOUND;
    return Inspect(backup.Get(), &volumePath).plain;
}

// Renames the open file to backupPath, replacing an old backup, through a handle to the same
// file: whatever lies at the log's path by now is not moved.
void RenameToBackup(HANDLE file, const std::wstring& backupPath) {
    fw::UniqueFile mover(::ReOpenFile(file, DELETE | SYNCHRONIZE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      FILE_FLAG_OPEN_REPARSE_POINT));
    if (!mover) return;  // a reader that denies deleting: the next record tries again
    const std::wstring target = NativePathOf(backupPath);
    const size_t nameBytes = target.size() * sizeof(wchar_t);
    std::vector<BYTE> buffer(sizeof(FILE_RENAME_INFO) + nameBytes);
    auto* info = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
    info->ReplaceIfExists = TRUE;
    info->RootDirectory = nullptr;
    info->FileNameLength = static_cast<DWORD>(nameBytes);
    memcpy(info->FileName, target.c_str(), nameBytes);
    ::SetFileInformationByHandle(mover.Get(), FileRenameInfo, info, static_cast<DWORD>(buffer.size()));
}

}  // namespace

std::string FormatPrefixBytes(const SYSTEMTIME& t) {
    char buf[64] = {};
    snprintf(buf, sizeof(buf), "[%04d-%02d-%02d %02d:%02d:%02d %03dms]   ", t.wYear, t.wMonth, t.wDay, t.wHour,
             t.wMinute, t.wSecond, t.wMilliseconds);
    return buf;
}

std::string RecordBytes(const std::string& gbkText) {
    // ASCII reads and writes back as itself; only other text needs the round trip.
    for (const char c : gbkText) {
        if (static_cast<unsigned char>(c) >= 0x80) return ToGbk(FromGbk(gbkText));
    }
    return gbkText;
}

LogFileRun::LogFileRun(std::wstring folderPath) : m_folderPath(std::move(folderPath)) {}

void LogFileRun::StartIn(const CheckedFolder& folder) {
    Close();
    m_folderVolumePath = folder.VolumePath();
}

void LogFileRun::Close() { m_file.Reset(); }

void LogFileRun::GiveUpWaitingAt(ULONGLONG tick) { m_giveUpAt.store(tick); }

bool LogFileRun::Open(const std::wstring& fileName) {
    Close();
    m_fileName = fileName;
    m_path = m_folderPath + fileName;
    m_volumePath = m_folderVolumePath + L"\\" + fileName;
    m_file = OpenWhenFree(m_path, m_giveUpAt.load());
    m_openedAt = ::GetTickCount64();
    return IsOpen();
}

bool LogFileRun::Append(const std::wstring& fileName, const std::string& text) {
    FileFacts facts;
    if (IsOpen() && fileName != m_fileName) Close();
    if (IsOpen()) {
        facts = Inspect(m_file.Get(), nullptr);
        // Made something else meanwhile (another link, deleted): the record goes to what now
        // lies at the name, checked as at any open.
        if (!facts.plain) Close();
    }
    if (!IsOpen()) {
        if (!Open(fileName)) return false;
        facts = Inspect(m_file.Get(), &m_volumePath);
        if (!facts.plain) {
            Close();
            return false;
        }
    }

    // Stamped once the file is ours, so the records of all writers stand in time order.
    SYSTEMTIME now = {};
    ::GetLocalTime(&now);
    std::string record = FormatPrefixBytes(now);
    record.reserve(record.size() + text.size() + 2);
    record += text;
    record += "\r\n";
    DWORD written = 0;
    if (!::WriteFile(m_file.Get(), record.data(), static_cast<DWORD>(record.size()), &written, nullptr)) {
        Close();
        return false;
    }
    // No one else can write while we hold it, so the size is what it was plus our record.
    if (facts.size + written > kMaxLogFileBytes) {
        const std::wstring backupPath = m_path + L"bak";
        if (BackupMayBeReplaced(backupPath, m_volumePath + L"bak")) {
            RenameToBackup(m_file.Get(), FullPathOf(backupPath));
            // The next record opens and checks the fresh file (or this one again, if the
            // rename was refused, and tries again).
            Close();
        }
    }
    return true;
}

}  // namespace wlog
