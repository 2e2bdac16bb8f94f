// Helpers for tests that work with real files, folders, environment and the fake PowerShell.
#pragma once
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "system/ChildEnvironment.h"
#include "system/FileCheck.h"
#include "tests/fakes/FakeSettings.h"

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

// Settings of the stand-in programs (tests/fakes/FakeSettings.h) for every process this one
// starts: written for this process, and for the processes named with AlsoFor. What this process
// had before comes back on destruction.
class FakeSettings {
public:
    FakeSettings();
    ~FakeSettings();
    FakeSettings(const FakeSettings&) = delete;
    FakeSettings& operator=(const FakeSettings&) = delete;
    // An empty value removes the setting.
    void Set(const std::wstring& name, const std::wstring& value);
    // Also for pid, a process this one started and holds open: the children of a process that
    // has ended find them there (their chain of parents ends at it).
    void AlsoFor(DWORD pid);
    bool Ok() const { return m_ok; }

private:
    void Publish();
    fakesettings::Values m_values;
    fakesettings::Values m_before;
    bool m_hadBefore = false;
    std::vector<DWORD> m_also;
    bool m_ok = true;
};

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
    // The environment of the n-th run ("NAME=value" entries; none if there was no such run).
    std::vector<std::wstring> Environment(int n) const;
    static std::wstring Folder();                      // folder holding the built fakes

private:
    std::wstring m_dir;
    FakeSettings m_settings;
};

// The entries of an environment a stand-in recorded (environment-<n>.txt).
std::vector<std::wstring> ReadEnvironmentRecord(const std::wstring& file);
// The value of name among the entries (names compared without case); found tells whether it
// was there.
std::wstring ValueOf(const std::vector<std::wstring>& entries, const std::wstring& name, bool* found = nullptr);

// This process's environment with the overrides, as a block for CreateProcessW: what a test
// or harness gives the programs it starts.
std::vector<wchar_t> InheritedEnvironmentBlock(const EnvironmentOverrides& overrides);

// What a user can set in HKCU\Environment, without elevation, to steer the children of an
// elevated program: a .NET profiler, runtime settings, a module path, a Path folder, windir,
// ComSpec, TEMP and TMP, each naming a place under userFolder.
EnvironmentOverrides UserSteeringValues(const std::wstring& userFolder);

// UserSteeringValues in this process's environment, as Windows puts the user's variables there
// (the user's Path after the machine's); the earlier values come back on destruction.
class ScopedUserEnvironment {
public:
    explicit ScopedUserEnvironment(const std::wstring& userFolder);
    ScopedUserEnvironment(const ScopedUserEnvironment&) = delete;
    ScopedUserEnvironment& operator=(const ScopedUserEnvironment&) = delete;

private:
    std::vector<std::unique_ptr<ScopedEnv>> m_values;
};

// What is wrong with the environment a child of the tool got: a value that names userFolder, a
// system variable other than the system's own folder, or a variable that is neither the
// machine's, nor one of `overrides`, nor one the child or Wine adds itself. Empty when none.
std::vector<std::string> ChildEnvironmentProblems(const std::vector<std::wstring>& entries,
                                                  const std::wstring& userFolder,
                                                  const EnvironmentOverrides& overrides = {});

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
// The SHA-256 of the file's bytes (of no bytes when it cannot be read).
Sha256Digest FileSha256(const std::wstring& path);
void RemoveTree(const std::wstring& path);
std::string ToUtf8(const std::wstring& text);
std::wstring FromUtf8(const std::string& text);
// A symbolic link at `link` to `target` (which must exist). Wine's CreateSymbolicLinkW makes
// nothing, so there the link is a Unix one, made by the host's ln. False when none was made.
bool MakeSymlink(const std::wstring& target, const std::wstring& link, bool folder);
// Removes the link itself, never what it points to.
void RemoveSymlink(const std::wstring& link);
// Gives path (a file or folder) to another account, as a program run by another user would
// have made it. Wine derives an owner from the Unix file, so there the host's chown makes it
// another account's (root only); Windows takes one only with the restore privilege. False when
// path did not become another account's.
bool GiveToAnotherAccount(const std::wstring& path);
// The owner of path is neither this process's user nor SYSTEM nor the Administrators.
bool OwnedByAnotherAccount(const std::wstring& path);
// The system's folder for temporary files, in full and without a closing backslash.
std::wstring SystemTempFolder();

// Console output as a record shows it: broken after every `width` characters of a line, as a
// console of that width does; and joined again, without its line ends.
std::wstring Wrap(const std::wstring& text, size_t width);
std::wstring WithoutLineEnds(const std::wstring& text);

}  // namespace testsupport
