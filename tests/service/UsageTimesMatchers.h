// Comparison and printing of the service's time record in test assertions.
#pragma once

#include <ostream>

#include "UsageStore.h"

// Compares the numbers as stored, with no carrying between hours and minutes: 1:00 and 0:60 are
// the same length of time but count as different here.
inline bool operator==(const UsageTimes& a, const UsageTimes& b)
{
    return a.PassedHours == b.PassedHours && a.PassedMinutes == b.PassedMinutes &&
           a.DeferredHours == b.DeferredHours && a.DeferredMinutes == b.DeferredMinutes &&
           a.RemindingHours == b.RemindingHours && a.RemindingMinutes == b.RemindingMinutes &&
           a.CheckedHours == b.CheckedHours && a.CheckedMinutes == b.CheckedMinutes;
}

// googletest prints both sides of a failed comparison through this operator. Minutes are not
// padded, so 5 hours and 7 minutes read "5:7".
inline std::ostream& operator<<(std::ostream& out, const UsageTimes& t)
{
    return out << "passed " << t.PassedHours << ":" << t.PassedMinutes << " deferred " << t.DeferredHours << ":"
               << t.DeferredMinutes << " reminding " << t.RemindingHours << ":" << t.RemindingMinutes
               << " checked " << t.CheckedHours << ":" << t.CheckedMinutes;
}
