#include "UsageClock.h"

#include "ReminderState.h"
#include "ScopedHandles.h"
#include "ServiceLog.h"
#include "ServicePlatform.h"
#include "SettingsStore.h"
#include "VentaloNames.h"

namespace {

const double kSecondsPerMinute = 60.0;

SYSTEMTIME ReadClock()
{
    SYSTEMTIME now;
    g_platform.pfnGetSystemTime(&now);
    return now;
}

void RestartClock(UsageClock* c)
{
    c->anchorTime = ReadClock();
    c->dAccumulatedSeconds = 0.0;
    c->prevTickTime = c->anchorTime;
}

void SignalTimeUpdate(UsageClock* c)
{
    if (c->events.hTimeUpdate)
        g_platform.pfnSetEvent(c->events.hTimeUpdate);
}

// The reminder point becomes the usage time plus the postponement, held at
// the latest time a pair can hold.
void Postpone(UsageClock* c)
{
    UsageTimes& t = c->times;
    const DWORD dwOldHours = t.CheckedHours;
    const DWORD dwOldMinutes = t.CheckedMinutes;
    AddTime(t.PassedHours, t.PassedMinutes, t.DeferredHours, t.DeferredMinutes, &t.CheckedHours, &t.CheckedMinutes);
    SaveCheckedTime(t.CheckedHours, t.CheckedMinutes);
    // A point already held at the top cannot move any further: the reminder
    // acted on stays so, instead of coming back with every minute counted.
    const bool bHeldAtTop = t.CheckedHours == kMaxHours && t.CheckedMinutes == kMaxMinutesOfHour &&
                            dwOldHours == kMaxHours && dwOldMinutes == kMaxMinutesOfHour;
    if (!bHeldAtTop)
        ResetReminded();
    ReportTimeEvent(MSG_REMINDER_POSTPONED, t.CheckedHours, t.CheckedMinutes);
}

// What a change of the policies does beyond the values LoadUsageTimes put
// in force: a ReminderHours policy that took effect or changed lowers a
// reminder point above it, once; a forced switch overrides the stored one,
// and the stored one returns with the policy's removal.
void ApplyPolicyEffects(UsageClock* c, const Policies& previous)
{
    const Policies& p = c->policies;
    UsageTimes& t = c->times;
    DWORD dwApplied = 0;
    const BOOL bApplied = ReadAppliedReminderHours(&dwApplied);
    if (!p.bSet[PolicyReminderHours]) {
        if (bApplied)
            ForgetAppliedReminderHours();
    } else if (!bApplied || dwApplied != p.dwValue[PolicyReminderHours]) {
        const DWORD dwThreshold = p.dwValue[PolicyReminderHours];
        if (t.CheckedHours > dwThreshold || (t.CheckedHours == dwThreshold && t.CheckedMinutes > 0)) {
            t.CheckedHours = dwThreshold;
            t.CheckedMinutes = 0;
            SaveCheckedTime(t.CheckedHours, t.CheckedMinutes);
            ResetReminded();
        }
        SaveAppliedReminderHours(dwThreshold);
    }
    if (p.bSet[PolicyRemindersEnabled]) {
        SetAllowReminding(p.dwValue[PolicyRemindersEnabled] == 1);
    } else if (previous.bSet[PolicyRemindersEnabled]) {
        DWORD dwAllow = 0;
        SetAllowReminding(ReadRegistryDword(VALUE_ALLOW_REMINDING, &dwAllow) && dwAllow == 1);
    }
    for (int n = 0; n < kPolicyCount; ++n) {
        if (p.bSet[n] && (!previous.bSet[n] || previous.dwValue[n] != p.dwValue[n]))
            ReportPolicyApplied(kPolicyDefinitions[n].pszValueName, p.dwValue[n]);
    }
}

// Reloads the values; what a policy put in force goes back to what the
// store holds, or to the default where it holds nothing.
void ReloadWithPolicies(UsageClock* c)
{
    const Policies previous = c->policies;
    if (previous.bSet[PolicyReminderHours]) {
        c->times.RemindingHours = kDefaultUsageTimes.RemindingHours;
        c->times.RemindingMinutes = kDefaultUsageTimes.RemindingMinutes;
    }
    if (previous.bSet[PolicyPostponeHours]) {
        c->times.DeferredHours = kDefaultUsageTimes.DeferredHours;
        c->times.DeferredMinutes = kDefaultUsageTimes.DeferredMinutes;
    }
    LoadUsageTimes(&c->times, &c->policies);
    ApplyPolicyEffects(c, previous);
}

// The policies are looked at with every committed minute, without a wake-up
// of their own; a change reloads the values as a Config Update does.
void CheckPolicies(UsageClock* c)
{
    Policies now;
    ReadPolicies(&now);
    // A postponement policy above the threshold in force is left out at the
    // load; while the threshold policy stays as it was, that threshold is the
    // one in the record.
    if (now.bSet[PolicyPostponeHours] && now.dwValue[PolicyPostponeHours] > c->times.RemindingHours) {
        now.bSet[PolicyPostponeHours] = FALSE;
        now.dwValue[PolicyPostponeHours] = 0;
    }
    if (!SamePolicies(now, c->policies))
        ReloadWithPolicies(c);
}

void OnFuncEnable(UsageClock* c)
{
    // Forced off by a policy: the switch stays as the organization set it.
    if (c->policies.bSet[PolicyRemindersEnabled])
        return;
    SaveAllowReminding(TRUE);
    if (EnableReminding())
        return;
    ReportServiceEvent(MSG_REMINDERS_ON);
    // Switching on at a point already due postpones instead of reminding at once.
    if (IsReminderDue(c->times))
        Postpone(c);
}

void OnTimeReset(UsageClock* c)
{
    UsageTimes& t = c->times;
    SavePassedTime(0, 0);
    if (t.PassedHours != 0)
        SignalTimeUpdate(c);
    t.PassedHours = 0;
    t.PassedMinutes = 0;
    t.CheckedHours = t.RemindingHours;
    t.CheckedMinutes = t.RemindingMinutes;
    SaveCheckedTime(t.CheckedHours, t.CheckedMinutes);
    RestartClock(c);
    ResetReminded();
    ReportTimeEvent(MSG_USAGE_RESET, t.CheckedHours, t.CheckedMinutes);
}

void OnConfigUpdate(UsageClock* c)
{
    ReloadWithPolicies(c);
    RestartClock(c);
    ResetReminded();
    c->bFirstPass = FALSE;
    RunDueCheck(c->times);
}

void CommitMinutes(UsageClock* c, DWORD dwMinutes)
{
    UsageTimes& t = c->times;
    c->dAccumulatedSeconds -= dwMinutes * kSecondsPerMinute;
    const DWORD dwOldHours = t.PassedHours;
    // At the top the usage time stays there rather than wrap round to 0:00.
    AddTime(t.PassedHours, t.PassedMinutes, 0, dwMinutes, &t.PassedHours, &t.PassedMinutes);
    SavePassedTime(t.PassedHours, t.PassedMinutes);
    if (t.PassedHours != dwOldHours)
        SignalTimeUpdate(c);
}

// Returns the whole minutes the tick committed. An implausible step (sleep,
// hibernation, a clock change) counts as exactly one tick and drops the
// seconds pending since the anchor.
DWORD Tick(UsageClock* c)
{
    // Events that could not be had (a name taken by another program while the
    // service was stopped) are asked for again; counting never waits for them.
    if (++c->dwTicksSinceRetry >= kTicksPerEventRetry) {
        c->dwTicksSinceRetry = 0;
        if (HasMissingServiceEvents(c->events))
            CreateServiceEvents(&c->events);
    }
    SYSTEMTIME now = ReadClock();
    double dStep;
    if (!ElapsedSeconds(now, c->prevTickTime, kTickSeconds, &dStep)) {
        c->dAccumulatedSeconds += kTickSeconds;
        c->anchorTime = now;
    } else {
        double dPending;
        ElapsedSeconds(now, c->anchorTime, 0, &dPending);
        if (c->dAccumulatedSeconds + dPending >= kSecondsPerMinute) {
            c->dAccumulatedSeconds += dPending;
            c->anchorTime = now;
        }
    }
    c->prevTickTime = now;
    DWORD dwMinutes = static_cast<DWORD>(static_cast<LONG>(c->dAccumulatedSeconds) / 60);
    if (dwMinutes > 0)
        CommitMinutes(c, dwMinutes);
    return dwMinutes;
}

// The handle at a position of the wait list.
HANDLE* WaitSlot(UsageClock* c, int nPosition)
{
    switch (nPosition) {
    case WaitStop:
        return &c->hStopEvent;
    case WaitFuncEnable:
        return &c->events.hFuncEnable;
    case WaitFuncDisable:
        return &c->events.hFuncDisable;
    case WaitTimeReset:
        return &c->events.hTimeReset;
    case WaitRemindLater:
        return &c->events.hRemindLater;
    case WaitConfigUpdate:
        return &c->events.hConfigUpdate;
    default:
        return &c->hManager;
    }
}

// The manager ended without any decision (closed from outside, replaced by a
// second start, ended at logoff, crashed): the reminder counts as never
// shown, and is due again after a short grace.
void OnManagerEnded(UsageClock* c)
{
    CKernelHandle ended(c->hManager);
    c->hManager = NULL;
    if (c->bManagerDecided || !IsReminderDue(c->times))
        return;
    UsageTimes& t = c->times;
    if (60 - t.PassedMinutes >= kShortestGraceMinutes) {
        t.CheckedHours = t.PassedHours + 1;
        t.CheckedMinutes = 0;
    } else {
        const DWORD dwTotal = t.PassedMinutes + kShortestGraceMinutes;
        t.CheckedHours = t.PassedHours + dwTotal / 60;
        t.CheckedMinutes = dwTotal % 60;
    }
    SaveCheckedTime(t.CheckedHours, t.CheckedMinutes);
    ResetReminded();
}

// A wait that failed has a handle in its list that cannot be waited on. Such
// a handle is no longer one of ours: it is dropped, not closed, and the event
// is asked for again with the other missing ones. Returns FALSE when the stop
// event itself is gone, which leaves the worker nothing to end on.
BOOL DropFailedHandles(UsageClock* c, BOOL* pbDropped)
{
    *pbDropped = FALSE;
    for (int n = 0; n < kUsageClockWaitCount; ++n) {
        HANDLE* phSlot = WaitSlot(c, n);
        DWORD dwFlags;
        if (!*phSlot || GetHandleInformation(*phSlot, &dwFlags))
            continue;
        if (n == WaitStop) {
            c->dwError = ERROR_INVALID_HANDLE;
            return FALSE;
        }
        *phSlot = NULL;
        *pbDropped = TRUE;
    }
    return TRUE;
}

}  // namespace

BOOL ElapsedSeconds(const SYSTEMTIME& later, const SYSTEMTIME& earlier, DWORD dwExpected, double* pSeconds)
{
    int nLaterHour = later.wHour;
    if (nLaterHour < earlier.wHour)
        nLaterHour += 24;
    int nWhole = ((nLaterHour - earlier.wHour) * 60 + later.wMinute - earlier.wMinute) * 60 + later.wSecond -
                 earlier.wSecond;
    double dSeconds = nWhole + (later.wMilliseconds - earlier.wMilliseconds) / 1000.0;
    if (dwExpected == 0) {
        *pSeconds = dSeconds;
        return TRUE;
    }
    LONG nTruncated = static_cast<LONG>(dSeconds);
    LONG nExpected = static_cast<LONG>(dwExpected);
    LONG nDeviation = nTruncated > nExpected ? nTruncated - nExpected : nExpected - nTruncated;
    if (nDeviation >= nExpected / 2) {
        *pSeconds = dwExpected;
        return FALSE;
    }
    *pSeconds = dSeconds;
    return TRUE;
}

void InitUsageClock(UsageClock* c, HANDLE hStopEvent, const ServiceEvents& events)
{
    DWORD dwAllow = 0;
    SetAllowReminding(ReadRegistryDword(VALUE_ALLOW_REMINDING, &dwAllow) && dwAllow == 1);

    c->hStopEvent = hStopEvent;
    c->events = events;
    c->hManager = NULL;
    c->bManagerDecided = FALSE;

    c->times = kDefaultUsageTimes;
    c->policies = Policies{};
    const Policies none = c->policies;
    LoadUsageTimes(&c->times, &c->policies);
    ApplyPolicyEffects(c, none);
    RestartClock(c);
    c->bFirstPass = TRUE;
    c->dwTickMs = kTickMs;
    c->dwTicksSinceRetry = 0;
    c->dwError = ERROR_SUCCESS;
}

DWORD WaitOnUsageClock(UsageClock* c, DWORD dwTimeoutMs)
{
    HANDLE hStarted = TakeStartedManager();
    if (hStarted) {
        CKernelHandle previous(c->hManager);
        c->hManager = hStarted;
        c->bManagerDecided = FALSE;
    }
    HANDLE handles[kUsageClockWaitCount];
    int positions[kUsageClockWaitCount];
    DWORD dwCount = 0;
    for (int n = 0; n < kUsageClockWaitCount; ++n) {
        HANDLE hSlot = *WaitSlot(c, n);
        if (hSlot) {
            handles[dwCount] = hSlot;
            positions[dwCount] = n;
            ++dwCount;
        }
    }
    if (dwCount == 0)
        return WAIT_FAILED;
    DWORD dwResult = WaitForMultipleObjects(dwCount, handles, FALSE, dwTimeoutMs);
    if (dwResult == WAIT_TIMEOUT)
        return WAIT_TIMEOUT;
    if (dwResult >= WAIT_OBJECT_0 && dwResult < WAIT_OBJECT_0 + dwCount)
        return WAIT_OBJECT_0 + positions[dwResult - WAIT_OBJECT_0];
    return WAIT_FAILED;
}

BOOL HandleWaitResult(UsageClock* c, DWORD dwWaitResult)
{
    if (dwWaitResult >= WAIT_OBJECT_0 + WaitFuncEnable && dwWaitResult <= WAIT_OBJECT_0 + WaitRemindLater)
        c->bManagerDecided = TRUE;
    switch (dwWaitResult) {
    case WAIT_OBJECT_0 + WaitStop:
        return FALSE;
    case WAIT_OBJECT_0 + WaitFuncEnable:
        OnFuncEnable(c);
        break;
    case WAIT_OBJECT_0 + WaitFuncDisable:
        if (!MayTurnRemindersOff(c->policies))
            break;
        SaveAllowReminding(FALSE);
        if (DisableReminding())
            ReportServiceEvent(MSG_REMINDERS_OFF);
        break;
    case WAIT_OBJECT_0 + WaitTimeReset:
        OnTimeReset(c);
        break;
    case WAIT_OBJECT_0 + WaitRemindLater:
        if (IsReminderDue(c->times))
            Postpone(c);
        break;
    case WAIT_OBJECT_0 + WaitConfigUpdate:
        OnConfigUpdate(c);
        return TRUE;
    case WAIT_OBJECT_0 + WaitManagerEnded:
        OnManagerEnded(c);
        break;
    case WAIT_TIMEOUT:
        if (Tick(c) > 0) {
            CheckPolicies(c);
            c->bFirstPass = FALSE;
            RunDueCheck(c->times);
            return TRUE;
        }
        break;
    case WAIT_FAILED: {
        // Never an idle worker: the next wait is on what is left.
        BOOL bDropped;
        if (!DropFailedHandles(c, &bDropped))
            return FALSE;
        if (bDropped)
            return TRUE;
        // Nothing to blame: the tick is waited for on the stop event alone.
        DWORD dwStop = WaitForSingleObject(c->hStopEvent, c->dwTickMs);
        if (dwStop == WAIT_OBJECT_0)
            return FALSE;
        if (dwStop == WAIT_FAILED) {
            c->dwError = ERROR_INVALID_HANDLE;
            return FALSE;
        }
        return HandleWaitResult(c, WAIT_TIMEOUT);
    }
    default:
        break;
    }
    if (c->bFirstPass) {
        c->bFirstPass = FALSE;
        RunDueCheck(c->times);
    }
    return TRUE;
}

void RunUsageClock(UsageClock* c)
{
    while (HandleWaitResult(c, WaitOnUsageClock(c, c->dwTickMs))) {
    }
}

DWORD WINAPI UsageClockThread(LPVOID pStopEvent)
{
    ServiceEvents events = {};
    CreateServiceEvents(&events);
    UsageClock clock;
    InitUsageClock(&clock, static_cast<HANDLE>(pStopEvent), events);
    ReportStarted(clock.times.PassedHours, clock.times.PassedMinutes, clock.times.CheckedHours,
                  clock.times.CheckedMinutes);
    if (HasMissingServiceEvents(events)) {
        WCHAR szMissing[512];
        NameMissingServiceEvents(events, szMissing, ARRAYSIZE(szMissing));
        ReportServiceEvent(MSG_EVENTS_NOT_CREATED, szMissing);
    }
    RunUsageClock(&clock);
    CloseUsageClock(&clock);
    ReportTimeEvent(MSG_SERVICE_STOPPED, clock.times.PassedHours, clock.times.PassedMinutes);
    return clock.dwError;
}

void CloseUsageClock(UsageClock* c)
{
    CloseServiceEvents(&c->events);
    CKernelHandle manager(c->hManager);
    c->hManager = NULL;
}
