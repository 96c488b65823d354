#pragma once

#include <windows.h>

// Fills a MAX_PATH buffer with the running executable's directory, including
// its trailing backslash, or with the empty string when the path has none.
// FALSE, with the empty string, when the executable's path does not fit
// MAX_PATH: a cut path would name some other directory.
BOOL GetModuleDirectory(LPWSTR pszDir);
