// The benchmark's baseline: a service that does nothing at all. It registers,
// reports running, waits for a stop request and reports stopped, so that
// measuring it beside VentaloSrv shows what Wine and a service process cost
// by themselves.
#include <windows.h>

namespace {

SERVICE_STATUS_HANDLE g_hStatus = NULL;
SERVICE_STATUS g_status = { SERVICE_WIN32_OWN_PROCESS, 0, 0, NO_ERROR, 0, 0, 0 };
HANDLE g_hStop = NULL;

void Report(DWORD dwState)
{
    g_status.dwCurrentState = dwState;
    g_status.dwControlsAccepted = dwState == SERVICE_RUNNING ? SERVICE_ACCEPT_STOP : 0;
    SetServiceStatus(g_hStatus, &g_status);
}

DWORD WINAPI Handler(DWORD dwControl, DWORD, LPVOID, LPVOID)
{
    if (dwControl == SERVICE_CONTROL_STOP) {
        Report(SERVICE_STOP_PENDING);
        SetEvent(g_hStop);
    }
    return NO_ERROR;
}

void WINAPI BaselineMain(DWORD, LPWSTR*)
{
    g_hStatus = RegisterServiceCtrlHandlerExW(L"VentaloBaseline", Handler, NULL);
    if (!g_hStatus)
        return;
    g_hStop = CreateEventW(NULL, TRUE, FALSE, NULL);
    Report(SERVICE_RUNNING);
    WaitForSingleObject(g_hStop, INFINITE);
    Report(SERVICE_STOPPED);
}

}  // namespace

int wmain()
{
    WCHAR szName[] = L"VentaloBaseline";
    SERVICE_TABLE_ENTRYW table[] = { { szName, BaselineMain }, { NULL, NULL } };
    StartServiceCtrlDispatcherW(table);
    return 0;
}
