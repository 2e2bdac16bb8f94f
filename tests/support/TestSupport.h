// Helpers for tests that work with real files, folders, environment and the fake PowerShell.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

namespace testsupport {

// A fresh folder under the temporary folder, removed with everything in it on destruction.
class TempDir {
public:
    // name may hold any characters a folder name can hold.
    explicit TempDir(const std::wstring& name = L"t");
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::wstring& Path() const { return m_path; }
    std::wstring operator/(const std::wstring& child) const { return m_path + L"\\" + child; }

private:
    std::wstring m_path;
};

// Sets an environment variable of this process and restores the earlier value.
class ScopedEnv {
public:
    ScopedEnv(const std::wstring& name, const std::wstring& value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::wstring m_name;
    std::wstring m_old;
    bool m_had = false;
};

// Sets the calling thread's locale to one whose ANSI code page is codePage (936 or 1252), so
// that CP_THREAD_ACP names it, and puts the earlier locale back.
class ScopedThreadCodePage {
public:
    explicit ScopedThreadCodePage(UINT codePage);
    ~ScopedThreadCodePage();
    ScopedThreadCodePage(const ScopedThreadCodePage&) = delete;
    ScopedThreadCodePage& operator=(const ScopedThreadCodePage&) = delete;

private:
    LCID m_old;
};

// The code page CP_THREAD_ACP stands for on the calling thread.
UINT ThreadCodePage();

// Tells the fake PowerShell, which stands at the system's PowerShell path in the test prefix,
// where to record and what to print.
class FakePowerShell {
public:
    explicit FakePowerShell(const std::wstring& recordDir);
    void SetOutput(const std::string& bytes);
    void SetPieces(const std::wstring& sizes, int pauseMs);
    // It waits this long before it reads the script, as a slow PowerShell start would.
    void SetWait(int ms);
    std::vector<std::wstring> Calls() const;           // lines of calls.txt
    std::string ScriptCopy(int n) const;               // bytes of script-n.ps1 ("" if none)
    static std::wstring Folder();                      // folder holding the built fakes

private:
    std::wstring m_dir;
    ScopedEnv m_recordDir;
    ScopedEnv m_output;
    ScopedEnv m_pieces;
    ScopedEnv m_pause;
    ScopedEnv m_wait;
};

// Canned outputs for the fake PowerShell: the hotspot started; an error and no status; a
// success line before the status line.
extern const char kOutputSuccess[];
extern const char kOutputNoStatus[];
extern const char kOutputSuccessBeforeStatus[];

// Copies of the marker program named cmd.exe, powershell.exe, timeout.exe, WMIC.exe and
// ping.exe, planted in
// folders where a lookup by bare name would find them; removed again on destruction.
// Sets the process's current folder and puts the earlier one back.
class ScopedCurrentFolder {
public:
    explicit ScopedCurrentFolder(const std::wstring& folder);
    ~ScopedCurrentFolder();
    ScopedCurrentFolder(const ScopedCurrentFolder&) = delete;
    ScopedCurrentFolder& operator=(const ScopedCurrentFolder&) = delete;

private:
    std::wstring m_old;
};

class PlantedMarkers {
public:
    explicit PlantedMarkers(const std::vector<std::wstring>& folders);
    ~PlantedMarkers();
    PlantedMarkers(const PlantedMarkers&) = delete;
    PlantedMarkers& operator=(const PlantedMarkers&) = delete;
    bool Ok() const { return m_ok; }
    // The planted programs that ran, each with the command lines it got.
    std::vector<std::wstring> Ran() const;

private:
    std::vector<std::wstring> m_files;
    bool m_ok = true;
};

std::wstring EnvValue(const std::wstring& name);
std::string ReadBytes(const std::wstring& path);
bool WriteBytes(const std::wstring& path, const std::string& bytes);
bool Exists(const std::wstring& path);
void RemoveTree(const std::wstring& path);
std::string ToUtf8(const std::wstring& text);
std::wstring FromUtf8(const std::string& text);
std::wstring FullPath(const std::wstring& path);
// A symbolic link at `link` to `target` (which must exist). Wine's CreateSymbolicLinkW makes
// nothing, so there the link is a Unix one, made by the host's ln. False when none was made.
bool MakeSymlink(const std::wstring& target, const std::wstring& link, bool folder);
// Removes the link itself, never what it points to.
void RemoveSymlink(const std::wstring& link);
// The system's folder for temporary files, in full and without a closing backslash.
std::wstring SystemTempFolder();

// Console output as a record shows it: broken after every `width` characters of a line, as a
// console of that width does; and joined again, without its line ends.
std::wstring Wrap(const std::wstring& text, size_t width);
std::wstring WithoutLineEnds(const std::wstring& text);

}  // namespace testsupport
