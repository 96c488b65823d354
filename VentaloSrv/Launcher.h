// Starts the manager in the session of the user at the physical console.
#pragma once

#include <windows.h>

// Starts "<InstalledDir>VentaloMgr.exe" -remind. Returns 1 when a start was
// attempted, 0 when the manager's file is missing.
int LaunchManager();

// Starts the command line as the console user on Winsta0\Default. Returns 0
// when no user token is available, otherwise 1 (also when the start fails).
int StartProcessInConsoleSession(LPWSTR pszCommandLine);
