// A second writer process for the log tests.
//   log_writer_child write <log folder> <file name> <id> <count> <text bytes> <start event>
//     waits for the named event, then writes <count> records "P<id>-<nnnn>-xxx..." of <text bytes>.
//   log_writer_child end <base folder> <count> <how>
//     hands <count> records "E-<nnnn>" to a process-wide facade under <base folder> and ends at
//     once: how is return (from main), exit (std::exit) or flush-then-ExitProcess.
#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "framework/Handle.h"
#include "log/Gbk.h"
#include "log/LogSave.h"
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

// Made on first use and destroyed at exit, as the tool's own facade is.
CLogSave& Facade(const std::wstring& base) {
    static CLogSave log(base);
    return log;
}

int WriteAndEnd(wchar_t** argv) {
    CLogSave& log = Facade(argv[2]);
    const int count = _wtoi(argv[3]);
    for (int i = 0; i < count; ++i) {
        char text[32];
        snprintf(text, sizeof(text), "E-%04d", i);
        log.WriteLog(text, "Wendrick.txt", true);
    }
    const std::wstring how = argv[4];
    if (how == L"exit") std::exit(0);
    if (how == L"flush-then-ExitProcess") {
        log.Flush();
        ::ExitProcess(0);
    }
    return 0;
}

}  // namespace

int main() {
    int argc = 0;
    wchar_t** argv = ::CommandLineToArgvW(::GetCommandLineW(), &argc);
    if (!argv) return 2;
    int result = 2;
    if (argc == 8 && std::wstring(argv[1]) == L"write") result = WriteRecords(argv);
    if (argc == 5 && std::wstring(argv[1]) == L"end") result = WriteAndEnd(argv);
    ::LocalFree(argv);
    return result;
}
