// Registration and removal of VentaloService on the service control manager.
#pragma once

#include <windows.h>

// True when the installer runs as a 32-bit process on 64-bit Windows; the
// service's registry key is then reached in the 64-bit view.
extern BOOL g_bWow64;

// Replaces any registration of the service by one of VentaloSrv.exe in
// pszDirectory (with its trailing backslash; empty for the bare file name) and
// starts it. Returns whether the start succeeded. A NULL directory (the
// installer's own is unknown) or one too long for the executable's full path
// changes nothing and returns FALSE.
BOOL InstallService(LPCWSTR pszDirectory);

// Stops and deletes the service and removes its registry key.
void UninstallService();

// Stops the service (waiting at most 5 s) and deletes it.
void StopAndDeleteService();
