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

// Positions in the wait list; with several events set the lowest is handled
// first. A position whose handle is missing is left out of the wait.
enum UsageClockWait {
    WaitStop,
    WaitFuncEnable,
    WaitFuncDisable,
    WaitTimeReset,
    WaitRemindLater,
    WaitConfigUpdate,
    // Last, so that the decision a manager signalled just before it ended is
    // handled first.
    WaitManagerEnded,
    kUsageClockWaitCount
};

const DWORD kTickMs = 10000;
const DWORD kTickSeconds = kTickMs / 1000;
// Missing events are asked for again every sixth tick, about once a minute.
const DWORD kTicksPerEventRetry = 6;
// A reminder that ended without a decision is due again at the next whole
// hour of usage, but never sooner than this.
const DWORD kShortestGraceMinutes = 10;

struct UsageClock {
    UsageTimes times;
    Policies policies;           // as read with the times; checked again every committed minute
    HANDLE hStopEvent;
    ServiceEvents events;        // the worker's own; a null one is asked for again
    HANDLE hManager;             // process of the manager started last, until it ends
    BOOL bManagerDecided;        // a decision arrived since that manager started
    double dAccumulatedSeconds;  // measured but not yet committed as minutes
    SYSTEMTIME anchorTime;       // seconds since the anchor are pending
    SYSTEMTIME prevTickTime;
    BOOL bFirstPass;             // the first wake-up of any kind runs the due check
    DWORD dwTickMs;              // the wait's timeout: one tick
    DWORD dwTicksSinceRetry;
    DWORD dwError;               // why the worker ended on its own; 0 after a stop
};

// Reads the switch, the time values and the policies and starts the clock at
// the current time. The clock takes the events over.
void InitUsageClock(UsageClock* pClock, HANDLE hStopEvent, const ServiceEvents& events);

// Takes over a manager started since the last wait, then waits on the
// handles of the wait list that exist and returns the position of the one
// that was set (WAIT_OBJECT_0 + a UsageClockWait), WAIT_TIMEOUT or WAIT_FAILED.
DWORD WaitOnUsageClock(UsageClock* pClock, DWORD dwTimeoutMs);

// Handles one result of the wait on the wait list; FALSE ends the worker.
BOOL HandleWaitResult(UsageClock* pClock, DWORD dwWaitResult);

// Waits and handles results until the stop event is reported, or until not
// even the stop event can be waited on (dwError tells why).
void RunUsageClock(UsageClock* pClock);

// Closes what the clock holds: its events and the manager's process.
void CloseUsageClock(UsageClock* pClock);

// The worker's routine; its argument is the service's stop event. Returns 0
// after a stop, or the error that ended it.
DWORD WINAPI UsageClockThread(LPVOID pStopEvent);
