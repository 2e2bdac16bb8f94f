// Log writer. Callers hand records over and return at once; one writer thread writes them in
// order. The records queued at once are written under one open of the file, which is closed
// as soon as the queue is empty (and, in a long burst, now and then), so nothing holds the
// log between bursts. Writers of every process take the file itself as their lock
// (opened without write sharing), so records of several copies of the tool neither mix nor
// get lost, and a holder that never lets go stalls only the writer thread.
#pragma once
#include <windows.h>

#include <atomic>
#include <deque>
#include <string>

#include "framework/Handle.h"
#include "framework/Sync.h"
#include "log/LogBase.h"
#include "log/LogFile.h"
#include "log/LogFolder.h"

class CLogSaveCloseFile : public CLogBase {
public:
    static constexpr unsigned long long kMaxFileBytes = 6020000;

    explicit CLogSaveCloseFile(std::wstring logDir);
    // Writes the records handed over before it returns, waiting one second for all of them
    // together at most; what is still queued then is dropped.
    ~CLogSaveCloseFile() override;

    // Each of these queues one record and returns.
    void WritePacket(const CPacketLog& packet) override;
    void WriteHex(const unsigned char* data, int count, std::string fileName) override;
    void WriteText(std::string message, std::string fileName) override;
    // Returns once every record handed over so far is written (or dropped).
    void Flush() override;

    // "[yyyy-mm-dd hh:mm:ss mmmms]   " for the given time.
    static std::wstring FormatPrefix(const SYSTEMTIME& time);
    // "%02X " for every byte.
    static std::string FormatHex(const unsigned char* data, int count);

private:
    static DWORD WINAPI WriterThreadProc(LPVOID self);
    void RunWriter();
    bool StartWriterLocked();
    // The file name of the records, GBK and wide, converted once for a run of one name.
    struct RecordName {
        std::string gbk;
        std::wstring wide;
        bool valid = false;
    };

    void Hand(CPacketLog&& packet);
    // Writes the queue's records from its front until it is empty; the folder is checked
    // once for the run and held meanwhile, and so is the file.
    void WriteQueued();
    void WriteRecord(const wlog::CheckedFolder& folder, wlog::LogFileRun& file, RecordName& name,
                     const CPacketLog& packet) const;
    // Writes one record on the calling thread (no writer thread could be started).
    void WriteNow(const CPacketLog& packet);
    // One record under an open, a check and a close of its own.
    void WriteAlone(const CPacketLog& packet) const;
    std::wstring FolderPath() const;
    bool WriterIsGone() const;
    // Waits until the queue is written (and, at the end, the writer thread has left); if the
    // thread is gone without leaving, writes the rest on the calling thread.
    void Drain(bool untilWriterLeaves);

    CCriticalSection m_cs;  // the file work of every record, one at a time
    CSlimLock m_queueLock;  // the queue and the flags below
    CONDITION_VARIABLE m_work = CONDITION_VARIABLE_INIT;  // a record was queued, or the end came
    CONDITION_VARIABLE m_idle = CONDITION_VARIABLE_INIT;  // the queue was written
    std::deque<CPacketLog> m_queue;  // the front one stays until it is written
    bool m_writing = false;
    bool m_ending = false;
    bool m_writerLeft = false;
    bool m_noWriter = false;  // the thread could not be started: callers write themselves
    fw::UniqueHandle m_thread;
    wlog::LogFileRun m_run;  // the writer thread's file, closed whenever the queue is empty
    std::atomic<ULONGLONG> m_giveUpAt{~0ULL};  // set at the end: no record waits past it
};
