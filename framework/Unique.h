// fw::Unique: the one owner of a handle-like value (GDI object, DC, kernel handle, file search,
// module, local memory).
// A traits struct per kind says which value means "none" and how a value is given back:
//     struct Traits : fw::Uncounted {
//         using Type = HANDLE;
//         static Type Invalid();      // the value the API returns for "none"
//         static void Close(Type h);  // called once for every valid value owned
//     };
// A kind that derives from fw::Counted instead also keeps a count of its live owners
// (Track(+1) when a valid value is taken, Track(-1) when it is closed or released).
#pragma once
#include <windows.h>

namespace fw {

struct Uncounted {
    static constexpr bool kCounted = false;
    static void Track(long) {}
};

struct Counted {
    static constexpr bool kCounted = true;
};

template <class Traits>
class Unique {
public:
    using Type = typename Traits::Type;

    Unique() noexcept = default;
    explicit Unique(Type h) noexcept { Reset(h); }
    ~Unique() { Reset(); }
    Unique(const Unique&) = delete;
    Unique& operator=(const Unique&) = delete;
    Unique(Unique&& o) noexcept : m_h(o.m_h) { o.m_h = Traits::Invalid(); }
    Unique& operator=(Unique&& o) noexcept {
        if (this != &o) {
            Reset();
            m_h = o.m_h;
            o.m_h = Traits::Invalid();
        }
        return *this;
    }

    Type Get() const noexcept { return m_h; }
    // Null counts as "none" for every kind, also where the API's own "none" is another value.
    bool Valid() const noexcept { return IsValid(m_h); }
    explicit operator bool() const noexcept { return Valid(); }

    // Closes what is held and takes `h`. The thread's last error stays the caller's: it is
    // read right after Reset(Create...()) as the error of that call.
    void Reset(Type h = Traits::Invalid()) noexcept {
        if (IsValid(m_h)) {
            const DWORD error = ::GetLastError();
            Traits::Close(m_h);
            Traits::Track(-1);
            ::SetLastError(error);
        }
        m_h = h;
        if (IsValid(m_h)) Traits::Track(+1);
    }
    // Gives the value up without closing it.
    Type Release() noexcept {
        const Type h = m_h;
        if (IsValid(h)) Traits::Track(-1);
        m_h = Traits::Invalid();
        return h;
    }
    // For calls that write the value out; what was held is closed first.
    Type* Put() noexcept {
        static_assert(!Traits::kCounted, "a value written through Put would not be counted");
        Reset();
        return &m_h;
    }

private:
    static bool IsValid(Type h) noexcept { return h != Traits::Invalid() && h != nullptr; }

    Type m_h = Traits::Invalid();
};

}  // namespace fw
