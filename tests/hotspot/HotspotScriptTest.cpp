/*
 * Checks the PowerShell script that CHotspotScript builds, writes and removes. Fixed cases compare
 * the written file byte for byte with scripttest::File, while difficult values are read back
 * through ReadBack and pstest::ParseVerbatim and compared with what went in. File tests cover
 * leftovers, locked files, missing folders and refused texts, each in the fixture's own temporary
 * folder. The last test scans the script text for commands and checks that each is known and comes
 * after the import it depends on.
 */
#include "hotspot/HotspotScript.h"

#include <gtest/gtest.h>

#include <random>
#include <regex>

#include "framework/Handle.h"
#include "tests/support/TestSupport.h"
#include "tests/hotspot/PsLiteral.h"
#include "tests/hotspot/ScriptExpectations.h"

using namespace testsupport;

namespace {

struct Literals {
    std::wstring ssid;
    std::wstring password;
    // Each literal is replaced by a fixed marker, so the rests of two scripts are equal exactly
    // when they differ in nothing but the two values.
    std::wstring rest;  // the script with both literals cut out
};

// Finds the two assignments and reads their literals back as PowerShell would.
bool ReadBack(const std::wstring& script, Literals* out) {
    // The leads include the line break before each assignment: CR LF before the name, a lone CR
    // before the password. The search takes the first match, so the same text inside a value,
    // which comes later, is not mistaken for the assignment.
    const std::wstring ssidLead = L"\r\n$configuration.Ssid = ";
    const std::wstring passLead = L"\r$configuration.Passphrase = ";
    size_t at = script.find(ssidLead);
    if (at == std::wstring::npos) return false;
    size_t ssidStart = at + ssidLead.size();
    size_t ssidEnd = 0;
    if (!pstest::ParseVerbatim(script, ssidStart, &out->ssid, &ssidEnd)) return false;
    // The password's assignment must begin right where the name's literal ends. If a quotation
    // mark in the name ended the literal early, the remaining text would stand here and the
    // comparison would fail.
    if (script.compare(ssidEnd, passLead.size(), passLead) != 0) return false;
    size_t passStart = ssidEnd + passLead.size();
    size_t passEnd = 0;
    if (!pstest::ParseVerbatim(script, passStart, &out->password, &passEnd)) return false;
    if (script.compare(passEnd, 2, L"\r\n") != 0) return false;
    // ssidStart is at the opening quotation mark and ssidEnd just past the closing one, so the
    // marks are cut too: `.Ssid = 'x'` becomes `.Ssid = <ssid>`.
    out->rest = script.substr(0, ssidStart) + L"<ssid>" + script.substr(ssidEnd, passStart - ssidEnd) + L"<pw>" +
                script.substr(passEnd);
    return true;
}

std::wstring FileText(const std::string& bytes) {
    // A missing byte order mark is recorded as a failure but does not stop the function. The text
    // needs at least three bytes, or substr throws.
    EXPECT_EQ(bytes.compare(0, 3, "\xEF\xBB\xBF"), 0);
    return FromUtf8(bytes.substr(3));
}

class HotspotScriptTest : public ::testing::Test {
protected:
    std::wstring Path() const { return m_dir / L"WifiHotspot.ps1"; }
    // googletest builds a new fixture for every test, so no test sees a script written by another.
    TempDir m_dir{L"script"};
    CHotspotScript m_script;
};

TEST_F(HotspotScriptTest, WritesTheExactBytes) {
    ASSERT_TRUE(m_script.WriteScriptFile(Path(), L"MyNet", L"12345678"));
    EXPECT_EQ(ReadBytes(Path()), scripttest::File("MyNet", "12345678"));
}

TEST_F(HotspotScriptTest, ChineseNameIsUtf8AfterTheBom) {
    ASSERT_TRUE(m_script.WriteScriptFile(Path(), L"\u4E2D\u6587\u70ED\u70B9", L"\u5BC6\u7801abcdefgh"));
    // The literal is split before "abcdefgh" because a hex escape takes every hex digit that
    // follows, and a to f would become part of \x81.
    EXPECT_EQ(ReadBytes(Path()), scripttest::File("\xE4\xB8\xAD\xE6\x96\x87\xE7\x83\xAD\xE7\x82\xB9",
                                                  "\xE5\xAF\x86\xE7\xA0\x81" "abcdefgh"));
}

TEST_F(HotspotScriptTest, EveryCreationStartsFromScratchWithItsBom) {
    ASSERT_TRUE(WriteBytes(Path(), "Write-Output 'left over from an earlier run'\r\n"));
    ASSERT_TRUE(m_script.WriteScriptFile(Path(), L"MyNet", L"12345678"));
    EXPECT_EQ(ReadBytes(Path()), scripttest::File("MyNet", "12345678"));
    // An empty file that already exists is a case of its own: a writer that added the byte order
    // mark only to files it created would leave it out here.
    ASSERT_TRUE(WriteBytes(Path(), ""));
    ASSERT_TRUE(m_script.WriteScriptFile(Path(), L"Other", L"abcdefgh"));
    EXPECT_EQ(ReadBytes(Path()), scripttest::File("Other", "abcdefgh"));
}

TEST_F(HotspotScriptTest, FileHeldByAnotherProgramIsNotWritten) {
    ASSERT_TRUE(WriteBytes(Path(), "held"));
    // The holder lets others read but not write, so opening the script for writing fails while it
    // is open.
    fw::UniqueFile holder(::CreateFileW(Path().c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(holder);
    EXPECT_FALSE(m_script.WriteScriptFile(Path(), L"MyNet", L"12345678"));
    holder.Reset();
    // Comparing the old content shows that the failed attempt did not truncate the file either.
    EXPECT_EQ(ReadBytes(Path()), "held");
}

TEST_F(HotspotScriptTest, MissingFolderFails) {
    EXPECT_FALSE(m_script.WriteScriptFile(m_dir / L"missing\\WifiHotspot.ps1", L"MyNet", L"12345678"));
}

TEST_F(HotspotScriptTest, FileIsClosedAfterWriting) {
    // PowerShell must be able to open it at once.
    ASSERT_TRUE(m_script.WriteScriptFile(Path(), L"MyNet", L"12345678"));
    // A share mode of 0 asks for sole access, so this open succeeds only if no other handle to the
    // file is left.
    fw::UniqueFile after(::CreateFileW(Path().c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    EXPECT_TRUE(after);
}

// A script left by a killed run, with attributes someone gave it, never blocks the next one.
class LeftoverScriptTest : public HotspotScriptTest, public ::testing::WithParamInterface<DWORD> {};

TEST_P(LeftoverScriptTest, IsReplacedByTheNewScript) {
    ASSERT_TRUE(WriteBytes(Path(), "$configuration.Passphrase = 'old secret'\r\n"));
    ASSERT_TRUE(::SetFileAttributesW(Path().c_str(), GetParam()));
    // Windows denies writing to a read-only file, and CREATE_ALWAYS fails on a hidden or system
    // file unless the same attributes are passed. A plain overwrite would therefore not be enough.
    ASSERT_TRUE(m_script.WriteScriptFile(Path(), L"MyNet", L"12345678"));
    EXPECT_EQ(ReadBytes(Path()), scripttest::File("MyNet", "12345678"));
}

TEST_P(LeftoverScriptTest, IsRemoved) {
    ASSERT_TRUE(WriteBytes(Path(), "$configuration.Passphrase = 'old secret'\r\n"));
    ASSERT_TRUE(::SetFileAttributesW(Path().c_str(), GetParam()));
    EXPECT_TRUE(CHotspotScript::RemoveScriptFile(Path()));
    EXPECT_FALSE(Exists(Path()));
}

INSTANTIATE_TEST_SUITE_P(Attributes, LeftoverScriptTest,
                         ::testing::Values(FILE_ATTRIBUTE_READONLY, FILE_ATTRIBUTE_HIDDEN, FILE_ATTRIBUTE_SYSTEM,
                                           FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM),
                         [](const ::testing::TestParamInfo<DWORD>& info) {
                             // The parameter has no name, so its number is used: 1, 2 and 4 for
                             // the single attributes and 7 for all three together.
                             return "Attributes" + std::to_string(info.param);
                         });

// Having no file to remove counts as success, since the wanted state is already there. A folder at
// the path is a failure and must survive it.
TEST_F(HotspotScriptTest, RemovingLeavesAFolderOfThatNameAndAcceptsNoFile) {
    EXPECT_TRUE(CHotspotScript::RemoveScriptFile(Path()));
    ASSERT_TRUE(::CreateDirectoryW(Path().c_str(), nullptr));
    EXPECT_FALSE(CHotspotScript::RemoveScriptFile(Path()));
    EXPECT_TRUE(Exists(Path()));
    ::RemoveDirectoryW(Path().c_str());
}

// A text that is not valid UTF-16 would reach the hotspot with U+FFFD in its place.
struct BrokenTextCase {
    const char* name;
    std::wstring ssid;
    std::wstring password;
};

void PrintTo(const BrokenTextCase& c, std::ostream* os) { *os << c.name; }

class BrokenTextTest : public HotspotScriptTest, public ::testing::WithParamInterface<BrokenTextCase> {};

TEST_P(BrokenTextTest, IsRefusedAndNoFileIsLeft) {
    EXPECT_FALSE(m_script.WriteScriptFile(Path(), GetParam().ssid, GetParam().password));
    // The folder held no script before the call, so this also fails if the writer creates the file
    // first and only then finds the text invalid.
    EXPECT_FALSE(Exists(Path()));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, BrokenTextTest,
    ::testing::Values(BrokenTextCase{"LoneHighInPassword", L"MyNet", std::wstring(L"1234\xD83D" L"5678")},
                      BrokenTextCase{"LoneLowInPassword", L"MyNet", std::wstring(L"1234\xDE00" L"5678")},
                      BrokenTextCase{"ReversedPairInPassword", L"MyNet", std::wstring(L"1234\xDE00\xD83D" L"5678")},
                      BrokenTextCase{"HighAtTheEndOfTheName", std::wstring(L"MyNet\xD83D"), L"12345678"}),
    [](const ::testing::TestParamInfo<BrokenTextCase>& info) { return std::string(info.param.name); });

// Two wchar_t that belong together. The random test adds them as one piece, so its texts never
// contain half a pair.
const wchar_t kEmoji[] = L"\xD83D\xDE00";  // U+1F600

// Mixes the five quotation marks that PowerShell treats as single ones, shell characters and all
// three kinds of line break. It ends with three apostrophes, which take six marks in the literal;
// with the closing one that makes seven in a row, and the reader must pair them correctly to stop
// at the last.
std::wstring Hostile() {
    return std::wstring(L"a'b\u2018c\u2019d\u201Ae\u201Bf\"g$h`i;j#k\r\nl\rm\nn\u4E2D") + kEmoji + L"''" + L"'";
}

struct ValueCase {
    const char* name;
    std::wstring ssid;
    std::wstring password;
};

class HotspotScriptValuesTest : public HotspotScriptTest, public ::testing::WithParamInterface<ValueCase> {};

TEST_P(HotspotScriptValuesTest, ValuesReachPowerShellUnchangedAndChangeNothingElse) {
    const ValueCase& c = GetParam();
    ASSERT_TRUE(m_script.WriteScriptFile(Path(), c.ssid, c.password));
    const std::string bytes = ReadBytes(Path());
    ASSERT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
    Literals got;
    ASSERT_TRUE(ReadBack(FileText(bytes), &got));
    EXPECT_EQ(got.ssid, c.ssid);
    EXPECT_EQ(got.password, c.password);
    Literals plain;
    // The reference comes from the independently written expectation, not from the generator.
    // Comparing the rests therefore also checks the fixed part of the script.
    ASSERT_TRUE(ReadBack(FileText(scripttest::File("x", "y")), &plain));
    EXPECT_EQ(got.rest, plain.rest);
}

// The long case starts with 10000 apostrophes, which need 20000 marks between the outer two. An
// empty value must come back as a literal with nothing in it.
INSTANTIATE_TEST_SUITE_P(
    Hostile, HotspotScriptValuesTest,
    ::testing::Values(ValueCase{"Apostrophes", L"it's", L"'''"},
                      ValueCase{"TypographicQuotes", L"\u2018a\u2019", L"\u201Ab\u201B"},
                      ValueCase{"ShellCharacters", L"\"$x`;#", L"$(Remove-Item C:\\ -Recurse); #"},
                      ValueCase{"LineBreaks", L"a\r\nb", L"c\rd\ne"},
                      ValueCase{"ChineseAndEmoji", std::wstring(L"\u4E2D\u6587") + kEmoji, std::wstring(kEmoji) + L"\u5BC6"},
                      ValueCase{"AllTogether", Hostile(), Hostile()},
                      ValueCase{"Empty", L"", L""},
                      ValueCase{"TenThousandChars", std::wstring(10000, L'\''), std::wstring(5000, L'x') + std::wstring(5000, L'\u2019')}),
    [](const ::testing::TestParamInfo<ValueCase>& info) { return std::string(info.param.name); });

TEST(HotspotScriptRandom, AnyMixOfTheAlphabetRoundTrips) {
    const std::vector<std::wstring> alphabet = {L"a", L"Z", L"0", L" ", L"'", L"\u2018", L"\u2019", L"\u201A",
                                                L"\u201B", L"\"", L"$", L"`", L";", L"#", L"\r", L"\n",
                                                L"\u4E2D", kEmoji, L"\\", L"{", L"}", L"@"};
    // A fixed seed repeats the same texts on every run, so the round number in a failure message
    // is enough to find the text again.
    std::mt19937 rng(20240305);
    std::uniform_int_distribution<size_t> pick(0, alphabet.size() - 1);
    // Counts pieces of the alphabet, not wchar_t: 40 pieces can be up to 80 units if all are the
    // emoji, and 0 gives an empty value.
    std::uniform_int_distribution<int> length(0, 40);
    for (int round = 0; round < 500; ++round) {
        std::wstring ssid;
        std::wstring password;
        for (int i = length(rng); i > 0; --i) ssid += alphabet[pick(rng)];
        for (int i = length(rng); i > 0; --i) password += alphabet[pick(rng)];
        Literals got;
        ASSERT_TRUE(ReadBack(CHotspotScript::BuildScriptText(ssid, password) + L"\r\n", &got)) << round;
        ASSERT_EQ(got.ssid, ssid) << round;
        ASSERT_EQ(got.password, password) << round;
    }
}

// Modules no longer load by themselves, so every command the script names must come from the
// core, which is always there, or from the module its first lines import by full path, and be
// used only after that import. A command added to the script from another module fails here.
TEST(HotspotScriptCommands, EveryCommandComesFromTheCoreOrTheModuleImportedFirst) {
    const std::wstring text = CHotspotScript::BuildScriptText(L"MyNet", L"12345678");
    const std::wstring off = L"$PSModuleAutoloadingPreference = 'None'\r\n";
    ASSERT_EQ(text.compare(0, off.size(), off), 0) << "autoloading is not off before anything runs";
    const std::wstring import =
        L"Microsoft.PowerShell.Core\\Import-Module -Name "
        L"\"$PSHOME\\Modules\\Microsoft.PowerShell.Utility\\Microsoft.PowerShell.Utility.psd1\" -ErrorAction Stop\r\n";
    ASSERT_EQ(text.compare(off.size(), import.size(), import), 0) << "the module is not imported from PowerShell's folder";
    // Offset just past the import line. Commands from the imported module may stand only at or
    // after it.
    const size_t imported = off.size() + import.size();

    struct Source {
        const wchar_t* command;
        bool core;  // else from the imported module
    };
    // Import-Module has to be a core command itself, as it runs before any module is there.
    static const Source kSources[] = {
        {L"Out-Null", true}, {L"Where-Object", true}, {L"?", true}, {L"Import-Module", true},
        {L"Add-Type", false}, {L"New-Object", false}, {L"Get-Member", false},
    };
    // A command word: Verb-Noun at the start of a statement, after a pipe or a module name, or
    // the alias ? after a pipe.
    const std::wregex word(L"(?:^|[\\s|(;{\\\\])([A-Za-z]+-[A-Za-z]+)\\b|\\| (\\?) ");
    int found = 0;
    for (std::wsregex_iterator it(text.begin(), text.end(), word), end; it != end; ++it) {
        // Group 1 holds a Verb-Noun command and group 2 the alias, and one match fills only one of
        // them. `Core\Import-Module` gives "Import-Module" in group 1, `| ? {` gives "?" in group
        // 2.
        const bool alias = (*it)[2].matched;
        const std::wstring command = alias ? (*it)[2].str() : (*it)[1].str();
        // The position of the group is used because the whole match also covers the separator in
        // front of the command.
        const size_t at = static_cast<size_t>(alias ? it->position(2) : it->position(1));
        const Source* source = nullptr;
        for (const Source& s : kSources) {
            // PowerShell ignores case in command names and the script writes `new-object` in lower
            // case, so the comparison must ignore it too.
            if (_wcsicmp(s.command, command.c_str()) == 0) source = &s;
        }
        ++found;
        // An unknown command fails wherever it stands, a module command only before the import.
        // Failures are added without stopping, so one run lists every offending command.
        if (!source) {
            ADD_FAILURE() << "the script uses " << ToUtf8(command) << ", from no module it imports";
        } else if (!source->core && at < imported) {
            ADD_FAILURE() << ToUtf8(command) << " is used before its module is imported";
        }
    }
    EXPECT_GT(found, 0) << "no command found: the pattern is broken";
}

}  // namespace
