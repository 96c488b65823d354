#include <windows.h>

#include "CommandLineArgs.h"
#include "DllSearch.h"
#include "InstallerTrace.h"
#include "ModuleDirectory.h"
#include "ServiceInstaller.h"

namespace {

typedef BOOL(WINAPI* IsWow64ProcessFn)(HANDLE, PBOOL);

// Looked up at run time: systems without WOW64 do not export the function.
BOOL IsWow64()
{
    HMODULE hKernel = GetModuleHandleW(L"kernel32");
    if (!hKernel)
        return FALSE;
    IsWow64ProcessFn pfnIsWow64Process = reinterpret_cast<IsWow64ProcessFn>(
        reinterpret_cast<void (*)()>(GetProcAddress(hKernel, "IsWow64Process")));
    BOOL bWow64 = FALSE;
    if (!pfnIsWow64Process || !pfnIsWow64Process(GetCurrentProcess(), &bWow64))
        return FALSE;
    return bWow64;
}

}  // namespace

// The exit code tells the setup what happened (InstallerExitCode.h).
int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR, int)
{
    SearchSystemDirectoryForDlls();
    const CCommandLineArgs args;
    if (!args.Is(1, L"-i") && !args.Is(1, L"-u"))
        return INSTALLER_BAD_COMMAND;
    if (args.Is(2, L"-debug"))
        g_bDebug = TRUE;
    g_bWow64 = IsWow64();
    if (args.Is(1, L"-u"))
        return UninstallService();
    // Without its own directory (a path too long to hold) the installer
    // would register the bare file name instead of the program beside it.
    WCHAR szDir[MAX_PATH];
    const BOOL bDirKnown = GetModuleDirectory(szDir);
    return InstallService(bDirKnown ? szDir : NULL);
}
