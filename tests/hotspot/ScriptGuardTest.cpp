// The written script while PowerShell reads it, and the leftovers of a killed run.
#include "hotspot/HotspotScript.h"

#include <gtest/gtest.h>
#include <aclapi.h>
#include <sddl.h>

#include <functional>

#include "framework/Handle.h"
#include "tests/hotspot/ScriptExpectations.h"
#include "tests/support/TestSupport.h"

using namespace testsupport;

namespace {

class ScriptGuardTest : public ::testing::Test {
protected:
    std::wstring Path() const { return m_dir / L"WifiHotspot.ps1"; }
    std::wstring Draft() const { return m_dir / L"WifiHotspot.ps1.new"; }
    TempDir m_dir{L"guard"};
    CHotspotScript m_script;
};

// What another process of the user may try on the script while PowerShell has yet to read it.
struct Act {
    const char* name;
    std::function<bool(const std::wstring& path, const std::wstring& elsewhere)> attempt;  // true: it worked
};

bool OpenFor(const std::wstring& path, DWORD access, DWORD disposition) {
    fw::UniqueFile f(::CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                   nullptr, disposition, 0, nullptr));
    if (!f) return false;
    if (!(access & (FILE_APPEND_DATA | GENERIC_WRITE))) return true;
    DWORD written = 0;
    return ::WriteFile(f.Get(), "Start-Process calc\r\n", 20, &written, nullptr) != FALSE;
}

const Act kActs[] = {
    {"Append", [](const std::wstring& p, const std::wstring&) { return OpenFor(p, FILE_APPEND_DATA, OPEN_EXISTING); }},
    {"Rewrite", [](const std::wstring& p, const std::wstring&) { return OpenFor(p, GENERIC_WRITE, CREATE_ALWAYS); }},
    {"Truncate", [](const std::wstring& p, const std::wstring&) { return OpenFor(p, GENERIC_WRITE, TRUNCATE_EXISTING); }},
    {"Delete", [](const std::wstring& p, const std::wstring&) { return ::DeleteFileW(p.c_str()) != FALSE; }},
    {"RenameAway", [](const std::wstring& p, const std::wstring& e) { return ::MoveFileW(p.c_str(), e.c_str()) != FALSE; }},
    {"ReplaceByAnother", [](const std::wstring& p, const std::wstring& e) {
         return WriteBytes(e, "Start-Process calc\r\n") &&
                ::MoveFileExW(e.c_str(), p.c_str(), MOVEFILE_REPLACE_EXISTING) != FALSE;
     }},
    {"OpenForDelete", [](const std::wstring& p, const std::wstring&) { return OpenFor(p, DELETE, OPEN_EXISTING); }},
};

TEST_F(ScriptGuardTest, HeldScriptRefusesEveryChangeButPowerShellsOwnOpen) {
    CScriptGuard guard;
    ASSERT_TRUE(m_script.WriteScriptFile(Path(), L"MyNet", L"12345678", &guard));
    ASSERT_TRUE(guard.Held());
    const std::string expected = scripttest::File("MyNet", "12345678");
    for (const Act& act : kActs) {
        for (const std::wstring& name : {Path(), Draft()}) {
            EXPECT_FALSE(act.attempt(name, m_dir / L"elsewhere.ps1")) << act.name << " " << ToUtf8(name);
            ::DeleteFileW((m_dir / L"elsewhere.ps1").c_str());
        }
    }
    // PowerShell opens its script for reading, sharing reading only.
    fw::UniqueFile reader(::CreateFileW(Path().c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(reader) << ::GetLastError();
    reader.Reset();
    EXPECT_EQ(ReadBytes(Path()), expected);

    EXPECT_TRUE(guard.Remove());
    EXPECT_FALSE(Exists(Path()));
    EXPECT_FALSE(Exists(Draft()));
    WIN32_FIND_DATAW data;
    HANDLE find = ::FindFirstFileW((m_dir / L"*.*").c_str(), &data);
    size_t entries = 0;
    if (find != INVALID_HANDLE_VALUE) {
        do entries += data.cFileName[0] != L'.';
        while (::FindNextFileW(find, &data));
        ::FindClose(find);
    }
    EXPECT_EQ(entries, 0u) << "a copy of the script is left";
}

TEST_F(ScriptGuardTest, GoingOutOfScopeRemovesTheScript) {
    {
        CScriptGuard guard;
        ASSERT_TRUE(m_script.WriteScriptFile(Path(), L"MyNet", L"12345678", &guard));
        EXPECT_TRUE(Exists(Path()));
    }
    EXPECT_FALSE(Exists(Path()));
    EXPECT_FALSE(Exists(Draft()));
}

// A name taken again after the removal is someone else's file, not ours to delete.
TEST_F(ScriptGuardTest, RemovalLeavesAFileThatTookTheNameAfterwards) {
    CScriptGuard guard;
    ASSERT_TRUE(m_script.WriteScriptFile(Path(), L"MyNet", L"12345678", &guard));
    ASSERT_TRUE(guard.Remove());
    ASSERT_TRUE(WriteBytes(Path(), "other"));
    EXPECT_TRUE(guard.Remove());
    EXPECT_EQ(ReadBytes(Path()), "other");
}

// The access list of a file as read back from the file system, in SDDL.
std::wstring AccessListOf(const std::wstring& path) {
    PSECURITY_DESCRIPTOR sd = nullptr;
    PACL dacl = nullptr;
    if (::GetNamedSecurityInfoW(path.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, &dacl,
                                nullptr, &sd) != ERROR_SUCCESS) {
        return L"(unreadable)";
    }
    LPWSTR sddl = nullptr;
    std::wstring text;
    if (::ConvertSecurityDescriptorToStringSecurityDescriptorW(sd, SDDL_REVISION_1, DACL_SECURITY_INFORMATION, &sddl,
                                                               nullptr)) {
        text = sddl;
        ::LocalFree(sddl);
    }
    ::LocalFree(sd);
    return text;
}

// Whether this file system keeps an access list given at creation (Wine keeps one only where
// it can store extended attributes; elsewhere it makes one up from the host's mode bits).
bool KeepsAccessLists(const std::wstring& folder) {
    const wchar_t list[] = L"D:P(A;;FA;;;SY)(A;;FR;;;WD)";
    PSECURITY_DESCRIPTOR sd = nullptr;
    if (!::ConvertStringSecurityDescriptorToSecurityDescriptorW(list, SDDL_REVISION_1, &sd, nullptr)) return false;
    SECURITY_ATTRIBUTES sa = {sizeof(sa), sd, FALSE};
    const std::wstring probe = folder + L"\\acl-probe";
    fw::UniqueFile f(::CreateFileW(probe.c_str(), GENERIC_WRITE, 0, &sa, CREATE_NEW, 0, nullptr));
    ::LocalFree(sd);
    f.Reset();
    const bool kept = AccessListOf(probe) == list;
    ::DeleteFileW(probe.c_str());
    return kept;
}

TEST_F(ScriptGuardTest, ScriptCarriesAnAccessListOfSystemAndAdministratorsOnly) {
    if (!KeepsAccessLists(m_dir.Path())) GTEST_SKIP() << "this file system keeps no access lists under Wine";
    CScriptGuard guard;
    ASSERT_TRUE(m_script.WriteScriptFile(Path(), L"MyNet", L"12345678", &guard));
    EXPECT_EQ(AccessListOf(Path()), L"D:P(A;;FA;;;SY)(A;;FA;;;BA)");
}

// ---- Leftovers of a killed run -----------------------------------------------------------

// What lies at the script's name, and what it must leave as it was.
struct LeftoverCase {
    const char* name;
    // Makes the leftover at `path`; `target` is a protected file elsewhere (read-only).
    std::function<bool(const std::wstring& path, const std::wstring& target)> make;
    LeftoverResult expected;
    // The leftover is a symbolic link, which must go before its target.
    bool isLink = false;
};

const LeftoverCase kLeftovers[] = {
    {"PlainFile", [](const std::wstring& p, const std::wstring&) { return WriteBytes(p, "'old secret'"); },
     LeftoverResult::kRemoved},
    {"ReadOnlyFile",
     [](const std::wstring& p, const std::wstring&) {
         return WriteBytes(p, "'old secret'") && ::SetFileAttributesW(p.c_str(), FILE_ATTRIBUTE_READONLY);
     },
     LeftoverResult::kRemoved},
    {"SymbolicLinkToAFile", [](const std::wstring& p, const std::wstring& t) { return MakeSymlink(t, p, false); },
     LeftoverResult::kLeftAlone, true},
    {"SymbolicLinkToAFolder",
     [](const std::wstring& p, const std::wstring& t) {
         const std::wstring folder = t + L".dir";
         return ::CreateDirectoryW(folder.c_str(), nullptr) && MakeSymlink(folder, p, true);
     },
     LeftoverResult::kLeftAlone, true},
    {"HardLink", [](const std::wstring& p, const std::wstring& t) { return ::CreateHardLinkW(p.c_str(), t.c_str(), nullptr) != FALSE; },
     LeftoverResult::kLeftAlone},
    {"Folder", [](const std::wstring& p, const std::wstring&) { return ::CreateDirectoryW(p.c_str(), nullptr) != FALSE; },
     LeftoverResult::kLeftAlone},
};

class LeftoverKindTest : public ::testing::TestWithParam<LeftoverCase> {
protected:
    void SetUp() override {
        ASSERT_TRUE(::CreateDirectoryW(Tool().c_str(), nullptr));
        ASSERT_TRUE(WriteBytes(Target(), "protected"));
        ASSERT_TRUE(::SetFileAttributesW(Target().c_str(), FILE_ATTRIBUTE_READONLY));
        ASSERT_TRUE(GetParam().make(Path(), Target())) << "fixture";
    }
    void TearDown() override {
        // A link must go before its target, or nothing can remove it any more.
        if (GetParam().isLink) RemoveSymlink(Path());
        ::SetFileAttributesW(Target().c_str(), FILE_ATTRIBUTE_NORMAL);
        ::SetFileAttributesW(Path().c_str(), FILE_ATTRIBUTE_NORMAL);
    }
    std::wstring Tool() const { return m_dir / L"tool"; }
    std::wstring Path() const { return Tool() + L"\\WifiHotspot.ps1"; }
    std::wstring Target() const { return m_dir / L"protected.txt"; }
    void ExpectTargetUntouched() {
        EXPECT_EQ(ReadBytes(Target()), "protected");
        EXPECT_EQ(::GetFileAttributesW(Target().c_str()) & FILE_ATTRIBUTE_READONLY,
                  static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
    }
    TempDir m_dir{L"leftover"};
};

TEST_P(LeftoverKindTest, OnlyAPlainFileIsDeleted) {
    EXPECT_EQ(CHotspotScript::RemoveLeftovers(Path()), GetParam().expected);
    EXPECT_EQ(Exists(Path()), GetParam().expected == LeftoverResult::kLeftAlone);
    ExpectTargetUntouched();
}

TEST_P(LeftoverKindTest, WriterNeitherFollowsNorReplacesIt) {
    CHotspotScript script;
    CScriptGuard guard;
    const bool written = script.WriteScriptFile(Path(), L"MyNet", L"12345678", &guard) != FALSE;
    EXPECT_EQ(written, GetParam().expected == LeftoverResult::kRemoved);
    guard.Remove();
    ExpectTargetUntouched();
}

// The target held open by someone: nothing of it changes, not even its attributes.
TEST_P(LeftoverKindTest, TargetHeldOpenKeepsItsAttributes) {
    fw::UniqueFile holder(::CreateFileW(Target().c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(holder);
    CHotspotScript::RemoveLeftovers(Path());
    holder.Reset();
    ExpectTargetUntouched();
}

INSTANTIATE_TEST_SUITE_P(Kinds, LeftoverKindTest, ::testing::ValuesIn(kLeftovers),
                         [](const ::testing::TestParamInfo<LeftoverCase>& info) { return std::string(info.param.name); });

// A run killed while PowerShell worked leaves the script and its draft: two names of one file.
TEST_F(ScriptGuardTest, ScriptAndItsDraftLeftByAKilledRunAreBothDeleted) {
    ASSERT_TRUE(WriteBytes(Draft(), "'old secret'"));
    ASSERT_TRUE(::CreateHardLinkW(Path().c_str(), Draft().c_str(), nullptr));
    EXPECT_EQ(CHotspotScript::RemoveLeftovers(Path()), LeftoverResult::kRemoved);
    EXPECT_FALSE(Exists(Path()));
    EXPECT_FALSE(Exists(Draft()));
}

}  // namespace
