#include "ServiceInstaller.h"

#include <shlwapi.h>
#include <strsafe.h>

#include "InstallerTrace.h"
#include "ScopedHandles.h"
#include "VentaloNames.h"

BOOL g_bWow64 = FALSE;

namespace {

const WCHAR kServicesKey[] = L"SYSTEM\\CurrentControlSet\\Services\\";
const WCHAR kDisplayName[] = L"Ventalo Service";

// 0xF003F: the standard rights (delete among them), query and change
// configuration, query status, enumerate dependents, start and stop.
const DWORD kServiceAccess = STANDARD_RIGHTS_REQUIRED | SERVICE_QUERY_CONFIG | SERVICE_CHANGE_CONFIG |
                             SERVICE_QUERY_STATUS | SERVICE_ENUMERATE_DEPENDENTS | SERVICE_START | SERVICE_STOP;

const int kStopPolls = 10;
const DWORD kStopPollMs = 500;

// The executable's full path (at most MAX_PATH characters with its
// terminator) enclosed in double quotes.
const size_t kImagePathChars = MAX_PATH + 2;

// A path cut to fit would register some other file; such a directory builds
// no path at all.
BOOL BuildImagePath(LPCWSTR pszDirectory, LPWSTR pszImagePath)
{
    WCHAR szExePath[MAX_PATH];
    if (FAILED(StringCchPrintfW(szExePath, MAX_PATH, L"%s%s", pszDirectory, VENTALO_SERVICE_EXE)))
        return FALSE;
    return SUCCEEDED(StringCchPrintfW(pszImagePath, kImagePathChars, L"\"%s\"", szExePath));
}

BOOL IsServiceStopped(SC_HANDLE hService)
{
    SERVICE_STATUS_PROCESS status;
    DWORD cbNeeded = 0;
    if (!QueryServiceStatusEx(hService, SC_STATUS_PROCESS_INFO, reinterpret_cast<BYTE*>(&status), sizeof(status),
                              &cbNeeded))
        return FALSE;
    return status.dwCurrentState == SERVICE_STOPPED;
}

// Also a key left behind by an earlier registration goes, so that nothing of
// it carries over into a new one.
void RemoveServiceKey()
{
    REGSAM samDesired = KEY_ALL_ACCESS;
    if (g_bWow64)
        samDesired |= KEY_WOW64_64KEY;
    CRegistryKey key;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kServicesKey, 0, samDesired, key.receive()) != ERROR_SUCCESS)
        return;
    SHDeleteKeyW(key.get(), VENTALO_SERVICE_NAME);
}

}  // namespace

void StopAndDeleteService()
{
    LogStep(L"StopSpecService");
    // Failures are traced before the handles close, while the error is still theirs.
    CServiceHandle manager(OpenSCManagerW(NULL, NULL, SC_MANAGER_ALL_ACCESS));
    if (!manager) {
        LogFailure(L"OpenSCManager fail");
        return;
    }
    CServiceHandle service(OpenServiceW(manager.get(), VENTALO_SERVICE_NAME, kServiceAccess));
    if (!service) {
        LogFailure(L"OpenService fail");
        return;
    }

    SERVICE_STATUS status;
    BOOL bSent = ControlService(service.get(), SERVICE_CONTROL_STOP, &status);
    DWORD dwError = bSent ? ERROR_SUCCESS : GetLastError();
    // A service that is not running, or cannot be stopped now, is not waited for.
    if (dwError != ERROR_INVALID_SERVICE_CONTROL && dwError != ERROR_SERVICE_NOT_ACTIVE) {
        for (int i = 0; i < kStopPolls; ++i) {
            if (IsServiceStopped(service.get()))
                break;
            Sleep(kStopPollMs);
        }
    }

    // This only marks the service: it goes once every handle to it is closed,
    // ours when this function returns.
    if (!DeleteService(service.get()))
        LogFailure(L"DeleteService fail");
}

BOOL InstallService(LPCWSTR pszDirectory)
{
    LogStep(L"InstallSpecService");
    // Checked before anything is removed: a path that cannot be registered
    // leaves the existing registration in place.
    WCHAR szImagePath[kImagePathChars];
    if (!pszDirectory || !BuildImagePath(pszDirectory, szImagePath))
        return FALSE;

    StopAndDeleteService();
    RemoveServiceKey();

    CServiceHandle manager(OpenSCManagerW(NULL, NULL, SC_MANAGER_ALL_ACCESS));
    if (!manager)
        return FALSE;
    CServiceHandle service(CreateServiceW(manager.get(), VENTALO_SERVICE_NAME, kDisplayName, SERVICE_ALL_ACCESS,
                                          SERVICE_WIN32_OWN_PROCESS, SERVICE_AUTO_START, SERVICE_ERROR_NORMAL,
                                          szImagePath, NULL, NULL, NULL, NULL, NULL));
    return service && StartServiceW(service.get(), 0, NULL);
}

void UninstallService()
{
    LogStep(L"UninstallSpecService");
    StopAndDeleteService();
    RemoveServiceKey();
}
