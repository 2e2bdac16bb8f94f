// What a user without elevation sets in HKCU\Environment, and Windows therefore puts into the
// environment of the elevated tool too, reaches none of the programs the tool starts: the
// creation's PowerShell and the removal's programs get the machine's environment.
#include "tests/e2e/E2eFixture.h"

#include <memory>

#include "framework/Handle.h"
#include "tests/support/TestSupport.h"

namespace e2e {
namespace {

// A value of HKCU\Environment set for the test, and what was there before put back.
class ScopedUserRegistryValue {
public:
    ScopedUserRegistryValue(const std::wstring& name, const std::wstring& value) : m_name(name) {
        if (::RegCreateKeyExW(HKEY_CURRENT_USER, L"Environment", 0, nullptr, 0, KEY_QUERY_VALUE | KEY_SET_VALUE,
                              nullptr, &m_key, nullptr) != ERROR_SUCCESS) {
            m_key = nullptr;
            return;
        }
        DWORD type = 0;
        DWORD size = 0;
        if (::RegQueryValueExW(m_key, name.c_str(), nullptr, &type, nullptr, &size) == ERROR_SUCCESS) {
            m_old.resize(size);
            m_hadType = type;
            ::RegQueryValueExW(m_key, name.c_str(), nullptr, &type, m_old.data(), &size);
        }
        const DWORD bytes = static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t));
        m_ok = ::RegSetValueExW(m_key, name.c_str(), 0, REG_EXPAND_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                                bytes) == ERROR_SUCCESS;
    }
    ~ScopedUserRegistryValue() {
        if (!m_key) return;
        if (m_hadType) {
            ::RegSetValueExW(m_key, m_name.c_str(), 0, m_hadType, m_old.data(), static_cast<DWORD>(m_old.size()));
        } else {
            ::RegDeleteValueW(m_key, m_name.c_str());
        }
        ::RegCloseKey(m_key);
    }
    ScopedUserRegistryValue(const ScopedUserRegistryValue&) = delete;
    ScopedUserRegistryValue& operator=(const ScopedUserRegistryValue&) = delete;
    bool Ok() const { return m_ok; }

private:
    std::wstring m_name;
    HKEY m_key = nullptr;
    std::vector<BYTE> m_old;
    DWORD m_hadType = 0;
    bool m_ok = false;
};

// Entries the removal is given on purpose: the paths it works on.
std::vector<std::wstring> WithoutRemovalPaths(const std::vector<std::wstring>& entries) {
    std::vector<std::wstring> kept;
    for (const std::wstring& e : entries) {
        if (e.compare(0, 13, L"WENDRICK_TOOL") != 0 && e.compare(0, 13, L"WENDRICK_PING") != 0) kept.push_back(e);
    }
    return kept;
}

class UserEnvironmentTest : public ToolTest {
protected:
    void SetUp() override {
        ToolTest::SetUp();
        if (HasFatalFailure()) return;
        m_user = WorkFile(L"user profile");
        ASSERT_TRUE(::CreateDirectoryW(m_user.c_str(), nullptr));
        for (const wchar_t* sub : {L"bin", L"Modules", L"Temp", L"Windows"}) {
            ::CreateDirectoryW((m_user + L"\\" + sub).c_str(), nullptr);
        }
        for (const auto& var : testsupport::UserSteeringValues(m_user)) {
            // As the user sets it (this program's prefix is its own) ...
            m_registry.push_back(std::make_unique<ScopedUserRegistryValue>(var.first, var.second));
            ASSERT_TRUE(m_registry.back()->Ok()) << U8(var.first);
            // ... and as Windows hands it to the tool the user starts: the user's Path after the machine's.
            const bool path = var.first == L"Path";
            AddEnvironment(var.first, path ? testsupport::EnvValue(L"PATH") + L";" + var.second : var.second);
        }
    }
    void TearDown() override {
        ToolTest::TearDown();
        m_registry.clear();
    }

    void ExpectMachineEnvironment(const std::vector<std::wstring>& entries, const char* who) {
        for (const std::string& problem : testsupport::ChildEnvironmentProblems(entries, m_user)) {
            ADD_FAILURE() << who << ": " << problem;
        }
    }

    std::wstring m_user;
    std::vector<std::unique_ptr<ScopedUserRegistryValue>> m_registry;
};

TEST_F(UserEnvironmentTest, NeitherTheCreationNorTheRemovalGetsTheUsersVariables) {
    RecordPing();
    ASSERT_TRUE(StartTool());
    HWND main = WaitMainWindow();
    ASSERT_TRUE(main != nullptr);
    EXPECT_EQ(U8(CreateAndConfirm(L"Wendrick", L"12345678")), U8(L"创建热点成功"));
    ASSERT_EQ(PowerShellCalls().size(), 1u);
    ExpectMachineEnvironment(PowerShellEnvironment(1), "the creation's PowerShell");

    // Held, the exe survives the removal's first try, so its pause before the next one runs.
    fw::UniqueFile exe(::CreateFileW(Folder().Exe().c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                     0, nullptr));
    ASSERT_TRUE(exe) << "the exe could not be held";
    ASSERT_NO_FATAL_FAILURE(CloseAsSolved(main));
    ASSERT_TRUE(WaitUntil([&] { return !PingEnvironment(1).empty(); }, kFolderGoneMs)) << "the removal's pause did not run";
    exe.Reset();
    ExpectMachineEnvironment(WithoutRemovalPaths(PingEnvironment(1)), "the removal's pause");
    EXPECT_TRUE(WaitUntil([&] { return !FolderExists(Folder().Path()); }, kFolderGoneMs)) << "the tool's folder stayed";
}

}  // namespace
}  // namespace e2e
