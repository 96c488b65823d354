#include "UsageClock.h"

#include "ReminderState.h"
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
    if (c->hTimeUpdateEvent)
        g_platform.pfnSetEvent(c->hTimeUpdateEvent);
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
}

void OnFuncEnable(UsageClock* c)
{
    SaveAllowReminding(TRUE);
    // Switching on at a point already due postpones instead of reminding at once.
    if (!EnableReminding() && IsReminderDue(c->times))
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
}

void OnConfigUpdate(UsageClock* c)
{
    LoadUsageTimes(&c->times);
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

    c->waitList[WaitStop] = hStopEvent;
    c->waitList[WaitFuncEnable] = events.hFuncEnable;
    c->waitList[WaitFuncDisable] = events.hFuncDisable;
    c->waitList[WaitTimeReset] = events.hTimeReset;
    c->waitList[WaitRemindLater] = events.hRemindLater;
    c->waitList[WaitConfigUpdate] = events.hConfigUpdate;
    c->hTimeUpdateEvent = events.hTimeUpdate;

    c->times = kDefaultUsageTimes;
    LoadUsageTimes(&c->times);
    RestartClock(c);
    c->bFirstPass = TRUE;
    c->dwFailedWaitMs = kTickMs;
}

BOOL HandleWaitResult(UsageClock* c, DWORD dwWaitResult)
{
    switch (dwWaitResult) {
    case WAIT_OBJECT_0 + WaitStop:
        return FALSE;
    case WAIT_OBJECT_0 + WaitFuncEnable:
        OnFuncEnable(c);
        break;
    case WAIT_OBJECT_0 + WaitFuncDisable:
        SaveAllowReminding(FALSE);
        SetAllowReminding(FALSE);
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
    case WAIT_TIMEOUT:
        if (Tick(c) > 0) {
            c->bFirstPass = FALSE;
            RunDueCheck(c->times);
            return TRUE;
        }
        break;
    case WAIT_FAILED:
        // Without its events the worker idles until it is told to stop. It
        // starts no manager either: the user's choice could reach nobody.
        if (WaitForSingleObject(c->waitList[WaitStop], c->dwFailedWaitMs) == WAIT_OBJECT_0)
            return FALSE;
        return TRUE;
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
    while (HandleWaitResult(c, WaitForMultipleObjects(kUsageClockWaitCount, c->waitList, FALSE, kTickMs))) {
    }
}

DWORD WINAPI UsageClockThread(LPVOID pStopEvent)
{
    ServiceEvents events = {};
    CreateServiceEvents(&events);
    UsageClock clock;
    InitUsageClock(&clock, static_cast<HANDLE>(pStopEvent), events);
    RunUsageClock(&clock);
    CloseServiceEvents(&events);
    return 0;
}
