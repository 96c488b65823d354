#include "PathCompare.h"

#include "ScopedHandles.h"

bool SamePath(LPCWSTR pszA, LPCWSTR pszB)
{
    return CompareStringOrdinal(pszA, -1, pszB, -1, TRUE) == CSTR_EQUAL;
}

bool GetProcessImagePath(DWORD dwProcessId, LPWSTR pszPath, DWORD cch)
{
    CKernelHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, dwProcessId));
    return process && QueryFullProcessImageNameW(process.get(), 0, pszPath, &cch);
}
