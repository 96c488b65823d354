// The access rights of the installation directory. A directory made directly
// under a drive root inherits the right of ordinary users to add and change
// files, and the LocalSystem service runs what is there; so the directory
// gets rights of its own that nothing above it can widen.
#pragma once

#include <windows.h>

#include "HelperResult.h"

// Makes pszDirectory a trusted directory (TrustedPath.h) and gives it the
// installation directory's rights through a handle to the directory itself.
// HELPER_PATH_NOT_TRUSTED when a part of the path is a link or belongs to
// someone else, or so does anything already in the directory;
// HELPER_ACCESS_NOT_SET when the rights cannot be set.
HelperResult SecureDirectory(LPCWSTR pszDirectory);
