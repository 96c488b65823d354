#include "DirectoryAccess.h"

#include <aclapi.h>

#include "ScopedHandles.h"
#include "TrustedPath.h"

namespace {

typedef CScopedHandle<NullHandleTraits<HANDLE, FindClose>> CFindHandle;

// Whether every file and folder already in the directory is one its owner
// could not have planted: no link, and a trusted owner.
bool HoldsOnlyTrustedEntries(LPCWSTR pszDirectory)
{
    WCHAR szPattern[MAX_PATH];
    if (wsprintfW(szPattern, L"%s\\*", pszDirectory) >= MAX_PATH - 1)
        return false;
    WIN32_FIND_DATAW data;
    CFindHandle find(FindFirstFileW(szPattern, &data));
    if (find.get() == INVALID_HANDLE_VALUE) {
        find.release();
        return GetLastError() == ERROR_FILE_NOT_FOUND;
    }
    do {
        if (lstrcmpW(data.cFileName, L".") == 0 || lstrcmpW(data.cFileName, L"..") == 0)
            continue;
        WCHAR szEntry[MAX_PATH];
        if (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT ||
            lstrlenW(pszDirectory) + 1 + lstrlenW(data.cFileName) >= MAX_PATH)
            return false;
        wsprintfW(szEntry, L"%s\\%s", pszDirectory, data.cFileName);
        if (!OpenTrusted(szEntry, 0, OPEN_EXISTING))
            return false;
    } while (FindNextFileW(find.get(), &data));
    return true;
}

}  // namespace

HelperResult SecureDirectory(LPCWSTR pszDirectory)
{
    const HelperResult made = MakeTrustedDirectory(pszDirectory);
    if (made != HELPER_DONE)
        return made;
    if (!HoldsOnlyTrustedEntries(pszDirectory))
        return HELPER_PATH_NOT_TRUSTED;

    CLocalMemory descriptor = SecurityDescriptorFromSddl(kInstallDirectorySecurity);
    if (!descriptor)
        return HELPER_ACCESS_NOT_SET;
    PSECURITY_DESCRIPTOR pDescriptor = descriptor.get();
    BOOL bPresent = FALSE;
    BOOL bDefaulted = FALSE;
    PACL pDacl = nullptr;
    PSID pOwner = nullptr;
    if (!GetSecurityDescriptorDacl(pDescriptor, &bPresent, &pDacl, &bDefaulted) || !bPresent ||
        !GetSecurityDescriptorOwner(pDescriptor, &pOwner, &bDefaulted))
        return HELPER_ACCESS_NOT_SET;
    // Through a handle to the directory itself: rights set by name would go
    // to whatever a link put in its place names. The owner too: whoever made
    // the directory beforehand could otherwise change its rights back.
    CFileHandle directory(OpenTrusted(pszDirectory, WRITE_DAC | WRITE_OWNER, OPEN_EXISTING));
    if (!directory)
        return HELPER_PATH_NOT_TRUSTED;
    const DWORD dwResult = SetSecurityInfo(
        directory.get(), SE_FILE_OBJECT,
        OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION, pOwner,
        nullptr, pDacl, nullptr);
    return dwResult == ERROR_SUCCESS ? HELPER_DONE : HELPER_ACCESS_NOT_SET;
}
