// Paths as the system compares them: letters without regard to case.
#pragma once

#include <windows.h>

bool SamePath(LPCWSTR pszA, LPCWSTR pszB);

// The program a process runs, with its full path, into a buffer of cch
// characters; false when the process is gone, cannot be asked or its path
// does not fit.
bool GetProcessImagePath(DWORD dwProcessId, LPWSTR pszPath, DWORD cch);
