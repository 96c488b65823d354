// The benchmark's baselines: a service that does nothing at all. It registers,
// reports running, waits for a stop request and reports stopped, so that
// measuring it beside VentaloSrv shows what Wine and a service process cost
// by themselves. Started with -worker, it also keeps one thread waiting for
// the stop request, with VentaloSrv's worker stack reservation: what a
// thread alone costs, apart from what VentaloSrv's worker does and holds.
#include <windows.h>

#include <cwchar>

namespace {

const SIZE_T kWorkerStackReserveBytes = 256 * 1024;

SERVICE_STATUS_HANDLE g_hStatus = NULL;
SERVICE_STATUS g_status = { SERVICE_WIN32_OWN_PROCESS, 0, 0, NO_ERROR, 0, 0, 0 };
HANDLE g_hStop = NULL;
bool g_bWorker = false;
WCHAR g_szName[32] = L"VentaloBaseline";

DWORD WINAPI IdleWorker(LPVOID)
{
    WaitForSingleObject(g_hStop, INFINITE);
    return 0;
}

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
    g_hStatus = RegisterServiceCtrlHandlerExW(g_szName, Handler, NULL);
    if (!g_hStatus)
        return;
    g_hStop = CreateEventW(NULL, TRUE, FALSE, NULL);
    HANDLE hWorker = g_bWorker ? CreateThread(NULL, kWorkerStackReserveBytes, IdleWorker, NULL,
                                              STACK_SIZE_PARAM_IS_A_RESERVATION, NULL)
                               : NULL;
    Report(SERVICE_RUNNING);
    WaitForSingleObject(g_hStop, INFINITE);
    if (hWorker) {
        WaitForSingleObject(hWorker, INFINITE);
        CloseHandle(hWorker);
    }
    Report(SERVICE_STOPPED);
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    g_bWorker = argc > 1 && wcscmp(argv[1], L"-worker") == 0;
    if (g_bWorker)
        wcscpy(g_szName, L"VentaloBaselineWorker");
    SERVICE_TABLE_ENTRYW table[] = { { g_szName, BaselineMain }, { NULL, NULL } };
    StartServiceCtrlDispatcherW(table);
    return 0;
}
