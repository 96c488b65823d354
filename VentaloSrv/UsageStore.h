// The service's record of the eight time values and their registry storage.
#pragma once

#include <windows.h>

#include "Policies.h"

struct UsageTimes {
    DWORD PassedHours;
    DWORD PassedMinutes;
    DWORD DeferredHours;
    DWORD DeferredMinutes;
    DWORD RemindingHours;
    DWORD RemindingMinutes;
    DWORD CheckedHours;
    DWORD CheckedMinutes;
};

// The values in force before the first load: usage 0:00, postponement 5:00,
// threshold and reminder point 1500:00.
extern const UsageTimes kDefaultUsageTimes;

// Reads the eight values over the record; a value that cannot be read keeps
// the field as it stands, a value that is read is clamped against the fields
// as they stand at that moment. The threshold and postponement policies in
// force replace the stored ones (whole hours) before the later values are
// clamped against them; the policies read go to pPolicies when given.
void LoadUsageTimes(UsageTimes* pTimes, Policies* pPolicies = NULL);

// The ReminderHours policy last applied to the reminder point, so that it
// lowers the point once when it takes effect or changes, not at every start.
BOOL ReadAppliedReminderHours(DWORD* pHours);
void SaveAppliedReminderHours(DWORD dwHours);
void ForgetAppliedReminderHours();

// The usage time is at or past the reminder point.
BOOL IsReminderDue(const UsageTimes& times);

// The latest time a pair can hold: usage and reminder point stop there
// instead of wrapping round to 0:00.
const DWORD kMaxHours = 0xFFFFFFFF;
const DWORD kMaxMinutesOfHour = 59;

// hours:minutes plus addHours:addMinutes, the minutes carried into the hours,
// held at kMaxHours:kMaxMinutesOfHour when the sum lies beyond. The minutes
// given are those of a pair (at most 59) or a count of minutes.
void AddTime(DWORD dwHours, DWORD dwMinutes, DWORD dwAddHours, DWORD dwAddMinutes, DWORD* pHours,
             DWORD* pMinutes);

// Writes are best effort: a failure leaves the in-memory values in force.
void SavePassedTime(DWORD dwHours, DWORD dwMinutes);
void SaveCheckedTime(DWORD dwHours, DWORD dwMinutes);
void SaveAllowReminding(BOOL bAllow);
