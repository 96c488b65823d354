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
// The service control manager removes a deleted service once the last
// handle to it is closed and it has stopped; it is given a moment for that.
const int kGonePolls = 20;
const DWORD kGonePollMs = 100;

// The executable's full path (at most MAX_PATH characters with its
// terminator) enclosed in double quotes.
const size_t kImagePathChars = MAX_PATH + 2;

// A path cut to fit would register some other file; such a directory builds
// no path at all.
BOOL BuildImagePath(LPCWSTR pszDirectory, LPWSTR pszExePath, LPWSTR pszImagePath)
{
    if (FAILED(StringCchPrintfW(pszExePath, MAX_PATH, L"%s%s", pszDirectory, VENTALO_SERVICE_EXE)))
        return FALSE;
    return SUCCEEDED(StringCchPrintfW(pszImagePath, kImagePathChars, L"\"%s\"", pszExePath));
}

BOOL IsFile(LPCWSTR pszPath)
{
    DWORD dwAttributes = GetFileAttributesW(pszPath);
    return dwAttributes != INVALID_FILE_ATTRIBUTES && !(dwAttributes & FILE_ATTRIBUTE_DIRECTORY);
}

BOOL IsServiceGone(SC_HANDLE hManager)
{
    for (int i = 0;; ++i) {
        CServiceHandle service(OpenServiceW(hManager, VENTALO_SERVICE_NAME, SERVICE_QUERY_STATUS));
        if (!service && GetLastError() == ERROR_SERVICE_DOES_NOT_EXIST)
            return TRUE;
        if (i + 1 >= kGonePolls)
            return FALSE;
        service.reset();
        Sleep(kGonePollMs);
    }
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

// The service's entries in the Application log take their texts from the
// message table in its own program.
BOOL RegisterEventSourceKey(LPCWSTR pszExePath)
{
    CRegistryKey key;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, VENTALO_EVENT_SOURCE_KEY, 0, NULL, 0, KEY_SET_VALUE, NULL, key.receive(),
                        NULL) != ERROR_SUCCESS) {
        key.release();
        return FALSE;
    }
    const DWORD cbPath = static_cast<DWORD>((lstrlenW(pszExePath) + 1) * sizeof(WCHAR));
    const DWORD dwTypes = EVENTLOG_ERROR_TYPE | EVENTLOG_WARNING_TYPE | EVENTLOG_INFORMATION_TYPE;
    return RegSetValueExW(key.get(), L"EventMessageFile", 0, REG_EXPAND_SZ, reinterpret_cast<const BYTE*>(pszExePath),
                          cbPath) == ERROR_SUCCESS &&
           RegSetValueExW(key.get(), L"TypesSupported", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dwTypes),
                          sizeof(dwTypes)) == ERROR_SUCCESS;
}

BOOL RemoveEventSourceKey()
{
    const LONG lResult = SHDeleteKeyW(HKEY_LOCAL_MACHINE, VENTALO_EVENT_SOURCE_KEY);
    return lResult == ERROR_SUCCESS || lResult == ERROR_FILE_NOT_FOUND;
}

}  // namespace

InstallerExitCode StopAndDeleteService()
{
    LogStep(L"StopSpecService");
    // Failures are traced before the handles close, while the error is still theirs.
    CServiceHandle manager(OpenSCManagerW(NULL, NULL, SC_MANAGER_ALL_ACCESS));
    if (!manager) {
        LogFailure(L"OpenSCManager fail");
        return INSTALLER_SCM_NOT_OPENED;
    }
    CServiceHandle service(OpenServiceW(manager.get(), VENTALO_SERVICE_NAME, kServiceAccess));
    if (!service) {
        const DWORD dwError = GetLastError();
        LogFailure(L"OpenService fail");
        return dwError == ERROR_SERVICE_DOES_NOT_EXIST ? INSTALLER_DONE : INSTALLER_SERVICE_NOT_OPENED;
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

    // This only marks the service: it goes once every handle to it is closed
    // and it has stopped.
    if (!DeleteService(service.get())) {
        const DWORD dwError = GetLastError();
        LogFailure(L"DeleteService fail");
        if (dwError != ERROR_SERVICE_MARKED_FOR_DELETE)
            return INSTALLER_SERVICE_NOT_DELETED;
    }
    service.reset();
    return IsServiceGone(manager.get()) ? INSTALLER_DONE : INSTALLER_SERVICE_MARKED_FOR_DELETION;
}

InstallerExitCode InstallService(LPCWSTR pszDirectory)
{
    LogStep(L"InstallSpecService");
    // Checked before anything is removed: a path that cannot be registered,
    // or a program that is not there, leaves the existing registration and
    // its running service in place.
    WCHAR szExePath[MAX_PATH];
    WCHAR szImagePath[kImagePathChars];
    if (!pszDirectory || !BuildImagePath(pszDirectory, szExePath, szImagePath))
        return INSTALLER_PATH_TOO_LONG;
    if (!IsFile(szExePath))
        return INSTALLER_SERVICE_PROGRAM_MISSING;
    if (!RegisterEventSourceKey(szExePath))
        return INSTALLER_EVENT_SOURCE_NOT_REGISTERED;

    const InstallerExitCode removed = StopAndDeleteService();
    if (removed != INSTALLER_DONE)
        return removed;
    RemoveServiceKey();

    CServiceHandle manager(OpenSCManagerW(NULL, NULL, SC_MANAGER_ALL_ACCESS));
    if (!manager)
        return INSTALLER_SCM_NOT_OPENED;
    CServiceHandle service(CreateServiceW(manager.get(), VENTALO_SERVICE_NAME, kDisplayName, SERVICE_ALL_ACCESS,
                                          SERVICE_WIN32_OWN_PROCESS, SERVICE_AUTO_START, SERVICE_ERROR_NORMAL,
                                          szImagePath, NULL, NULL, NULL, NULL, NULL));
    if (!service)
        return GetLastError() == ERROR_SERVICE_MARKED_FOR_DELETE ? INSTALLER_SERVICE_MARKED_FOR_DELETION
                                                                 : INSTALLER_CREATE_FAILED;
    return StartServiceW(service.get(), 0, NULL) ? INSTALLER_DONE : INSTALLER_START_FAILED;
}

InstallerExitCode UninstallService()
{
    LogStep(L"UninstallSpecService");
    const InstallerExitCode result = StopAndDeleteService();
    // The key of a service that stays registered is its configuration: it
    // goes only with the service.
    if (result == INSTALLER_DONE || result == INSTALLER_SERVICE_MARKED_FOR_DELETION) {
        RemoveServiceKey();
        if (!RemoveEventSourceKey() && result == INSTALLER_DONE)
            return INSTALLER_EVENT_SOURCE_NOT_REMOVED;
    }
    return result;
}
