// A second writer process for the log tests.
//   log_writer_child write <log folder> <file name> <id> <count> <text bytes> <start event>
//     waits for the named event, then writes <count> records "P<id>-<nnnn>-xxx..." of <text bytes>.
//   log_writer_child hold <lock name>
//     takes the named lock and is killed while holding it (exit status 7).
#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "framework/Handle.h"
#include "log/Gbk.h"
#include "log/LogSaveCloseFile.h"

namespace {

int WriteRecords(wchar_t** argv) {
    const std::wstring folder = argv[2];
    const std::string fileName = ToGbk(argv[3]);
    const int id = _wtoi(argv[4]);
    const int count = _wtoi(argv[5]);
    const size_t textBytes = static_cast<size_t>(_wtoi(argv[6]));
    fw::UniqueHandle start(::OpenEventW(SYNCHRONIZE, FALSE, argv[7]));
    if (!start || ::WaitForSingleObject(start.Get(), INFINITE) != WAIT_OBJECT_0) return 3;

    CLogSaveCloseFile writer(folder);
    for (int i = 0; i < count; ++i) {
        char head[32];
        snprintf(head, sizeof(head), "P%d-%04d-", id, i);
        std::string text = head;
        if (text.size() < textBytes) text.append(textBytes - text.size(), 'x');
        writer.WriteText(text, fileName);
    }
    return 0;
}

int HoldAndDie(const wchar_t* lockName) {
    HANDLE lock = ::CreateMutexW(nullptr, FALSE, lockName);
    if (!lock || ::WaitForSingleObject(lock, 10000) != WAIT_OBJECT_0) return 3;
    ::TerminateProcess(::GetCurrentProcess(), 7);
    return 4;
}

}  // namespace

int main() {
    int argc = 0;
    wchar_t** argv = ::CommandLineToArgvW(::GetCommandLineW(), &argc);
    if (!argv) return 2;
    int result = 2;
    if (argc == 8 && std::wstring(argv[1]) == L"write") result = WriteRecords(argv);
    if (argc == 3 && std::wstring(argv[1]) == L"hold") result = HoldAndDie(argv[2]);
    ::LocalFree(argv);
    return result;
}
