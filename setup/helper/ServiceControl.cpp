#include "ServiceControl.h"

#include <strsafe.h>

#include "PathCompare.h"
#include "ScopedHandles.h"
#include "VentaloNames.h"

namespace {

// How long a service may take to stop or to start, and how often it is asked.
const DWORD kServiceWaitMs = 30000;
const DWORD kPollMs = 100;
// How long the ended service's process may take to let go of its file.
const DWORD kProcessEndWaitMs = 10000;

bool QueryStatus(SC_HANDLE hService, SERVICE_STATUS_PROCESS* pStatus)
{
    DWORD cbNeeded = 0;
    return QueryServiceStatusEx(hService, SC_STATUS_PROCESS_INFO, reinterpret_cast<BYTE*>(pStatus),
                                sizeof(*pStatus), &cbNeeded) != FALSE;
}

bool WaitForState(SC_HANDLE hService, DWORD dwState)
{
    const ULONGLONG ullEnd = GetTickCount64() + kServiceWaitMs;
    for (;;) {
        SERVICE_STATUS_PROCESS status;
        if (QueryStatus(hService, &status) && status.dwCurrentState == dwState)
            return true;
        if (GetTickCount64() >= ullEnd)
            return false;
        Sleep(kPollMs);
    }
}

// Whether the service is registered with exactly this program path.
bool IsRegisteredAs(SC_HANDLE hService, LPCWSTR pszPath)
{
    // The largest configuration the service control manager returns.
    union {
        QUERY_SERVICE_CONFIGW config;
        BYTE bytes[8 * 1024];
    } buffer;
    DWORD cbNeeded = 0;
    return QueryServiceConfigW(hService, &buffer.config, sizeof(buffer), &cbNeeded) &&
           buffer.config.lpBinaryPathName && SamePath(buffer.config.lpBinaryPathName, pszPath);
}

CServiceHandle OpenProductService(DWORD dwAccess, CServiceHandle* pManager)
{
    pManager->reset(OpenSCManagerW(nullptr, nullptr, SC_MANAGER_CONNECT));
    if (!*pManager)
        return CServiceHandle();
    return CServiceHandle(OpenServiceW(pManager->get(), VENTALO_SERVICE_NAME, dwAccess));
}

}  // namespace

HelperResult StopProductService()
{
    CServiceHandle manager;
    CServiceHandle service(OpenProductService(SERVICE_STOP | SERVICE_QUERY_STATUS, &manager));
    if (!service)
        return GetLastError() == ERROR_SERVICE_DOES_NOT_EXIST ? HELPER_DONE : HELPER_SERVICE_NOT_STOPPED;

    // The process is held before the stop, so that its end can be awaited
    // even after the service has reported itself stopped.
    SERVICE_STATUS_PROCESS status;
    CKernelHandle process;
    if (QueryStatus(service.get(), &status) && status.dwProcessId != 0)
        process.reset(OpenProcess(SYNCHRONIZE, FALSE, status.dwProcessId));
    SERVICE_STATUS ignored;
    if (!ControlService(service.get(), SERVICE_CONTROL_STOP, &ignored) &&
        GetLastError() != ERROR_SERVICE_NOT_ACTIVE && GetLastError() != ERROR_SERVICE_CANNOT_ACCEPT_CTRL)
        return HELPER_SERVICE_NOT_STOPPED;
    if (!WaitForState(service.get(), SERVICE_STOPPED))
        return HELPER_SERVICE_NOT_STOPPED;
    if (process && WaitForSingleObject(process.get(), kProcessEndWaitMs) != WAIT_OBJECT_0)
        return HELPER_SERVICE_NOT_STOPPED;
    return HELPER_DONE;
}

HelperResult StartProductService(LPCWSTR pszDirectory)
{
    CServiceHandle manager;
    CServiceHandle service(OpenProductService(
        SERVICE_QUERY_CONFIG | SERVICE_CHANGE_CONFIG | SERVICE_START | SERVICE_QUERY_STATUS, &manager));
    if (!service)
        return GetLastError() == ERROR_SERVICE_DOES_NOT_EXIST ? HELPER_SERVICE_MISSING : HELPER_SERVICE_NOT_RUNNING;

    // Registered in quotes, as the installer registers it, so that a
    // directory with blanks cannot be read as a shorter program path.
    WCHAR szProgram[MAX_PATH];
    WCHAR szRegistered[MAX_PATH + 2];
    if (FAILED(StringCchPrintfW(szProgram, ARRAYSIZE(szProgram), L"%s\\" VENTALO_SERVICE_EXE, pszDirectory)) ||
        FAILED(StringCchPrintfW(szRegistered, ARRAYSIZE(szRegistered), L"\"%s\"", szProgram)))
        return HELPER_BAD_COMMAND;
    if (!IsRegisteredAs(service.get(), szRegistered) &&
        !ChangeServiceConfigW(service.get(), SERVICE_NO_CHANGE, SERVICE_AUTO_START, SERVICE_NO_CHANGE, szRegistered,
                              nullptr, nullptr, nullptr, nullptr, nullptr, nullptr))
        return GetLastError() == ERROR_SERVICE_MARKED_FOR_DELETE ? HELPER_SERVICE_MARKED_FOR_DELETION
                                                                 : HELPER_SERVICE_NOT_RUNNING;
    if (!StartServiceW(service.get(), 0, nullptr) && GetLastError() != ERROR_SERVICE_ALREADY_RUNNING)
        return GetLastError() == ERROR_SERVICE_MARKED_FOR_DELETE ? HELPER_SERVICE_MARKED_FOR_DELETION
                                                                 : HELPER_SERVICE_NOT_RUNNING;
    // Running, and from the new program: a service that was still running
    // would otherwise pass for the new one.
    WCHAR szRunning[MAX_PATH];
    SERVICE_STATUS_PROCESS status;
    if (!WaitForState(service.get(), SERVICE_RUNNING) || !QueryStatus(service.get(), &status))
        return HELPER_SERVICE_NOT_RUNNING;
    CKernelHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, status.dwProcessId));
    if (!process || !GetProcessImagePath(process.get(), szRunning, ARRAYSIZE(szRunning)) ||
        !SamePath(szRunning, szProgram))
        return HELPER_SERVICE_NOT_RUNNING;
    return HELPER_DONE;
}

HelperResult CheckProductServiceRemoved()
{
    CServiceHandle manager;
    CServiceHandle service(OpenProductService(SERVICE_CHANGE_CONFIG, &manager));
    if (!service)
        return GetLastError() == ERROR_SERVICE_DOES_NOT_EXIST ? HELPER_DONE : HELPER_SERVICE_STILL_PRESENT;
    // A change that changes nothing tells a service that is only waiting for
    // the last handle to it to close from one that was never deleted.
    if (!ChangeServiceConfigW(service.get(), SERVICE_NO_CHANGE, SERVICE_NO_CHANGE, SERVICE_NO_CHANGE, nullptr,
                              nullptr, nullptr, nullptr, nullptr, nullptr, nullptr) &&
        GetLastError() == ERROR_SERVICE_MARKED_FOR_DELETE)
        return HELPER_SERVICE_MARKED_FOR_DELETION;
    return HELPER_SERVICE_STILL_PRESENT;
}
