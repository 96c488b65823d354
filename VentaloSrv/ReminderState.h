// The reminder flags that the worker and the control handler share, and the
// two rules that decide whether a due reminder starts the manager. Every change
// of the flags happens under one lock, and the manager is started only after
// the lock is released, so one session gets at most one start per reminder.
#pragma once

#include <windows.h>

#include "UsageStore.h"

extern BOOL g_bAllowReminding;   // reminders are switched on
extern BOOL g_bReminded;         // the current due reminder has been acted on
extern DWORD g_dwLastSessionId;  // session the manager was last started into; 0 for none

void SetAllowReminding(BOOL bAllow);

// Returns the previous value of g_bAllowReminding.
BOOL EnableReminding();

// The reminder point moved, the usage time was reset or the values reloaded:
// the next due reminder is a new one.
void ResetReminded();

// Acts once on a due reminder: starts the manager when a user is active at
// the console, reminders are on and that session has not had it yet.
void RunDueCheck(const UsageTimes& times);

// A user logged on to a session: when a due reminder has been acted on and the
// session is a new one, the manager is started for it.
void OnSessionLogon(DWORD dwSessionId);
