// The one owner template and the kinds built on it: each value is closed exactly once, moves
// hand it over, Release gives it up, and the "none" value of each API is never closed.
#include "framework/Gdi.h"
#include "framework/Handle.h"
#include "framework/Unique.h"
#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace {

// A kind whose values are plain numbers in a pointer: it records every close and its count.
struct FakeTraits : fw::Counted {
    using Type = void*;
    // Closes are kept in the order they happen, so a test can check their order and number as well
    // as their values.
    static std::vector<void*> closed;
    static long live;
    // A close that sets the thread's last error, as a failing close of the system does.
    static DWORD closeError;
    // This is -1 and not null, so the tests can tell the kind's own "none" from a null pointer and
    // check that an owner treats both as empty.
    static Type Invalid() { return reinterpret_cast<void*>(-1); }
    static void Close(Type h) {
        closed.push_back(h);
        // With 0 the close leaves the thread's last error as it was, which is what tests not
        // concerned with errors need.
        if (closeError) ::SetLastError(closeError);
    }
    static void Track(long delta) { live += delta; }
};
std::vector<void*> FakeTraits::closed;
long FakeTraits::live = 0;
DWORD FakeTraits::closeError = 0;
using FakeOwner = fw::Unique<FakeTraits>;

void* Value(int n) { return reinterpret_cast<void*>(static_cast<INT_PTR>(n)); }

class UniqueOwner : public ::testing::Test {
protected:
    // The records are static and outlive each test, so they are cleared first. Otherwise closes
    // and a closeError set by an earlier test would show up in the next one.
    void SetUp() override {
        FakeTraits::closed.clear();
        FakeTraits::live = 0;
        FakeTraits::closeError = 0;
    }
    std::vector<void*> Closed() const { return FakeTraits::closed; }
};

TEST_F(UniqueOwner, MovesHandTheValueOverAndCloseTheTargetsOldOneOnce) {
    {
        FakeOwner a(Value(1));
        FakeOwner b(std::move(a));
        EXPECT_FALSE(a);
        EXPECT_EQ(Value(1), b.Get());
        FakeOwner c(Value(2));
        // c must close its own value 2 before or while it takes 1 from b. The live count drops
        // from 2 to 1 and stays there through the self-move below.
        c = std::move(b);
        EXPECT_EQ(std::vector<void*>{Value(2)}, Closed()) << "the value c held before";
        EXPECT_EQ(Value(1), c.Get());
        c = std::move(c);
        EXPECT_EQ(Value(1), c.Get()) << "a move onto itself keeps the value";
        EXPECT_EQ(1, FakeTraits::live);
    }
    // Only c still owns something at the end of the scope. a and b were emptied by the moves, so
    // their destructors add no entry and 1 appears once, after 2.
    EXPECT_EQ((std::vector<void*>{Value(2), Value(1)}), Closed());
    EXPECT_EQ(0, FakeTraits::live);
}

TEST_F(UniqueOwner, ReleaseGivesTheValueUpWithoutClosingIt) {
    FakeOwner a(Value(3));
    EXPECT_EQ(Value(3), a.Release());
    EXPECT_FALSE(a);
    // A Reset after Release has nothing left to close. An owner that kept a copy of the pointer
    // would record Value(3) here.
    a.Reset();
    EXPECT_TRUE(Closed().empty());
    EXPECT_EQ(0, FakeTraits::live);
}

TEST_F(UniqueOwner, NeitherTheKindsNoneNorNullIsEverClosedOrCounted) {
    {
        FakeOwner none;
        FakeOwner null(nullptr);
        FakeOwner invalid(FakeTraits::Invalid());
        EXPECT_FALSE(none);
        EXPECT_FALSE(null);
        EXPECT_FALSE(invalid);
        EXPECT_EQ(FakeTraits::Invalid(), none.Get());
        EXPECT_EQ(0, FakeTraits::live);
        invalid.Reset(Value(4));
        // Going from "none" to 4 closes nothing, and going from 4 to null closes 4. The owner then
        // leaves the scope holding null, so 4 stays the only entry.
        invalid.Reset(nullptr);
    }
    EXPECT_EQ(std::vector<void*>{Value(4)}, Closed());
}

// Callers read the error of the call whose result they just took over (Reset(Create...()) then
// GetLastError): closing what the owner held before must not overwrite it.
struct ErrorCase {
    const char* name;
    void (*run)(FakeOwner& owner);
};

// googletest finds this by argument-dependent lookup and prints the case's name instead of the raw
// bytes of the struct.
void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }

class LastErrorAcrossAClose : public UniqueOwner, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(LastErrorAcrossAClose, IsTheCallersStill) {
    // From here on a close sets ERROR_INVALID_HANDLE. The caller's error is set after the owner is
    // built and before the case runs, so only the close of Value(5) could replace it.
    FakeTraits::closeError = ERROR_INVALID_HANDLE;
    FakeOwner owner(Value(5));
    ::SetLastError(ERROR_ALREADY_EXISTS);
    GetParam().run(owner);
    EXPECT_EQ(static_cast<DWORD>(ERROR_ALREADY_EXISTS), ::GetLastError());
    // The new values 6 and 7 are missing here because owner still holds them and closes them only
    // when the test body ends.
    EXPECT_EQ(std::vector<void*>{Value(5)}, Closed()) << "the old value was closed";
}

INSTANTIATE_TEST_SUITE_P(
    Closes, LastErrorAcrossAClose,
    ::testing::Values(ErrorCase{"ResetToANewValue", [](FakeOwner& o) { o.Reset(Value(6)); }},
                      ErrorCase{"ResetToNone", [](FakeOwner& o) { o.Reset(); }},
                      ErrorCase{"MoveAssignment", [](FakeOwner& o) { o = FakeOwner(Value(7)); }},
                      ErrorCase{"Destruction", [](FakeOwner& o) {
                                    // gone takes 5 from the caller's owner and closes it when the
                                    // lambda returns, so a destructor does the close while the
                                    // test can still read the error afterwards.
                                    FakeOwner gone(std::move(o));
                                }}),
    [](const ::testing::TestParamInfo<ErrorCase>& info) { return std::string(info.param.name); });

// A closed handle makes the query fail. The system may reuse a handle value, so ask before
// creating anything new that could receive the same one.
bool HandleOpen(HANDLE h) {
    DWORD flags = 0;
    return ::GetHandleInformation(h, &flags) != FALSE;
}

TEST(KernelHandles, ResetAndPutCloseTheHandleHeld) {
    HANDLE raw = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    ASSERT_TRUE(raw);
    fw::UniqueHandle event(raw);
    fw::UniqueHandle moved(std::move(event));
    EXPECT_TRUE(HandleOpen(raw));
    // Put closes the held event before it returns the address to fill. The check on raw comes
    // before the next CreateEventW, which might return the same value.
    HANDLE* out = moved.Put();
    EXPECT_FALSE(HandleOpen(raw));
    *out = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    EXPECT_TRUE(moved);
    HANDLE second = moved.Get();
    moved.Reset();
    EXPECT_FALSE(HandleOpen(second));
}

TEST(KernelHandles, AFileThatDidNotOpenIsNoHandle) {
    fw::UniqueFile file(::CreateFileW(L"C:\\no\\such\\folder\\file.txt", GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
    // CreateFileW reports failure with INVALID_HANDLE_VALUE, not null, so a file owner needs that
    // as its "none" value.
    EXPECT_EQ(INVALID_HANDLE_VALUE, file.Get());
    EXPECT_FALSE(file);
    EXPECT_FALSE(fw::UniqueFile());
    EXPECT_EQ(INVALID_HANDLE_VALUE, fw::UniqueFile().Get());
}

TEST(Modules, ResetFreesTheLibraryAndAMoveKeepsItLoaded) {
    const wchar_t kLibrary[] = L"mpr.dll";  // nothing in this program loads it otherwise
    // Libraries are reference counted. If another reference existed, freeing this one would not
    // unload the library and the last check would fail.
    ASSERT_EQ(nullptr, ::GetModuleHandleW(kLibrary));
    fw::UniqueModule module(::LoadLibraryW(kLibrary));
    ASSERT_TRUE(module);
    fw::UniqueModule moved(std::move(module));
    EXPECT_NE(nullptr, ::GetModuleHandleW(kLibrary));
    moved.Reset();
    EXPECT_EQ(nullptr, ::GetModuleHandleW(kLibrary));
}

TEST(GdiOwners, CountReturnsToZeroOnEveryPath) {
    // Other owners may already be alive in the process, so the test compares with this starting
    // count instead of with zero.
    const long before = fw::LiveGdiOwners();
    {
        fw::WindowDC screen(nullptr);
        fw::MemoryDC mem(screen.Get());
        fw::MemoryDC movedDC(std::move(mem));
        EXPECT_FALSE(mem);
        fw::Bitmap bmp(::CreateCompatibleBitmap(screen.Get(), 10, 10));
        // sel is declared after the bitmap and the DC, so it is destroyed before them and both
        // handles are still valid when its scope ends.
        fw::SelectScope sel(movedDC.Get(), bmp.Get());
        fw::Brush a(::CreateSolidBrush(RGB(1, 2, 3)));
        fw::Brush b(std::move(a));
        // The four are screen, movedDC, bmp and b. The emptied mem and a no longer count, and sel
        // adds nothing.
        EXPECT_EQ(before + 4, fw::LiveGdiOwners());
        fw::Pen released(::CreatePen(PS_SOLID, 1, RGB(0, 0, 0)));
        HPEN pen = released.Release();
        EXPECT_EQ(before + 4, fw::LiveGdiOwners()) << "a released object is no longer counted";
        EXPECT_NE(0u, ::GetObjectType(pen)) << "and still exists";
        ::DeleteObject(pen);
    }
    EXPECT_EQ(before, fw::LiveGdiOwners());
}

TEST(GdiOwners, ResetDeletesTheObjectHeld) {
    HBRUSH raw = ::CreateSolidBrush(RGB(4, 5, 6));
    fw::Brush brush(raw);
    // The new brush is created before Reset deletes the old one, so the two handles differ and raw
    // cannot be mistaken for the new brush below.
    brush.Reset(::CreateSolidBrush(RGB(7, 8, 9)));
    EXPECT_EQ(0u, ::GetObjectType(raw));
    EXPECT_NE(0u, ::GetObjectType(brush.Get()));
}

}  // namespace
