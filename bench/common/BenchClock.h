// What every benchmark measures with: a millisecond clock, the median and
// range of a series, and ratios.
#pragma once

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

// Milliseconds from the performance counter.
inline double NowMs()
{
    static const double s_fTicksPerMs = [] {
        LARGE_INTEGER frequency;
        QueryPerformanceFrequency(&frequency);
        return static_cast<double>(frequency.QuadPart) / 1000.0;
    }();
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return static_cast<double>(now.QuadPart) / s_fTicksPerMs;
}

inline double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

struct Summary {
    double fMedian;
    double fMin;
    double fMax;
};

inline Summary Summarize(const std::vector<double>& values)
{
    if (values.empty())
        return {0, 0, 0};
    const auto range = std::minmax_element(values.begin(), values.end());
    return {Median(values), *range.first, *range.second};
}

// a / b, or 0 when there is nothing to divide by.
inline double Ratio(double a, double b)
{
    return b > 0 ? a / b : 0;
}

// How a run is named in a benchmark's table: the warm-up runs, which the
// figures leave out, and then the counted runs from 1.
inline std::string RunLabel(int nRun, int nWarmUpRuns)
{
    return nRun < nWarmUpRuns ? std::string("warm-up") : std::to_string(nRun - nWarmUpRuns + 1);
}
