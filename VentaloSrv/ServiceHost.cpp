#include "ServiceHost.h"

#include <wtsapi32.h>

#include "ReminderState.h"
#include "ScopedHandles.h"
#include "ServicePlatform.h"
#include "ServiceRecovery.h"
#include "UsageClock.h"
#include "VentaloNames.h"

HANDLE g_hStopEvent = NULL;
LPTHREAD_START_ROUTINE g_pfnServiceWorker = UsageClockThread;

namespace {

const DWORD kAcceptedControls = SERVICE_ACCEPT_STOP | SERVICE_ACCEPT_SHUTDOWN | SERVICE_ACCEPT_SESSIONCHANGE;
const DWORD kPendingWaitHintMs = 3000;
const DWORD kWorkerStopTimeoutMs = 3000;
// The worker's stack is reserved at this size instead of the program's 2 MB:
// its own frames take a few kilobytes (three path buffers at most), and the
// system's process creation and user environment calls of a launch, the
// deepest it goes, stay well within it.
const SIZE_T kWorkerStackReserveBytes = 256 * 1024;

SERVICE_STATUS_HANDLE g_hStatus = NULL;
SERVICE_STATUS g_status = { SERVICE_WIN32_OWN_PROCESS, 0, 0, NO_ERROR, 0, 0, 0 };
DWORD g_dwCheckPoint = 1;

void ReportStatus(DWORD dwState, DWORD dwControls, BOOL bPending, DWORD dwExitCode = NO_ERROR)
{
    g_status.dwCurrentState = dwState;
    g_status.dwControlsAccepted = dwControls;
    g_status.dwWin32ExitCode = dwExitCode;
    g_status.dwServiceSpecificExitCode = 0;
    g_status.dwCheckPoint = bPending ? g_dwCheckPoint++ : 0;
    g_status.dwWaitHint = bPending ? kPendingWaitHintMs : 0;
    g_platform.pfnSetServiceStatus(g_hStatus, &g_status);
}

// Starts the worker and waits for the stop event, then for the worker. FALSE
// when the worker is still busy after the limit; it is left to the process
// exit. A worker that ends on its own ends the service with its error, so
// that the recovery actions start it again.
BOOL RunWorkerUntilStopped(HANDLE hStopEvent, DWORD* pdwExitCode)
{
    *pdwExitCode = NO_ERROR;
    CKernelHandle worker(CreateThread(NULL, kWorkerStackReserveBytes, g_pfnServiceWorker, hStopEvent,
                                      STACK_SIZE_PARAM_IS_A_RESERVATION, NULL));
    if (!worker) {
        WaitForSingleObject(hStopEvent, INFINITE);
        return TRUE;
    }
    HANDLE handles[] = { hStopEvent, worker.get() };
    if (WaitForMultipleObjects(ARRAYSIZE(handles), handles, FALSE, INFINITE) == WAIT_OBJECT_0 + 1) {
        DWORD dwWorkerResult = NO_ERROR;
        if (GetExitCodeThread(worker.get(), &dwWorkerResult))
            *pdwExitCode = dwWorkerResult;
        return TRUE;
    }
    return WaitForSingleObject(worker.get(), kWorkerStopTimeoutMs) == WAIT_OBJECT_0;
}

}  // namespace

void WINAPI ServiceMain(DWORD, LPWSTR*)
{
    g_hStatus = g_platform.pfnRegisterServiceCtrlHandlerEx(VENTALO_SERVICE_NAME, ServiceCtrlHandlerEx, NULL);
    if (!g_hStatus)
        return;
    ReportStatus(SERVICE_START_PENDING, 0, TRUE);

    CKernelHandle stopEvent(CreateEventW(NULL, TRUE, FALSE, NULL));
    g_hStopEvent = stopEvent.get();
    DWORD dwExitCode = NO_ERROR;
    if (stopEvent) {
        ReportStatus(SERVICE_RUNNING, kAcceptedControls, FALSE);
        SetServiceRecoveryActions();
        const BOOL bWorkerEnded = RunWorkerUntilStopped(stopEvent.get(), &dwExitCode);
        g_hStopEvent = NULL;
        // A worker still running may yet wait on the stop event: closing it
        // would make that wait fail over and over, or wait on whatever object
        // later gets the same handle value. The process exit closes it.
        if (bWorkerEnded)
            stopEvent.reset();
        else
            stopEvent.release();
    }
    ReportStatus(SERVICE_STOPPED, kAcceptedControls, FALSE, dwExitCode);
}

DWORD WINAPI ServiceCtrlHandlerEx(DWORD dwControl, DWORD dwEventType, LPVOID pEventData, LPVOID)
{
    switch (dwControl) {
    case SERVICE_CONTROL_STOP:
    case SERVICE_CONTROL_SHUTDOWN:
        // A repeated request while stopping (or after stopping) changes nothing.
        if (g_status.dwCurrentState != SERVICE_STOP_PENDING && g_status.dwCurrentState != SERVICE_STOPPED) {
            ReportStatus(SERVICE_STOP_PENDING, kAcceptedControls, TRUE);
            if (g_hStopEvent)
                g_platform.pfnSetEvent(g_hStopEvent);
        }
        break;
    case SERVICE_CONTROL_SESSIONCHANGE:
        if (dwEventType == WTS_SESSION_LOGON && pEventData)
            OnSessionLogon(static_cast<WTSSESSION_NOTIFICATION*>(pEventData)->dwSessionId);
        break;
    default:
        break;
    }
    return NO_ERROR;
}

void RunServiceDispatcher()
{
    WCHAR szName[] = VENTALO_SERVICE_NAME;
    SERVICE_TABLE_ENTRYW table[] = {
        { szName, ServiceMain },
        { NULL, NULL },
    };
    StartServiceCtrlDispatcherW(table);
}
