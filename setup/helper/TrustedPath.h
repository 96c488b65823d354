// Paths the elevated setup may write through. Run as SYSTEM, the setup works
// in folders that ordinary users can write as well (the Windows temporary
// folder, ProgramData, a drive root): a folder a user made, or a link a user
// put in the path, would let that user choose what the setup writes and what
// the LocalSystem service later runs. A folder counts as trusted when no part
// of its path is a reparse point (a junction or symbolic link) and every part
// belongs to SYSTEM, Administrators, TrustedInstaller or the account running
// the setup; folders that are missing are made with the installation
// directory's protected rights.
#pragma once

#include <windows.h>

#include "HelperResult.h"
#include "ScopedHandles.h"

// The rights of every folder the setup makes, in the system's security
// descriptor language: protected from inheritance, owned by Administrators;
// SYSTEM and Administrators with full control, Users with read and execute,
// each inherited by every file and folder below.
extern const wchar_t kInstallDirectorySecurity[];
// A folder only the setup itself uses: SYSTEM and Administrators alone.
extern const wchar_t kPrivateDirectorySecurity[];

// The security descriptor a string in that language gives; empty when the
// string cannot be converted.
CLocalMemory SecurityDescriptorFromSddl(LPCWSTR pszSecurity);

// Whether an owner of that SID cannot be an ordinary user.
bool IsTrustedOwner(PSID pOwner);

// Makes pszDirectory (a full path without a trailing backslash) and every
// missing folder above it with kInstallDirectorySecurity, after checking the
// parts that exist. HELPER_PATH_NOT_TRUSTED when a part is a reparse point or
// has another owner, or when a folder cannot be made.
HelperResult MakeTrustedDirectory(LPCWSTR pszDirectory);

// Makes pszDirectory, which must not exist yet, with
// kPrivateDirectorySecurity, in a trusted parent.
HelperResult MakePrivateDirectory(LPCWSTR pszDirectory);

// Opens a folder or file itself, never what a reparse point there leads to,
// with the rights given; checks that it is no reparse point, that the path
// the system resolves for the handle is pszPath and that its owner is
// trusted. An empty handle when any of that fails.
CFileHandle OpenTrusted(LPCWSTR pszPath, DWORD dwAccess, DWORD dwCreation);
