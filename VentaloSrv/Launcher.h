// Starts the manager in the session of the user at the physical console.
#pragma once

#include <windows.h>

// Starts "<InstalledDir>VentaloMgr.exe" -remind. Returns 1 when a start was
// attempted, 0 when the manager's file is missing. With phProcess, the
// started manager's process handle is handed over there (null when none
// started), so that the caller can learn when the manager ends. With
// pdwError, why none started: the error of the call that failed.
int LaunchManager(HANDLE* phProcess = NULL, DWORD* pdwError = NULL);

// Starts the command line as the console user on Winsta0\Default. Returns 0
// when no user token is available, otherwise 1 (also when the start fails).
// phProcess and pdwError as for LaunchManager.
int StartProcessInConsoleSession(LPWSTR pszCommandLine, HANDLE* phProcess = NULL, DWORD* pdwError = NULL);
