#include "ReminderState.h"

#include "Launcher.h"
#include "ScopedHandles.h"
#include "ServiceLog.h"
#include "ServicePlatform.h"

namespace {

// Shared by the worker and the control handler; read and written only under
// g_reminderLock.
BOOL g_bAllowReminding = FALSE;
BOOL g_bReminded = FALSE;
DWORD g_dwLastSessionId = 0;
SRWLOCK g_reminderLock = SRWLOCK_INIT;
// Started by the due check or by the logon rule on the handler's thread; the
// worker takes it over. Guarded by g_reminderLock.
CKernelHandle g_startedManager;

class ReminderLock {
public:
    ReminderLock() { AcquireSRWLockExclusive(&g_reminderLock); }
    ~ReminderLock() { ReleaseSRWLockExclusive(&g_reminderLock); }
    ReminderLock(const ReminderLock&) = delete;
    ReminderLock& operator=(const ReminderLock&) = delete;
};

BOOL IsSessionActive(DWORD dwSessionId)
{
    LPWSTR pBuffer = NULL;
    DWORD cbBuffer = 0;
    if (!g_platform.pfnQuerySessionInformation(WTS_CURRENT_SERVER_HANDLE, dwSessionId, WTSConnectState,
                                               &pBuffer, &cbBuffer))
        return FALSE;
    BOOL bActive = FALSE;
    if (pBuffer) {
        if (cbBuffer >= sizeof(WTS_CONNECTSTATE_CLASS))
            bActive = *reinterpret_cast<WTS_CONNECTSTATE_CLASS*>(pBuffer) == WTSActive;
        g_platform.pfnFreeMemory(pBuffer);
    }
    return bActive;
}

// Steps of the due check that run under the lock; TRUE when the manager is to
// be started.
BOOL ClaimDueReminder(const UsageTimes& times, DWORD* pdwSessionId)
{
    ReminderLock lock;
    if (g_bReminded || !IsReminderDue(times))
        return FALSE;
    g_bReminded = TRUE;
    DWORD dwSessionId = g_platform.pfnGetActiveConsoleSessionId();
    if (dwSessionId == 0xFFFFFFFF)
        return FALSE;
    if (!IsSessionActive(dwSessionId) || dwSessionId == 0 || dwSessionId == g_dwLastSessionId)
        return FALSE;
    g_dwLastSessionId = dwSessionId;
    *pdwSessionId = dwSessionId;
    return g_bAllowReminding;
}

BOOL ClaimLogonSession(DWORD dwSessionId)
{
    ReminderLock lock;
    if (!g_bReminded || dwSessionId == g_dwLastSessionId)
        return FALSE;
    g_dwLastSessionId = dwSessionId;
    return g_bAllowReminding;
}

// The launch itself runs outside the lock; only the handle passes under it.
void LaunchAndHandOver(DWORD dwSessionId)
{
    HANDLE hProcess = NULL;
    DWORD dwError = ERROR_SUCCESS;
    LaunchManager(&hProcess, &dwError);
    if (!hProcess) {
        ReportManagerNotStarted(dwSessionId, dwError);
        return;
    }
    ReportReminderShown(dwSessionId);
    ReminderLock lock;
    g_startedManager.reset(hProcess);
}

}  // namespace

ReminderFlags ReadReminderFlags()
{
    ReminderLock lock;
    return ReminderFlags{g_bAllowReminding, g_bReminded, g_dwLastSessionId};
}

void ResetReminderFlags(const ReminderFlags& flags)
{
    ReminderLock lock;
    g_bAllowReminding = flags.bAllowReminding;
    g_bReminded = flags.bReminded;
    g_dwLastSessionId = flags.dwLastSessionId;
}

void SetAllowReminding(BOOL bAllow)
{
    ReminderLock lock;
    g_bAllowReminding = bAllow;
}

BOOL EnableReminding()
{
    ReminderLock lock;
    BOOL bWasOn = g_bAllowReminding;
    g_bAllowReminding = TRUE;
    return bWasOn;
}

BOOL DisableReminding()
{
    ReminderLock lock;
    BOOL bWasOn = g_bAllowReminding;
    g_bAllowReminding = FALSE;
    return bWasOn;
}

void ResetReminded()
{
    ReminderLock lock;
    g_bReminded = FALSE;
    g_dwLastSessionId = 0;
}

void RunDueCheck(const UsageTimes& times)
{
    DWORD dwSessionId = 0;
    if (ClaimDueReminder(times, &dwSessionId))
        LaunchAndHandOver(dwSessionId);
}

void OnSessionLogon(DWORD dwSessionId)
{
    if (ClaimLogonSession(dwSessionId))
        LaunchAndHandOver(dwSessionId);
}

HANDLE TakeStartedManager()
{
    ReminderLock lock;
    return g_startedManager.release();
}

