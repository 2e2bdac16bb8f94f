/*
 * Gives the benchmarks their shared helpers: summary statistics, an emptied work folder, the
 * memory of a running process as the host sees it, and output. Table rows go to standard output
 * and remarks to standard error, so the table can be redirected alone.
 */
#include "tests/bench/BenchDriver.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <cstdio>

#include "tests/support/TestSupport.h"

namespace bench {

// ---- Time and statistics ----------------------------------------------------------------

double Median(std::vector<double> values) {
    // Without this, the even branch would index before the start of an empty vector. The vector is
    // a copy, so sorting leaves the caller's order alone.
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    const size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2.0;
}

double Percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    // With 10 values and p = 0.95 the rank is ceil(9.5) = 10, the largest value; p = 0 gives rank
    // 0, which is raised to 1.
    size_t rank = static_cast<size_t>(std::ceil(p * static_cast<double>(values.size())));
    if (rank < 1) rank = 1;
    return values[std::min(rank, values.size()) - 1];
}

// ---- Paths ------------------------------------------------------------------------------

std::wstring TempFolder(const std::wstring& name) {
    const std::wstring root = testsupport::SystemTempFolder() + L"\\wendrick-bench";
    ::CreateDirectoryW(root.c_str(), nullptr);
    const std::wstring path = root + L"\\" + name;
    // Clears what an earlier run left, so asking twice for the same name in one run empties the
    // folder still in use.
    testsupport::RemoveTree(path);
    ::CreateDirectoryW(path.c_str(), nullptr);
    return path;
}

// ---- Child processes --------------------------------------------------------------------

namespace {

// "Name:   1234 kB" from /proc/<pid>/status, in bytes.
size_t StatusKb(const std::string& status, const char* name) {
    // The name must include its colon, because parsing starts right behind it: "RssAnon:   1234
    // kB" skips the blanks, stops at the unit and gives 1234 * 1024 = 1263616.
    const size_t at = status.find(name);
    return at == std::string::npos ? 0 : static_cast<size_t>(std::strtoull(status.c_str() + at + std::strlen(name), nullptr, 10)) * 1024;
}

}  // namespace

size_t HostPrivateResident(const std::wstring& exePath) {
    wchar_t prefix[1024] = {};
    if (!::GetEnvironmentVariableW(L"WINEPREFIX", prefix, 1024)) return 0;
    const std::string ourPrefix = "WINEPREFIX=" + testsupport::ToUtf8(prefix);
    const std::string exe = testsupport::ToUtf8(exePath);
    WIN32_FIND_DATAW fd;
    // Goes through Wine's Z: drive, which must map to the host's root.
    HANDLE find = ::FindFirstFileW(L"Z:\\proc\\*", &fd);
    if (find == INVALID_HANDLE_VALUE) return 0;
    size_t found = 0;
    int matches = 0;
    do {
        // Process folders are named by number; entries such as "self" are passed over.
        if (fd.cFileName[0] < L'0' || fd.cFileName[0] > L'9') continue;
        const std::wstring dir = std::wstring(L"Z:\\proc\\") + fd.cFileName;
        const std::string cmdline = testsupport::ReadBytes(dir + L"\\cmdline");
        // An empty command line, as kernel threads have, fails this comparison too.
        if (cmdline.compare(0, exe.size(), exe) != 0) continue;
        const std::string env = testsupport::ReadBytes(dir + L"\\environ");
        // The closing NUL ends the variable, so a prefix "/a/wine" does not match a process
        // running under "/a/wine2".
        if (env.find(ourPrefix + '\0') == std::string::npos) continue;
        found = StatusKb(testsupport::ReadBytes(dir + L"\\status"), "RssAnon:");
        ++matches;
    } while (::FindNextFileW(find, &fd));
    ::FindClose(find);
    // With several matches, the figure held is just that of the last one enumerated.
    return matches == 1 ? found : 0;
}

// ---- Input ------------------------------------------------------------------------------

double ClickWhenReady(HWND dlg, int id, DWORD timeoutMs) { return tool::ClickWhenReady(dlg, id, timeoutMs, &Note); }

void TypeText(const std::wstring& text) { desktop::TypeText(text, 5); }

// ---- Registry ---------------------------------------------------------------------------

void RemoveLogPixels() {
    HKEY key = nullptr;
    // A key that cannot be opened leaves the setting as it was, without a report.
    if (::RegOpenKeyExW(HKEY_CURRENT_USER, kDesktopKey, 0, KEY_WRITE, &key) != ERROR_SUCCESS) return;
    ::RegDeleteValueW(key, L"LogPixels");
    ::RegCloseKey(key);
}

// ---- Output -----------------------------------------------------------------------------

void PrintRow(const std::string& figure, const std::string& measured, const std::string& baseline,
              const std::string& ratio, const std::string& target, const std::string& met) {
    // Cells are passed as arguments, so a percent sign in their text prints as it stands.
    std::printf("| %s | %s | %s | %s | %s | %s |\n", figure.c_str(), measured.c_str(), baseline.c_str(),
                ratio.c_str(), target.c_str(), met.c_str());
    // Redirected output is buffered in blocks; flushing keeps finished rows if the run dies later.
    std::fflush(stdout);
}

// 1572864 bytes come out as "1.50 MiB".
std::string MiB(double bytes) { return Fixed(bytes / (1024.0 * 1024.0), 2) + " MiB"; }

void Note(const std::string& text) {
    std::fprintf(stderr, "bench: %s\n", text.c_str());
    std::fflush(stderr);
}

}  // namespace bench
