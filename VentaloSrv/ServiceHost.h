// The service's shell towards the service control manager.
#pragma once

#include <windows.h>

// Set when the service is asked to stop; the worker's only signal to end.
extern HANDLE g_hStopEvent;

void WINAPI ServiceMain(DWORD dwArgc, LPWSTR* ppszArgv);
DWORD WINAPI ServiceCtrlHandlerEx(DWORD dwControl, DWORD dwEventType, LPVOID pEventData, LPVOID pContext);

// Connects the process to the service control manager; returns when the
// service has stopped, or at once when the process was not started as a service.
void RunServiceDispatcher();
