// The service's shell towards the service control manager.
#pragma once

#include <windows.h>

// Set when the service is asked to stop; the worker's only signal to end.
extern HANDLE g_hStopEvent;

// The worker ServiceMain starts, with the stop event as its argument:
// UsageClockThread; tests put their own in its place.
extern LPTHREAD_START_ROUTINE g_pfnServiceWorker;

void WINAPI ServiceMain(DWORD dwArgc, LPWSTR* ppszArgv);
DWORD WINAPI ServiceCtrlHandlerEx(DWORD dwControl, DWORD dwEventType, LPVOID pEventData, LPVOID pContext);

// Connects the process to the service control manager; returns when the
// service has stopped, or at once when the process was not started as a service.
void RunServiceDispatcher();
