// Which dialog a start request opens, and the dialog thread that runs it.
#pragma once

#include <windows.h>

#include <atomic>

// The dialog state a start request (WM_START_DIALOG's wParam and lParam)
// asks for: wParam 0 with lParam 1 the reminder, with lParam 0 the settings
// page (on or off as bRemindingOn says); wParam 1 with lParam 1 to 7 that
// state. 0 for anything else: no valid page, the manager closes.
int DialogStateForRequest(WPARAM wParam, LPARAM lParam, bool bRemindingOn);

// Set once, by whichever thread first begins the end of the dialogs (the
// dialog thread when they are done, the frame when it closes); never cleared.
extern std::atomic<LONG> g_bClosing;
// The frame that WM_DIALOGS_DONE goes to.
extern std::atomic<HWND> g_hWndMainFrame;
// Set by the frame when the dialog thread did not end in time after the
// dialogs were stopped. Such a thread is abandoned: the process must end
// without running its static destructors under it.
extern bool g_bDialogThreadAbandoned;

// The dialog thread: the reminder or settings dialog for states 1 to 3, then
// the result message when the state has become 4 to 7 and closing has not
// begun; then, unless the end has begun already, WM_DIALOGS_DONE to the frame.
DWORD WINAPI DialogThreadProc(LPVOID);
