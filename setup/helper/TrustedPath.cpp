/*
 * Judges files and folders by attributes, owner and resolved path, and makes folders whose rights
 * are set at creation. OpenTrusted does the central check, on an open handle rather than on the
 * name. MakeTrustedDirectory walks a path from its root downwards, so that each parent has passed
 * before anything is made inside it, and MakePrivateDirectory adds one last, stricter folder to
 * such a path. Failed system calls count as a refusal, and paths of MAX_PATH characters or more
 * are turned down.
 */
#include "TrustedPath.h"

#include <aclapi.h>
#include <sddl.h>

#include "PathCompare.h"

// 0x1200a9: FILE_GENERIC_READ | FILE_GENERIC_EXECUTE.
const wchar_t kInstallDirectorySecurity[] = L"O:BAD:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)(A;OICI;0x1200a9;;;BU)";
const wchar_t kPrivateDirectorySecurity[] = L"O:BAD:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)";

namespace {

// NT SERVICE\TrustedInstaller, which owns the system's own folders.
const wchar_t kTrustedInstallerSid[] = L"S-1-5-80-956008885-3425186180-2939547373-1960098307-3225815127-2766186289";

bool IsWellKnown(PSID pSid, WELL_KNOWN_SID_TYPE type)
{
    BYTE known[SECURITY_MAX_SID_SIZE];
    DWORD cbKnown = sizeof(known);
    return CreateWellKnownSid(type, nullptr, known, &cbKnown) && EqualSid(pSid, known);
}

bool IsTrustedInstaller(PSID pSid)
{
    CLocalMemory sid;
    return ConvertStringSidToSidW(kTrustedInstallerSid, reinterpret_cast<PSID*>(sid.receive())) &&
           EqualSid(pSid, sid.get());
}

bool IsRunningAccount(PSID pSid)
{
    CKernelHandle token;
    // The system puts the SID behind the TOKEN_USER in the same buffer and points User.Sid at it,
    // hence the extra bytes; the union gives those bytes the structure's alignment.
    union {
        TOKEN_USER user;
        BYTE bytes[sizeof(TOKEN_USER) + SECURITY_MAX_SID_SIZE];
    } buffer;
    DWORD cbNeeded = 0;
    return OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, token.receive()) &&
           GetTokenInformation(token.get(), TokenUser, &buffer, sizeof(buffer), &cbNeeded) &&
           EqualSid(pSid, buffer.user.User.Sid);
}

// Where the path's root ends: "C:\" or "\\server\share\"; 0 for a path that
// is not absolute.
size_t RootLength(LPCWSTR pszPath)
{
    if (((pszPath[0] >= L'A' && pszPath[0] <= L'Z') || (pszPath[0] >= L'a' && pszPath[0] <= L'z')) &&
        pszPath[1] == L':' && pszPath[2] == L'\\')
        return 3;
    // Device forms such as "\\?\" and "\\.\" are refused. For "\\srv\share\x" the share ends at
    // index 11, so the root is 12 characters long; "\\srv\share" with no backslash after it gives
    // 0.
    if (pszPath[0] == L'\\' && pszPath[1] == L'\\' && pszPath[2] != L'?' && pszPath[2] != L'.') {
        const wchar_t* pszServerEnd = wcschr(pszPath + 2, L'\\');
        const wchar_t* pszShareEnd = pszServerEnd ? wcschr(pszServerEnd + 1, L'\\') : nullptr;
        if (pszServerEnd && pszShareEnd && pszShareEnd > pszServerEnd + 1 && pszServerEnd > pszPath + 2)
            return static_cast<size_t>(pszShareEnd - pszPath) + 1;
    }
    return 0;
}

// Whether the system resolves the handle to pszPath itself, in its long
// form: a path through a link resolves to the link's target.
bool ResolvesTo(HANDLE hFile, LPCWSTR pszPath)
{
    // Short names are expanded first, because the normalized final path has long ones and a path
    // such as "C:\PROGRA~1" would otherwise never match.
    WCHAR szLong[MAX_PATH];
    const DWORD cchLong = GetLongPathNameW(pszPath, szLong, ARRAYSIZE(szLong));
    if (cchLong == 0 || cchLong >= ARRAYSIZE(szLong))
        return false;
    // The 8 extra characters hold the prefix: "\\srv\share\x" becomes "\\?\UNC\srv\share\x", and
    // "C:\x" becomes "\\?\C:\x".
    WCHAR szExpected[MAX_PATH + 8];
    if (szLong[0] == L'\\' && szLong[1] == L'\\')
        wsprintfW(szExpected, L"\\\\?\\UNC\\%s", szLong + 2);
    else
        wsprintfW(szExpected, L"\\\\?\\%s", szLong);
    WCHAR szFinal[MAX_PATH + 8];
    const DWORD cchFinal = GetFinalPathNameByHandleW(hFile, szFinal, ARRAYSIZE(szFinal), FILE_NAME_NORMALIZED);
    return cchFinal != 0 && cchFinal < ARRAYSIZE(szFinal) && SamePath(szFinal, szExpected);
}

bool HasTrustedOwner(HANDLE hFile)
{
    // Points into the descriptor's memory, so the descriptor has to outlive the owner check.
    PSID pOwner = nullptr;
    CLocalMemory descriptor;
    return GetSecurityInfo(hFile, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &pOwner, nullptr, nullptr, nullptr,
                           reinterpret_cast<PSECURITY_DESCRIPTOR*>(descriptor.receive())) == ERROR_SUCCESS &&
           pOwner && IsTrustedOwner(pOwner);
}

// Gives the rights in the creating call, so the folder never exists with inherited ones. Fails on
// a name already taken and leaves that folder's rights as they are.
bool CreateWithSecurity(LPCWSTR pszDirectory, LPCWSTR pszSecurity)
{
    CLocalMemory descriptor = SecurityDescriptorFromSddl(pszSecurity);
    if (!descriptor)
        return false;
    SECURITY_ATTRIBUTES attributes = {sizeof(attributes), descriptor.get(), FALSE};
    return CreateDirectoryW(pszDirectory, &attributes) != FALSE;
}

// An existing folder that may stand in a trusted path.
bool IsTrustedFolder(LPCWSTR pszPath)
{
    const DWORD dwAttributes = GetFileAttributesW(pszPath);
    if (dwAttributes == INVALID_FILE_ATTRIBUTES || !(dwAttributes & FILE_ATTRIBUTE_DIRECTORY) ||
        (dwAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
        return false;
    // OpenTrusted accepts files as well, which is why the directory attribute is tested above.
    // Access 0 is enough, as it adds the rights its checks need.
    return static_cast<bool>(OpenTrusted(pszPath, 0, OPEN_EXISTING));
}

bool IsMissing(LPCWSTR pszPath)
{
    if (GetFileAttributesW(pszPath) != INVALID_FILE_ATTRIBUTES)
        return false;
    // Other errors, such as a denied access, do not count as missing: the caller then checks the
    // folder instead of trying to make it.
    const DWORD dwError = GetLastError();
    return dwError == ERROR_FILE_NOT_FOUND || dwError == ERROR_PATH_NOT_FOUND;
}

}  // namespace

CLocalMemory SecurityDescriptorFromSddl(LPCWSTR pszSecurity)
{
    CLocalMemory descriptor;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(
            pszSecurity, SDDL_REVISION_1, reinterpret_cast<PSECURITY_DESCRIPTOR*>(descriptor.receive()), nullptr))
        descriptor.reset();
    return descriptor;
}

bool IsTrustedOwner(PSID pOwner)
{
    // Validity comes first because EqualSid is undefined for an invalid SID.
    return IsValidSid(pOwner) &&
           (IsWellKnown(pOwner, WinLocalSystemSid) || IsWellKnown(pOwner, WinBuiltinAdministratorsSid) ||
            IsTrustedInstaller(pOwner) || IsRunningAccount(pOwner));
}

CFileHandle OpenTrusted(LPCWSTR pszPath, DWORD dwAccess, DWORD dwCreation)
{
    // Backup semantics are needed to open a folder at all. The reparse flag covers only the last
    // part of the path; a link higher up is found by ResolvesTo.
    const DWORD dwFlags = FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS;
    const DWORD dwShare = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    // Reading the owner needs READ_CONTROL and reading the file information needs
    // FILE_READ_ATTRIBUTES, whatever the caller asked for.
    dwAccess |= READ_CONTROL | FILE_READ_ATTRIBUTES;
    // Never OPEN_ALWAYS: through a dangling link it would make the file the
    // link names. CREATE_NEW fails on any name that is taken, link or not.
    CFileHandle file(CreateFileW(pszPath, dwAccess, dwShare, nullptr,
                                 dwCreation == OPEN_ALWAYS ? OPEN_EXISTING : dwCreation, dwFlags, nullptr));
    // A missing parent folder gives ERROR_PATH_NOT_FOUND and ends in refusal, so callers make the
    // folder first. If the name is taken between the two calls, CREATE_NEW fails and the handle
    // stays empty.
    if (!file && dwCreation == OPEN_ALWAYS && GetLastError() == ERROR_FILE_NOT_FOUND)
        file.reset(CreateFileW(pszPath, dwAccess, dwShare, nullptr, CREATE_NEW, dwFlags, nullptr));
    BY_HANDLE_FILE_INFORMATION info;
    // A second name for a file lets whoever made it have the setup write to
    // a file elsewhere, as a link does.
    if (!file || !GetFileInformationByHandle(file.get(), &info) ||
        (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) ||
        (!(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && info.nNumberOfLinks != 1) ||
        !ResolvesTo(file.get(), pszPath) || !HasTrustedOwner(file.get())) {
        SetLastError(ERROR_ACCESS_DENIED);
        return CFileHandle();
    }
    return file;
}

HelperResult MakeTrustedDirectory(LPCWSTR pszDirectory)
{
    const size_t cchRoot = RootLength(pszDirectory);
    const size_t cchPath = lstrlenW(pszDirectory);
    if (cchRoot == 0 || cchPath >= MAX_PATH)
        return HELPER_PATH_NOT_TRUSTED;
    WCHAR szPart[MAX_PATH];
    // The root first, then each folder below it down to the directory.
    for (size_t cchPart = cchRoot; cchPart <= cchPath; ++cchPart) {
        if (cchPart != cchRoot && cchPart != cchPath && pszDirectory[cchPart] != L'\\')
            continue;
        lstrcpynW(szPart, pszDirectory, static_cast<int>(cchPart) + 1);
        // The root is only checked, never made. When making a folder fails, control falls through
        // to the check, which accepts a folder made meanwhile only if it passes like an existing
        // one.
        if (cchPart != cchRoot && IsMissing(szPart) && CreateWithSecurity(szPart, kInstallDirectorySecurity))
            continue;
        // There already, or made by someone else a moment ago.
        if (!IsTrustedFolder(szPart))
            return HELPER_PATH_NOT_TRUSTED;
    }
    return HELPER_DONE;
}

HelperResult MakePrivateDirectory(LPCWSTR pszDirectory)
{
    WCHAR szParent[MAX_PATH];
    const wchar_t* pszName = wcsrchr(pszDirectory, L'\\');
    if (!pszName || pszName == pszDirectory || lstrlenW(pszDirectory) >= MAX_PATH)
        return HELPER_PATH_NOT_TRUSTED;
    lstrcpynW(szParent, pszDirectory, static_cast<int>(pszName - pszDirectory) + 1);
    // The parent is settled before the folder is made in it. Unlike in MakeTrustedDirectory, a
    // name already taken is a failure, even when that folder would pass the checks.
    if (MakeTrustedDirectory(szParent) != HELPER_DONE ||
        !CreateWithSecurity(pszDirectory, kPrivateDirectorySecurity))
        return HELPER_PATH_NOT_TRUSTED;
    return HELPER_DONE;
}
