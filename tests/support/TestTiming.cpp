#include "TestTiming.h"

#include <cwchar>

DWORD TestTimeFactor()
{
    static const DWORD s_dwFactor = [] {
        wchar_t value[16] = {};
        const DWORD dwLength = GetEnvironmentVariableW(L"VENTALO_TEST_TIME_FACTOR", value, 16);
        const unsigned long factor = dwLength && dwLength < 16 ? std::wcstoul(value, nullptr, 10) : 1;
        return static_cast<DWORD>(factor >= 1 && factor <= 1000 ? factor : 1);
    }();
    return s_dwFactor;
}

DWORD Stretched(DWORD dwMs)
{
    if (dwMs == INFINITE)
        return INFINITE;
    const ULONGLONG stretched = static_cast<ULONGLONG>(dwMs) * TestTimeFactor();
    return stretched >= INFINITE ? INFINITE - 1 : static_cast<DWORD>(stretched);
}
