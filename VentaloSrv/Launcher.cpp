#include "Launcher.h"

#include <strsafe.h>

#include "ModuleDirectory.h"
#include "ScopedHandles.h"
#include "ServicePlatform.h"
#include "SettingsStore.h"
#include "VentaloNames.h"

namespace {

// Room for a full MAX_PATH path in quotes followed by " -remind", so that the
// option is never cut off.
const size_t kCommandLineChars = MAX_PATH + 16;

// The user's environment block goes back through the seam that made it.
struct EnvironmentBlockTraits {
    typedef LPVOID Type;
    static Type Invalid() { return NULL; }
    static void Close(Type pEnvironment) { g_platform.pfnDestroyEnvironmentBlock(pEnvironment); }
};
typedef CScopedHandle<EnvironmentBlockTraits> CEnvironmentBlock;

// Keeps the error of the call that failed for a caller who asked for it.
int Failed(DWORD* pdwError, DWORD dwError, int nResult)
{
    if (pdwError)
        *pdwError = dwError;
    return nResult;
}

BOOL FileExists(LPCWSTR pszPath)
{
    CFileHandle file(CreateFileW(pszPath, 0, 0, NULL, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL));
    return file ? TRUE : FALSE;
}

// A primary token of the console session's user, duplicated from the one the
// session query gives: a process cannot be started with an impersonation token.
BOOL OpenConsoleUserToken(CKernelHandle* pToken)
{
    CKernelHandle userToken;
    if (!g_platform.pfnQueryUserToken(g_platform.pfnGetActiveConsoleSessionId(), userToken.receive()))
        return FALSE;
    return DuplicateTokenEx(userToken.get(), MAXIMUM_ALLOWED, NULL, SecurityIdentification, TokenPrimary,
                            pToken->receive());
}

}  // namespace

int LaunchManager(HANDLE* phProcess, DWORD* pdwError)
{
    if (phProcess)
        *phProcess = NULL;
    WCHAR szDir[MAX_PATH];
    if (!ReadInstalledDir(szDir) && !GetModuleDirectory(szDir))
        return Failed(pdwError, ERROR_PATH_NOT_FOUND, 0);

    // A path that does not fit would name some other file: treat it as missing.
    WCHAR szPath[MAX_PATH];
    if (FAILED(StringCchPrintfW(szPath, MAX_PATH, L"%s%s", szDir, VENTALO_MANAGER_EXE)))
        return Failed(pdwError, ERROR_FILENAME_EXCED_RANGE, 0);
    if (!FileExists(szPath))
        return Failed(pdwError, ERROR_FILE_NOT_FOUND, 0);

    WCHAR szCommandLine[kCommandLineChars];
    StringCchPrintfW(szCommandLine, kCommandLineChars, L"\"%s\" -remind", szPath);
    return StartProcessInConsoleSession(szCommandLine, phProcess, pdwError);
}

int StartProcessInConsoleSession(LPWSTR pszCommandLine, HANDLE* phProcess, DWORD* pdwError)
{
    if (phProcess)
        *phProcess = NULL;
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    WCHAR szDesktop[] = L"Winsta0\\Default";
    startup.lpDesktop = szDesktop;

    CKernelHandle token;
    if (!OpenConsoleUserToken(&token))
        return Failed(pdwError, GetLastError(), 0);

    // Without the user's own environment the manager inherits the service's.
    // What a failed call leaves behind is dropped, not destroyed.
    CEnvironmentBlock environment;
    if (!g_platform.pfnCreateEnvironmentBlock(environment.receive(), token.get(), FALSE))
        environment.release();

    // The manager is never waited for here; its process handle goes to the
    // caller who asked for it, to learn when it ends.
    PROCESS_INFORMATION process = {};
    if (g_platform.pfnCreateProcessAsUser(token.get(), NULL, pszCommandLine, NULL, NULL, FALSE,
                                          CREATE_NEW_CONSOLE | CREATE_UNICODE_ENVIRONMENT, environment.get(), NULL,
                                          &startup, &process)) {
        CKernelHandle startedProcess(process.hProcess);
        CKernelHandle startedThread(process.hThread);
        if (phProcess)
            *phProcess = startedProcess.release();
        return 1;
    }
    return Failed(pdwError, GetLastError(), 1);
}
