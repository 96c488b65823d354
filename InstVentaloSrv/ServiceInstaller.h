// Registration and removal of VentaloService on the service control manager.
#pragma once

#include <windows.h>

#include "InstallerExitCode.h"

// True when the installer runs as a 32-bit process on 64-bit Windows; the
// service's registry key is then reached in the 64-bit view.
extern BOOL g_bWow64;

// Replaces any registration of the service by one of VentaloSrv.exe in
// pszDirectory (with its trailing backslash; empty for the bare file name) and
// starts it. A NULL directory (the installer's own is unknown), one too long
// for the executable's full path, or one without VentaloSrv.exe changes
// nothing. Registers the service's Application log source first.
// INSTALLER_DONE once the new registration has been started.
InstallerExitCode InstallService(LPCWSTR pszDirectory);

// Stops and deletes the service and removes its registry key and its
// Application log source. INSTALLER_DONE when no such service is left, also
// when there was none.
InstallerExitCode UninstallService();

// Stops the service (waiting at most 5 s) and deletes it. INSTALLER_DONE when
// it is gone afterwards or did not exist.
InstallerExitCode StopAndDeleteService();
