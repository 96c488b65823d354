/*
 * Wraps two Win32 calls on program paths.
 */
#include "PathCompare.h"

bool SamePath(LPCWSTR pszA, LPCWSTR pszB)
{
    // Compares text only, so 8.3 aliases differ.
    return CompareStringOrdinal(pszA, -1, pszB, -1, TRUE) == CSTR_EQUAL;
}

bool GetProcessImagePath(HANDLE hProcess, LPWSTR pszPath, DWORD cch)
{
    return QueryFullProcessImageNameW(hProcess, 0, pszPath, &cch) != FALSE;
}
