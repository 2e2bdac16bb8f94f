// Objects made with an access list of their own, written as SDDL.
#pragma once
#include <windows.h>

#include <initializer_list>

#include "framework/Handle.h"

// Security attributes holding a list, with the Administrators as owner when asked.
class NewObjectSecurity {
public:
    NewObjectSecurity(const wchar_t* accessList, bool administratorsOwn);
    NewObjectSecurity(const NewObjectSecurity&) = delete;
    NewObjectSecurity& operator=(const NewObjectSecurity&) = delete;
    // Null when the list could not be built.
    SECURITY_ATTRIBUTES* Get() { return m_sd ? &m_attributes : nullptr; }

private:
    fw::UniqueLocal m_sd;
    SECURITY_ATTRIBUTES m_attributes = {sizeof(SECURITY_ATTRIBUTES), nullptr, FALSE};
};

// make(attributes) with the list and the Administrators as owner, again with the list alone
// where the token may not name that owner; the last error is make's. A list that cannot be
// built makes nothing: nothing is made with another.
template <class Make>
auto MakeWithAccessList(const wchar_t* accessList, Make make) -> decltype(make(nullptr)) {
    decltype(make(nullptr)) made{};
    for (const bool administratorsOwn : {true, false}) {
        DWORD error = ERROR_NOT_ENOUGH_MEMORY;
        {
            NewObjectSecurity security(accessList, administratorsOwn);
            if (security.Get()) {
                made = make(security.Get());
                error = ::GetLastError();
            }
        }
        ::SetLastError(error);
        if (made || error != ERROR_INVALID_OWNER) break;
    }
    return made;
}
