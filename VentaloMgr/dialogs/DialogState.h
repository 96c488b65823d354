// What the dialog thread and the main frame share about the dialogs: the
// dialog state (the page to show, then the result to confirm) and the open
// dialogs' windows, each a single value read and written atomically.
#pragma once

#include <windows.h>

#include <atomic>

enum DialogState : int {
    DialogStateNone = 0,             // nothing requested yet
    DialogStateRemind = 1,           // reminder page
    DialogStateSettingsOn = 2,       // settings page, reminders on
    DialogStateSettingsOff = 3,      // settings page, reminders off
    DialogStateRemindTurnedOff = 4,  // result: reminders switched off from the reminder page
    DialogStateTurnedOn = 5,         // result: reminders switched on on the settings page
    DialogStateTurnedOff = 6,        // result: reminders switched off on the settings page
    DialogStateTimeReset = 7,        // result: usage time reset on the settings page
};

inline bool IsResultState(int nState)
{
    return nState >= DialogStateRemindTurnedOff && nState <= DialogStateTimeReset;
}

extern std::atomic<int> g_nDialogState;
// Null when no such dialog is open; the main frame posts WM_CLOSE to them.
extern std::atomic<HWND> g_hWndWelcomeDlg;
extern std::atomic<HWND> g_hWndMessageDlg;
