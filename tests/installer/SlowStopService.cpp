// Test-only service that registers as VentaloService and, asked to stop,
// reports stop-pending and takes the number of milliseconds given as its
// first argument before it reports stopped.
#include <windows.h>

#include <cwchar>

namespace {

wchar_t g_name[] = L"VentaloService";
SERVICE_STATUS_HANDLE g_status = NULL;
HANDLE g_stopRequested = NULL;
DWORD g_stopDelayMs = 0;

void Report(DWORD state)
{
    SERVICE_STATUS status = {};
    status.dwServiceType = SERVICE_WIN32_OWN_PROCESS;
    status.dwCurrentState = state;
    status.dwControlsAccepted = state == SERVICE_RUNNING ? SERVICE_ACCEPT_STOP : 0;
    status.dwWaitHint = state == SERVICE_STOP_PENDING ? g_stopDelayMs + 1000 : 0;
    SetServiceStatus(g_status, &status);
}

DWORD WINAPI Handler(DWORD control, DWORD, LPVOID, LPVOID)
{
    if (control == SERVICE_CONTROL_STOP) {
        Report(SERVICE_STOP_PENDING);
        SetEvent(g_stopRequested);
    }
    return NO_ERROR;
}

void WINAPI Main(DWORD, LPWSTR*)
{
    g_status = RegisterServiceCtrlHandlerExW(g_name, Handler, NULL);
    if (!g_status)
        return;
    Report(SERVICE_RUNNING);
    WaitForSingleObject(g_stopRequested, INFINITE);
    Sleep(g_stopDelayMs);
    Report(SERVICE_STOPPED);
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc > 1)
        g_stopDelayMs = wcstoul(argv[1], NULL, 10);
    g_stopRequested = CreateEventW(NULL, TRUE, FALSE, NULL);
    SERVICE_TABLE_ENTRYW table[] = {{g_name, Main}, {NULL, NULL}};
    StartServiceCtrlDispatcherW(table);
    return 0;
}
