/*
 * Turns an access list's text into a security descriptor, with O:BA, the Administrators as owner,
 * put in front when asked: "D:P" becomes "O:BAD:P".
 */
#include "system/AccessList.h"

#include <sddl.h>

#include <string>

NewObjectSecurity::NewObjectSecurity(const wchar_t* accessList, bool administratorsOwn) {
    const std::wstring sddl = std::wstring(administratorsOwn ? L"O:BA" : L"") + accessList;
    if (::ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl.c_str(), SDDL_REVISION_1,
                                                               reinterpret_cast<PSECURITY_DESCRIPTOR*>(m_sd.Put()),
                                                               nullptr)) {
        m_attributes.lpSecurityDescriptor = m_sd.Get();
    }
}
