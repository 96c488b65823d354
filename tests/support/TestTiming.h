// Time limits of the tests where their programs run slower than natively.
// Natively the factor is 1 and every limit is the one written in the test;
// where the harness runs 32-bit programs under user-mode emulation it sets
// VENTALO_TEST_TIME_FACTOR, and every wait's limit is stretched by that one
// factor. Tests that measure how fast something happens cannot be stretched
// meaningfully: they leave themselves out there with one printed line.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

// 1 natively; the harness's factor under emulation.
DWORD TestTimeFactor();
inline bool TestTimeIsStretched() { return TestTimeFactor() > 1; }
// A time limit stretched by the factor (never wrapping round).
DWORD Stretched(DWORD dwMs);

// Milliseconds on a steady clock.
double NowMs();

// Whether ticks (NowMs times) came from a repeating timer of nPeriodMs set
// at fSetAt: none came before it was due (the k-th not before k periods),
// and they were not far apart either (the median gap under three periods,
// stretched where time is). A tick handled late never makes it fail. Tests
// write the period out rather than take the product's, so that a wrong
// period in the product fails.
::testing::AssertionResult TickedEvery(UINT nPeriodMs, double fSetAt, const std::vector<double>& ticks);

// Leaves a test out where time is stretched, saying why in one line.
#define SKIP_WHERE_TIME_IS_STRETCHED(why)                                                             \
    do {                                                                                              \
        if (TestTimeIsStretched())                                                                    \
            GTEST_SKIP() << "left out under emulation (" << TestTimeFactor() << "x slower): " << why; \
    } while (0)
