#include "log/LogSaveCloseFile.h"

#include <cwchar>

#include "log/Gbk.h"
#include "log/LogFile.h"
#include "log/LogFolder.h"

namespace {

// Long enough to see a thread that went without leaving (killed at process exit).
const DWORD kDrainPollMs = 50;
// How long the end waits for the records still queued, all of them together: a log held by
// another program must not hold the end (the folder removal and the next start wait for it).
const ULONGLONG kEndFlushMs = 1000;

// How long one run of records holds the file while more are queued, and the pause after it.
// Another writer retries every millisecond or so for 5 s: it gets the file at the pause, and
// with 8 writers each holding this long it still gets a turn many times within its 5 s.
const ULONGLONG kLongestHoldMs = 50;
const DWORD kTurnPauseMs = 2;

}  // namespace

CLogSaveCloseFile::CLogSaveCloseFile(std::wstring logDir) : CLogBase(std::move(logDir)), m_run(m_strLogDir) {}

CLogSaveCloseFile::~CLogSaveCloseFile() {
    const ULONGLONG deadline = ::GetTickCount64() + kEndFlushMs;
    m_giveUpAt.store(deadline);
    m_run.GiveUpWaitingAt(deadline);
    {
        CSingleLock lock(m_queueLock);
        m_ending = true;
        ::WakeConditionVariable(&m_work);
    }
    Drain(true);
}

std::wstring CLogSaveCloseFile::FormatPrefix(const SYSTEMTIME& t) {
    wchar_t buf[64] = {};
    swprintf(buf, 64, L"[%04d-%02d-%02d %02d:%02d:%02d %03dms]   ", t.wYear, t.wMonth, t.wDay,
             t.wHour, t.wMinute, t.wSecond, t.wMilliseconds);
    return buf;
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
    packet.m_strContent = std::move(message);
    packet.m_strFileName = std::move(fileName);
    Hand(std::move(packet));
}

void CLogSaveCloseFile::WriteHex(const unsigned char* data, int count, std::string fileName) {
    CPacketLog packet;
    packet.m_strContent = FormatHex(data, count);
    packet.m_strFileName = std::move(fileName);
    Hand(std::move(packet));
}

void CLogSaveCloseFile::WritePacket(const CPacketLog& packet) { Hand(CPacketLog(packet)); }

void CLogSaveCloseFile::Hand(CPacketLog&& packet) {
    {
        CSingleLock lock(m_queueLock);
        if (StartWriterLocked()) {
            m_queue.push_back(std::move(packet));
            ::WakeConditionVariable(&m_work);
            return;
        }
    }
    WriteNow(packet);
}

bool CLogSaveCloseFile::StartWriterLocked() {
    if (m_thread) return !m_writerLeft;
    if (m_noWriter || m_ending) return false;
    m_thread.Reset(::CreateThread(nullptr, 0, &WriterThreadProc, this, 0, nullptr));
    m_noWriter = !m_thread;
    return !m_noWriter;
}

DWORD WINAPI CLogSaveCloseFile::WriterThreadProc(LPVOID self) {
    static_cast<CLogSaveCloseFile*>(self)->RunWriter();
    return 0;
}

void CLogSaveCloseFile::RunWriter() {
    for (;;) {
        {
            CSingleLock lock(m_queueLock);
            while (m_queue.empty() && !m_ending) {
                m_writing = false;
                ::WakeAllConditionVariable(&m_idle);
                ::SleepConditionVariableSRW(&m_work, m_queueLock.Native(), INFINITE, 0);
            }
            if (m_queue.empty()) {
                // The last touch of this object by the thread.
                m_writing = false;
                m_writerLeft = true;
                ::WakeAllConditionVariable(&m_idle);
                return;
            }
            m_writing = true;
        }
        WriteQueued();
    }
}

std::wstring CLogSaveCloseFile::FolderPath() const {
    return m_strLogDir.empty() ? m_strLogDir : m_strLogDir.substr(0, m_strLogDir.size() - 1);
}

void CLogSaveCloseFile::WriteQueued() {
    CSingleLock fileWork(m_cs);
    const wlog::CheckedFolder folder(FolderPath());
    wlog::LogFileRun& file = m_run;
    file.StartIn(folder);
    RecordName name;
    for (;;) {
        const CPacketLog* packet = nullptr;
        {
            CSingleLock lock(m_queueLock);
            // Only this thread takes records off the queue, and adding records moves none.
            if (!m_queue.empty()) packet = &m_queue.front();
        }
        if (!packet) {
            // Nothing stays open between runs: other programs may read, move or delete the log.
            file.Close();
            return;
        }
        if (file.IsOpen() && ::GetTickCount64() - file.OpenedAt() >= kLongestHoldMs) {
            // Long enough for one run: a writer of another process that waits for the file
            // gets its turn before the next record.
            file.Close();
            ::Sleep(kTurnPauseMs);
        }
        WriteRecord(folder, file, name, *packet);
        CSingleLock lock(m_queueLock);
        m_queue.pop_front();
    }
}

void CLogSaveCloseFile::WriteRecord(const wlog::CheckedFolder& folder, wlog::LogFileRun& file, RecordName& name,
                                    const CPacketLog& packet) const {
    // A folder that is not safe gets no record: dropped, as a failed write is.
    if (!folder.IsSafe()) return;
    if (!name.valid || name.gbk != packet.m_strFileName) {
        name.gbk = packet.m_strFileName;
        name.wide = wlog::FromGbk(name.gbk);
        name.valid = true;
    }
    file.Append(name.wide, wlog::RecordBytes(packet.m_strContent));
}

void CLogSaveCloseFile::WriteNow(const CPacketLog& packet) {
    CSingleLock fileWork(m_cs);
    WriteAlone(packet);
}

void CLogSaveCloseFile::WriteAlone(const CPacketLog& packet) const {
    const wlog::CheckedFolder folder(FolderPath());
    wlog::LogFileRun file(m_strLogDir);
    file.GiveUpWaitingAt(m_giveUpAt.load());
    file.StartIn(folder);
    RecordName name;
    WriteRecord(folder, file, name, packet);
}

bool CLogSaveCloseFile::WriterIsGone() const {
    return m_thread && ::WaitForSingleObject(m_thread.Get(), 0) == WAIT_OBJECT_0;
}

void CLogSaveCloseFile::Flush() { Drain(false); }

void CLogSaveCloseFile::Drain(bool untilWriterLeaves) {
    std::deque<CPacketLog> left;
    {
        CSingleLock lock(m_queueLock);
        if (!m_thread) return;
        // A thread killed at process exit never wakes this wait, so it looks again now and then.
        for (;;) {
            const bool written = m_queue.empty() && !m_writing;
            if (m_writerLeft || (written && !untilWriterLeaves)) return;
            if (WriterIsGone()) break;
            // Past the deadline only the record in hand is tried once more; the rest is dropped.
            if (::GetTickCount64() >= m_giveUpAt.load() && m_queue.size() > 1) {
                m_queue.erase(m_queue.begin() + 1, m_queue.end());
            }
            ::SleepConditionVariableSRW(&m_idle, m_queueLock.Native(), kDrainPollMs, 0);
        }
        left.swap(m_queue);
    }
    // Not under m_cs: the killed thread may have held it, and the file too, which would keep
    // these records out. The front record may have been half written; better twice than lost.
    m_run.Close();
    for (const CPacketLog& packet : left) WriteAlone(packet);
}
