// What a start of the manager asks for, decided from its command line, and
// how it settles with a manager already running in the session: pure rules
// that the application object applies.
#pragma once

#include <windows.h>

// 0: no option (settings page); 1: -remind; N + 2: -page=N (modulo 2^32).
// Compared unsigned throughout.
typedef DWORD StartMode;

constexpr StartMode kStartModeNone = 0;
constexpr StartMode kStartModeRemind = 1;

// "-remind" anywhere (case-sensitive) gives 1 and every occurrence is
// removed; then "-page=" anywhere wins: every occurrence is removed and what
// is left is read as the C library reads an integer (blanks, a sign, digits;
// 0 without digits; saturated instead of overflowing) and 2 added.
StartMode ParseStartMode(LPCWSTR pszArguments);

// Whether this start counts as the user's: anything but the reminder
// (1), page 1 (3) and page 4 (6, reminders switched off from the reminder).
bool IsUserStart(StartMode nStartMode);

// What to do about a manager that already runs in the session.
enum class RunningManagerAction {
    BringToFront,  // show its dialog in front and end this start
    Quit,          // end this start, nothing else
    CloseAndStart  // close it, wait for its frame to go, then run
};
RunningManagerAction DecideRunningManagerAction(StartMode nStartMode, bool bRunningUserStarted);

// The start request posted to the main frame (WM_START_DIALOG).
struct StartRequest {
    WPARAM wParam;
    LPARAM lParam;
};
StartRequest MakeStartRequest(StartMode nStartMode);
