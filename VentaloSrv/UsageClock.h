// The service's worker: counts usage minutes from a 10-second clock, carries
// out what the user decided in the manager and acts on due reminders.
#pragma once

#include <windows.h>

#include "ServiceEvents.h"
#include "UsageStore.h"

// Length from the earlier to the later reading, from their hour, minute,
// second and millisecond fields; one midnight is bridged. With an expected
// length, a measurement whose whole seconds differ from it by half of it or
// more is implausible and reported as exactly the expected length.
BOOL ElapsedSeconds(const SYSTEMTIME& later, const SYSTEMTIME& earlier, DWORD dwExpected, double* pSeconds);

// Positions in the wait list; with several events set the lowest is handled first.
enum UsageClockWait {
    WaitStop,
    WaitFuncEnable,
    WaitFuncDisable,
    WaitTimeReset,
    WaitRemindLater,
    WaitConfigUpdate,
    kUsageClockWaitCount
};

const DWORD kTickMs = 10000;
const DWORD kTickSeconds = kTickMs / 1000;

struct UsageClock {
    UsageTimes times;
    HANDLE waitList[kUsageClockWaitCount];
    HANDLE hTimeUpdateEvent;
    double dAccumulatedSeconds;  // measured but not yet committed as minutes
    SYSTEMTIME anchorTime;       // seconds since the anchor are pending
    SYSTEMTIME prevTickTime;
    BOOL bFirstPass;             // the first wake-up of any kind runs the due check
    DWORD dwFailedWaitMs;        // how long a failed wait idles on the stop event
};

// Reads the switch and the time values and starts the clock at the current time.
void InitUsageClock(UsageClock* pClock, HANDLE hStopEvent, const ServiceEvents& events);

// Handles one result of the wait on the wait list; FALSE ends the worker.
BOOL HandleWaitResult(UsageClock* pClock, DWORD dwWaitResult);

// Waits and handles results until the stop event is reported.
void RunUsageClock(UsageClock* pClock);

// The worker's routine; its argument is the service's stop event.
DWORD WINAPI UsageClockThread(LPVOID pStopEvent);
