#include "Launcher.h"

#include <strsafe.h>

#include "ModuleDirectory.h"
#include "ServicePlatform.h"
#include "SettingsStore.h"
#include "VentaloNames.h"

namespace {

// Room for a full MAX_PATH path in quotes followed by " -remind", so that the
// option is never cut off.
const size_t kCommandLineChars = MAX_PATH + 16;

BOOL FileExists(LPCWSTR pszPath)
{
    HANDLE hFile = CreateFileW(pszPath, 0, 0, NULL, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
    if (hFile == INVALID_HANDLE_VALUE)
        return FALSE;
    CloseHandle(hFile);
    return TRUE;
}

}  // namespace

int LaunchManager()
{
    WCHAR szDir[MAX_PATH];
    if (!ReadInstalledDir(szDir) && !GetModuleDirectory(szDir))
        return 0;

    // A path that does not fit would name some other file: treat it as missing.
    WCHAR szPath[MAX_PATH];
    if (FAILED(StringCchPrintfW(szPath, MAX_PATH, L"%s%s", szDir, VENTALO_MANAGER_EXE)))
        return 0;
    if (!FileExists(szPath))
        return 0;

    WCHAR szCommandLine[kCommandLineChars];
    StringCchPrintfW(szCommandLine, kCommandLineChars, L"\"%s\" -remind", szPath);
    return StartProcessInConsoleSession(szCommandLine);
}

int StartProcessInConsoleSession(LPWSTR pszCommandLine)
{
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    WCHAR szDesktop[] = L"Winsta0\\Default";
    startup.lpDesktop = szDesktop;

    HANDLE hUserToken = NULL;
    if (!g_platform.pfnQueryUserToken(g_platform.pfnGetActiveConsoleSessionId(), &hUserToken))
        return 0;
    HANDLE hToken = NULL;
    BOOL bDuplicated = DuplicateTokenEx(hUserToken, MAXIMUM_ALLOWED, NULL, SecurityIdentification, TokenPrimary,
                                        &hToken);
    CloseHandle(hUserToken);
    if (!bDuplicated)
        return 0;

    // Without the user's own environment the manager inherits the service's.
    LPVOID pEnvironment = NULL;
    if (!g_platform.pfnCreateEnvironmentBlock(&pEnvironment, hToken, FALSE))
        pEnvironment = NULL;

    PROCESS_INFORMATION process = {};
    if (g_platform.pfnCreateProcessAsUser(hToken, NULL, pszCommandLine, NULL, NULL, FALSE,
                                          CREATE_NEW_CONSOLE | CREATE_UNICODE_ENVIRONMENT, pEnvironment, NULL,
                                          &startup, &process)) {
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }

    if (pEnvironment)
        g_platform.pfnDestroyEnvironmentBlock(pEnvironment);
    CloseHandle(hToken);
    return 1;
}
