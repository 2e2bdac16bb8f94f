// fw::SysString: the owner of a system string (BSTR), the form COM-style interfaces take text in.
#pragma once
#include <windows.h>
#include <oleauto.h>

#include <string>

namespace fw {

// A system string copy of a wide string, freed at scope end; Get() is null when it could not
// be made.
class SysString {
public:
    explicit SysString(const std::wstring& text)
        : m_b(::SysAllocStringLen(text.data(), static_cast<UINT>(text.size()))) {}
    ~SysString() { ::SysFreeString(m_b); }
    SysString(const SysString&) = delete;
    SysString& operator=(const SysString&) = delete;
    BSTR Get() const { return m_b; }

private:
    BSTR m_b;
};

}  // namespace fw
