#include <windows.h>
#include <shellapi.h>

#include "DllSearch.h"
#include "InstallerTrace.h"
#include "ModuleDirectory.h"
#include "ScopedHandles.h"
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

// Ordinal, so that only the letters' case is ignored and nothing else.
BOOL IsOption(LPCWSTR pszArg, LPCWSTR pszOption)
{
    return CompareStringOrdinal(pszArg, -1, pszOption, -1, TRUE) == CSTR_EQUAL;
}

}  // namespace

// The setup runs the installer and never learns anything from it: the exit
// code is 0 whatever happened.
int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR, int)
{
    SearchSystemDirectoryForDlls();
    int nArgs = 0;
    LPWSTR* ppszArgs = CommandLineToArgvW(GetCommandLineW(), &nArgs);
    CLocalMemory args(ppszArgs);
    if (!ppszArgs)
        return 0;
    if (nArgs >= 2) {
        if (nArgs >= 3 && IsOption(ppszArgs[2], L"-debug"))
            g_bDebug = TRUE;
        g_bWow64 = IsWow64();
        // Without its own directory (a path too long to hold) the installer
        // would register the bare file name instead of the program beside it.
        WCHAR szDir[MAX_PATH];
        BOOL bDirKnown = GetModuleDirectory(szDir);
        if (IsOption(ppszArgs[1], L"-i"))
            InstallService(bDirKnown ? szDir : NULL);
        else if (IsOption(ppszArgs[1], L"-u"))
            UninstallService();
    }
    return 0;
}
