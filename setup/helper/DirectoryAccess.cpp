#include "DirectoryAccess.h"

#include <aclapi.h>
#include <sddl.h>

#include "ScopedHandles.h"

// 0x1200a9: FILE_GENERIC_READ | FILE_GENERIC_EXECUTE.
const wchar_t kInstallDirectorySecurity[] = L"O:BAD:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)(A;OICI;0x1200a9;;;BU)";

HelperResult SecureDirectory(LPCWSTR pszDirectory)
{
    CLocalMemory descriptor;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(kInstallDirectorySecurity, SDDL_REVISION_1,
                                                              reinterpret_cast<PSECURITY_DESCRIPTOR*>(descriptor.receive()),
                                                              nullptr))
        return HELPER_ACCESS_NOT_SET;
    PSECURITY_DESCRIPTOR pDescriptor = descriptor.get();
    BOOL bPresent = FALSE;
    BOOL bDefaulted = FALSE;
    PACL pDacl = nullptr;
    PSID pOwner = nullptr;
    if (!GetSecurityDescriptorDacl(pDescriptor, &bPresent, &pDacl, &bDefaulted) || !bPresent ||
        !GetSecurityDescriptorOwner(pDescriptor, &pOwner, &bDefaulted))
        return HELPER_ACCESS_NOT_SET;
    // The owner too: whoever made the directory beforehand could otherwise
    // change its rights back.
    const DWORD dwResult = SetNamedSecurityInfoW(
        const_cast<LPWSTR>(pszDirectory), SE_FILE_OBJECT,
        OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION, pOwner,
        nullptr, pDacl, nullptr);
    return dwResult == ERROR_SUCCESS ? HELPER_DONE : HELPER_ACCESS_NOT_SET;
}
