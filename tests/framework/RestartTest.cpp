// The application's registration with the restart manager at start-up. The call is caught in
// this program's import table (and passed on), because Wine keeps no restart settings to
// read back; where the system keeps them, they are read back as well.
#include "framework/App.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

struct Registration {
    // A copy of the text, because the caller's pointer need not stay valid after the call.
    std::wstring commandLine;
    DWORD flags;
};
std::vector<Registration> g_registrations;
// Must be set before the patch is in place, since RecordRegistration calls it without a check.
decltype(&::RegisterApplicationRestart) g_realRegister = nullptr;

// Signature and calling convention must match the real function exactly, because callers reach
// this one through its import slot. A null command line is recorded as "(null)", so it cannot pass
// for the empty one the test expects.
HRESULT WINAPI RecordRegistration(PCWSTR commandLine, DWORD flags) {
    g_registrations.push_back({commandLine ? commandLine : L"(null)", flags});
    return g_realRegister(commandLine, flags);
}

// Points this program's imports of `real` at `replacement` for the scope.
class ImportPatch {
public:
    // The slots are looked up before the write, as the search compares their contents with `real`
    // and would find none afterwards. The destructor reuses the remembered slots.
    ImportPatch(void* real, void* replacement) : m_real(real) { m_slots = Slots(real); Write(replacement); }
    ~ImportPatch() { Write(m_real); }
    // A copy would put the real address back when it is destroyed, while the first patch is still
    // meant to be active.
    ImportPatch(const ImportPatch&) = delete;
    ImportPatch& operator=(const ImportPatch&) = delete;
    // False if no slot held the address. Then nothing was redirected and an empty record would
    // prove nothing.
    bool Active() const { return !m_slots.empty(); }

private:
    // Walks the headers of the running executable in memory: DOS header, NT headers, import
    // directory. The offsets stored there are relative to the load address, hence the additions to
    // base.
    static std::vector<void**> Slots(void* real) {
        std::vector<void**> slots;
        auto* base = reinterpret_cast<BYTE*>(::GetModuleHandleW(nullptr));
        auto* dos = reinterpret_cast<IMAGE_DOS_HEADER*>(base);
        auto* nt = reinterpret_cast<IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
        const IMAGE_DATA_DIRECTORY& dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
        // Without this check a zero offset would make the DOS header be read as import
        // descriptors.
        if (!dir.VirtualAddress) return slots;
        for (auto* d = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + dir.VirtualAddress); d->Name; ++d) {
            // FirstThunk leads to the table the loader has filled with function addresses, so
            // functions are matched by address and not by name. A zero entry ends each table, as a
            // zero Name ends the descriptors.
            for (auto* t = reinterpret_cast<IMAGE_THUNK_DATA*>(base + d->FirstThunk); t->u1.Function; ++t) {
                auto** slot = reinterpret_cast<void**>(&t->u1.Function);
                if (*slot == real) slots.push_back(slot);
            }
        }
        return slots;
    }
    void Write(void* value) {
        for (void** slot : m_slots) {
            // Import slots may lie in a read-only page, so each write is wrapped in a change of
            // protection and its undoing. The last call passes old again because VirtualProtect
            // needs somewhere to store the previous value.
            DWORD old = 0;
            ::VirtualProtect(slot, sizeof(*slot), PAGE_READWRITE, &old);
            *slot = value;
            ::VirtualProtect(slot, sizeof(*slot), old, &old);
        }
    }

    void* m_real;
    std::vector<void**> m_slots;
};

struct RestartCase {
    const char* name;
    DWORD supportFlags;
    bool registers;
};
class RestartRegistration : public ::testing::TestWithParam<RestartCase> {};

TEST_P(RestartRegistration, InitInstanceRegistersOnlyWithTheRestartFlag) {
    const RestartCase& c = GetParam();
    g_realRegister = reinterpret_cast<decltype(g_realRegister)>(
        ::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "RegisterApplicationRestart"));
    ASSERT_TRUE(g_realRegister);
    // The list is global and keeps the entries of the previous parameter case, which would break
    // the count of one below.
    g_registrations.clear();
    struct TestApp : CWinApp {} app;
    app.m_dwRestartManagerSupportFlags = c.supportFlags;
    {
        ImportPatch patch(reinterpret_cast<void*>(g_realRegister), reinterpret_cast<void*>(&RecordRegistration));
        ASSERT_TRUE(patch.Active()) << "the program imports RegisterApplicationRestart";
        EXPECT_TRUE(app.InitInstance());
    }
    if (!c.registers) {
        EXPECT_TRUE(g_registrations.empty());
        return;
    }
    ASSERT_EQ(1u, g_registrations.size());
    EXPECT_EQ(L"", g_registrations[0].commandLine) << "the program takes no arguments";
    EXPECT_EQ(0u, g_registrations[0].flags) << "restart after a crash, a hang, an update and a reboot";
}

// What the system keeps after the registration, read back where it keeps it.
TEST(RestartSettings, ReadBackAsRegistered) {
    struct TestApp : CWinApp {} app;
    app.m_dwRestartManagerSupportFlags = 1;
    ASSERT_TRUE(app.InitInstance());
    // "?" here and 99 below are values the system should not return, so the checks cannot pass on
    // variables the call left untouched.
    wchar_t commandLine[RESTART_MAX_CMD_LINE] = L"?";
    DWORD size = RESTART_MAX_CMD_LINE, flags = 99;
    const HRESULT hr = ::GetApplicationRestartSettings(::GetCurrentProcess(), commandLine, &size, &flags);
    if (hr == E_NOTIMPL) GTEST_SKIP() << "this system keeps no restart settings to read back (Wine does not)";
    EXPECT_EQ(S_OK, hr);
    EXPECT_STREQ(L"", commandLine);
    EXPECT_EQ(0u, flags);
}

INSTANTIATE_TEST_SUITE_P(Flags, RestartRegistration,
                         ::testing::Values(RestartCase{"NoSupport", 0, false}, RestartCase{"RestartSupport", 1, true}),
                         [](const ::testing::TestParamInfo<RestartCase>& info) { return std::string(info.param.name); });

}  // namespace
