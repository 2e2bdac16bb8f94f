// Log writer: 10,000 records handed to CLogSaveCloseFile until all are in the file (its
// thread writes the records queued together under one open and check, at most 50 ms at a
// time) against a plain loop that opens, appends and closes the same bytes per record. Rounds alternate the two; each figure is the median rate
// over the rounds. Also the caller's own time per record: handing it over.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "log/Gbk.h"
#include "log/LogSaveCloseFile.h"
#include "res/Texts.h"
#include "tests/bench/BenchDriver.h"
#include "tests/support/TestSupport.h"

namespace {

constexpr int kRecords = 10000;
constexpr int kRounds = 7;

// A message as long as a typical failure record.
std::string Message() {
    return ToGbk(std::wstring(texts::kLogScriptOutput) + L"Status AdditionalNetworkErrors ------ ----- " +
                 texts::kLogNoStatus);
}

struct WriterTimes {
    double handedMs;   // the caller's loop
    double writtenMs;  // until every record is in the file
};

WriterTimes WriterRound(const std::wstring& dir, const std::string& message) {
    CLogSaveCloseFile writer(dir + L"\\");
    const double start = bench::NowMs();
    for (int i = 0; i < kRecords; ++i) writer.WriteText(message, texts::kLogFileName);
    const double handed = bench::NowMs();
    writer.Flush();
    return {handed - start, bench::NowMs() - start};
}

double PlainRound(const std::wstring& path, const std::string& record) {
    const double start = bench::NowMs();
    for (int i = 0; i < kRecords; ++i) {
        HANDLE f = ::CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                 nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (f == INVALID_HANDLE_VALUE) continue;
        DWORD written = 0;
        ::WriteFile(f, record.data(), static_cast<DWORD>(record.size()), &written, nullptr);
        ::CloseHandle(f);
    }
    return bench::NowMs() - start;
}

// Every record landed: the file is exactly kRecords records long.
bool CheckSize(const std::wstring& path, size_t recordBytes) {
    return testsupport::ReadBytes(path).size() == recordBytes * kRecords;
}

}  // namespace

int main() {
    const std::wstring dir = bench::TempFolder(L"log");
    const std::wstring path = dir + L"\\" + testsupport::FromUtf8(texts::kLogFileName);
    const std::string message = Message();
    SYSTEMTIME now = {};
    ::GetLocalTime(&now);
    // The same bytes the writer appends: its prefix, the message, CR LF.
    const std::string record =
        ToGbk(CLogSaveCloseFile::FormatPrefix(now) + wlog::FromGbk(message) + L"\r\n");

    std::vector<double> writerRates, plainRates, handOverUs;
    bool complete = true;
    for (int round = 0; round < kRounds; ++round) {
        for (int half = 0; half < 2; ++half) {
            const bool writerTurn = (round + half) % 2 == 0;
            ::DeleteFileW(path.c_str());
            double ms = 0;
            if (writerTurn) {
                const WriterTimes times = WriterRound(dir, message);
                ms = times.writtenMs;
                handOverUs.push_back(times.handedMs * 1000.0 / kRecords);
            } else {
                ms = PlainRound(path, record);
            }
            complete = CheckSize(path, record.size()) && complete;
            (writerTurn ? writerRates : plainRates).push_back(kRecords / (ms / 1000.0));
        }
    }
    testsupport::RemoveTree(dir);

    const double writer = bench::Median(writerRates);
    const double plain = bench::Median(plainRates);
    const double ratio = plain > 0 ? writer / plain : 0.0;
    const double plainUs = plain > 0 ? 1e6 / plain : 0.0;
    const double handOver = bench::Median(handOverUs);
    bench::PrintRow("Log writer: 10,000 records until written, queued ones under one open and check (median of " +
                        std::to_string(kRounds) + " rounds)",
                    bench::Fixed(writer, 0) + " records/s", bench::Fixed(plain, 0) + " records/s (plain loop)",
                    bench::Fixed(ratio, 2) + "x", ">= 0.90x",
                    !complete ? "no (records missing)" : ratio >= 0.9 ? "yes" : "no");
    bench::PrintRow("(Log writer: the caller's time per record, handing it over)", bench::Fixed(handOver, 1) + " us",
                    bench::Fixed(plainUs, 1) + " us (one plain record)",
                    bench::Fixed(plainUs > 0 ? handOver / plainUs : 0.0, 2) + "x", "report", "");
    return 0;
}
