/*
 * Reads one slowdown factor from the environment, stretches time limits by it and judges recorded
 * tick times against a timer's period. The factor is worked out at the first call and kept, so a
 * later change of the variable has no effect. In the tick check only the upper bound on the gaps
 * is stretched; the bound against early ticks is not.
 */
#include "TestTiming.h"

#include <algorithm>
#include <chrono>
#include <cwchar>

DWORD TestTimeFactor()
{
    static const DWORD s_dwFactor = [] {
        wchar_t value[16] = {};
        const DWORD dwLength = GetEnvironmentVariableW(L"VENTALO_TEST_TIME_FACTOR", value, 16);
        // The call returns 0 for an unset variable and the needed size, 16 or more, for a value
        // that does not fit; both give 1. Text without a number parses as 0, which the range check
        // below also turns into 1.
        const unsigned long factor = dwLength && dwLength < 16 ? std::wcstoul(value, nullptr, 10) : 1;
        return static_cast<DWORD>(factor >= 1 && factor <= 1000 ? factor : 1);
    }();
    return s_dwFactor;
}

DWORD Stretched(DWORD dwMs)
{
    if (dwMs == INFINITE)
        return INFINITE;
    // Multiplied in 64 bits: 5,000,000 ms at factor 1000 is 5,000,000,000, past a DWORD, and
    // becomes INFINITE - 1, still a finite wait.
    const ULONGLONG stretched = static_cast<ULONGLONG>(dwMs) * TestTimeFactor();
    return stretched >= INFINITE ? INFINITE - 1 : static_cast<DWORD>(stretched);
}

double NowMs()
{
    using Clock = std::chrono::steady_clock;
    return std::chrono::duration<double, std::milli>(Clock::now().time_since_epoch()).count();
}

::testing::AssertionResult TickedEvery(UINT nPeriodMs, double fSetAt, const std::vector<double>& ticks)
{
    // The clocks of the timers and of NowMs may disagree by a millisecond or so.
    const double kClockSlackMs = 3.0;
    if (ticks.size() < 2)
        return ::testing::AssertionFailure() << "only " << ticks.size() << " ticks";
    for (size_t k = 0; k < ticks.size(); ++k) {
        // With period 100 set at 50, the first tick is due at 150 and passes from 147 on.
        const double fDue = fSetAt + static_cast<double>((k + 1) * nPeriodMs);
        if (ticks[k] < fDue - kClockSlackMs) {
            return ::testing::AssertionFailure() << "tick " << k + 1 << " came " << ticks[k] - fSetAt
                                                 << " ms after the timer was set, before its due "
                                                 << (k + 1) * nPeriodMs << " ms";
        }
    }
    std::vector<double> gaps;
    for (size_t k = 1; k < ticks.size(); ++k)
        gaps.push_back(ticks[k] - ticks[k - 1]);
    // Two ticks or more leave at least one gap, so the middle index exists; of four gaps it takes
    // the third smallest.
    std::nth_element(gaps.begin(), gaps.begin() + gaps.size() / 2, gaps.end());
    const double fMedian = gaps[gaps.size() / 2];
    if (fMedian > Stretched(3 * nPeriodMs)) {
        return ::testing::AssertionFailure() << "ticks " << fMedian << " ms apart (median) for a period of "
                                             << nPeriodMs << " ms";
    }
    return ::testing::AssertionSuccess();
}
