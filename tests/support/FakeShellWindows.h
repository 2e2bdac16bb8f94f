// A stand-in for the desktop shell's list of windows, registered in this thread's apartment
// while the object lives: a CoCreateInstance of the shell windows from this thread (ours or a
// library's) gets it in place of the running shell's. It knows no desktop, or one that offers
// nothing further, so code going through it opens nothing.
#pragma once
#include <windows.h>

#include <memory>

namespace testsupport {

class FakeShellWindows {
public:
    enum class Desktop {
        kNone,              // the lookup of the desktop answers S_FALSE, no object
        kWithoutServices,   // the desktop object offers no service provider
    };
    // The thread must be in an apartment (of either kind).
    explicit FakeShellWindows(Desktop desktop);
    ~FakeShellWindows();
    FakeShellWindows(const FakeShellWindows&) = delete;
    FakeShellWindows& operator=(const FakeShellWindows&) = delete;

    bool Registered() const;
    // How often the desktop was looked up.
    int Lookups() const;
    // References still held on the list and its desktop object beyond the registration's own.
    long References() const;

private:
    struct Objects;
    std::unique_ptr<Objects> m_objects;
    DWORD m_cookie = 0;
};

}  // namespace testsupport
