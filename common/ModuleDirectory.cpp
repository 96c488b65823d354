#include "ModuleDirectory.h"

BOOL GetModuleDirectory(LPWSTR pszDir)
{
    DWORD cch = GetModuleFileNameW(NULL, pszDir, MAX_PATH);
    // A result of MAX_PATH means the path was cut.
    if (cch == 0 || cch >= MAX_PATH) {
        pszDir[0] = L'\0';
        return FALSE;
    }
    LPWSTR pszSlash = NULL;
    for (LPWSTR p = pszDir; *p; ++p) {
        if (*p == L'\\')
            pszSlash = p;
    }
    if (pszSlash)
        pszSlash[1] = L'\0';
    else
        pszDir[0] = L'\0';
    return TRUE;
}
