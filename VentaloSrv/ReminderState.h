// The reminder flags that the worker and the control handler share, and the
// two rules that decide whether a due reminder starts the manager. Every change
// of the flags happens under one lock, and the manager is started only after
// the lock is released, so one session gets at most one start per reminder.
#pragma once

#include <windows.h>

#include "UsageStore.h"

// The three flags, copied together under the lock.
struct ReminderFlags {
    BOOL bAllowReminding;   // reminders are switched on
    BOOL bReminded;         // the current due reminder has been acted on
    DWORD dwLastSessionId;  // session the manager was last started into; 0 for none
};

ReminderFlags ReadReminderFlags();

// Puts all three flags in the given state at once (a fresh start of the
// worker, and tests that begin from a known state).
void ResetReminderFlags(const ReminderFlags& flags);

void SetAllowReminding(BOOL bAllow);

// Each returns the previous value of g_bAllowReminding.
BOOL EnableReminding();
BOOL DisableReminding();

// The reminder point moved, the usage time was reset or the values reloaded:
// the next due reminder is a new one.
void ResetReminded();

// Acts once on a due reminder: starts the manager when a user is active at
// the console, reminders are on and that session has not had it yet.
void RunDueCheck(const UsageTimes& times);

// A user logged on to a session: when a due reminder has been acted on and the
// session is a new one, the manager is started for it.
void OnSessionLogon(DWORD dwSessionId);

// The process of the manager started last by either rule, handed to the
// worker, which watches it; null when none was started since the last call.
// A manager started before the worker took the previous one replaces it.
HANDLE TakeStartedManager();
