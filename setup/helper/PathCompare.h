// Paths as the system compares them: letters without regard to case.
#pragma once

#include <windows.h>

bool SamePath(LPCWSTR pszA, LPCWSTR pszB);

// The program a process runs, with its full path, into a buffer of cch
// characters; false when it cannot be asked or its path does not fit. The
// process is asked through a handle the caller keeps for whatever it does
// next: opened again by its id, it could be another process by then.
bool GetProcessImagePath(HANDLE hProcess, LPWSTR pszPath, DWORD cch);
