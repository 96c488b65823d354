#pragma once

#include <windows.h>

// Fills a MAX_PATH buffer with the running executable's directory, including
// its trailing backslash, or with the empty string when there is none.
BOOL GetModuleDirectory(LPWSTR pszDir);
