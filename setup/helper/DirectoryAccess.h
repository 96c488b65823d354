// The access rights of the installation directory. A directory made directly
// under a drive root inherits the right of ordinary users to add and change
// files, and the LocalSystem service runs what is there; so the directory
// gets rights of its own that nothing above it can widen.
#pragma once

#include <windows.h>

#include "HelperResult.h"

// The directory's rights as the setup gives them, in the system's security
// descriptor language: protected from inheritance, owned by Administrators;
// SYSTEM and Administrators with full control, Users with read and execute,
// each inherited by every file and folder below.
extern const wchar_t kInstallDirectorySecurity[];

// Gives pszDirectory those rights and its files and folders the inherited
// ones, replacing whatever they inherited before.
HelperResult SecureDirectory(LPCWSTR pszDirectory);
