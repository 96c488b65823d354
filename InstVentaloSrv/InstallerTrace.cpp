/*
 * Formats the installer's steps and failures as prefixed debug-output lines, but only while
 * g_bDebug is set.
 */
#include "InstallerTrace.h"

#include <strsafe.h>

BOOL g_bDebug = FALSE;

void LogStep(LPCWSTR pszStep)
{
    if (!g_bDebug)
        return;
    WCHAR szTrace[MAX_PATH];
    // A step too long for the buffer is cut to MAX_PATH - 1 characters and still traced.
    StringCchPrintfW(szTrace, MAX_PATH, L"[InstVentaloSrv]: %s", pszStep);
    OutputDebugStringW(szTrace);
}

void LogFailure(LPCWSTR pszFailure)
{
    DWORD dwError = GetLastError();
    if (!g_bDebug)
        return;
    WCHAR szTrace[MAX_PATH];
    StringCchPrintfW(szTrace, MAX_PATH, L"[InstVentaloSrv]: %s with Error=0x%x", pszFailure, dwError);
    OutputDebugStringW(szTrace);
}
