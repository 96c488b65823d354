/*
 * Narrows where DLLs are loaded from: one function sets the search for the whole process, the
 * other builds a full system-directory path itself.
 */
#include "DllSearch.h"

#include <strsafe.h>

BOOL SearchSystemDirectoryForDlls()
{
    using SetDefaultDllDirectoriesFn = BOOL(WINAPI*)(DWORD);
    // Looked up at run time, since a static import would keep the program from starting where
    // kernel32.dll lacks the export.
    const auto pfnSetDefaultDllDirectories = reinterpret_cast<SetDefaultDllDirectoriesFn>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "SetDefaultDllDirectories")));
    if (pfnSetDefaultDllDirectories && pfnSetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32))
        return TRUE;
    ::SetDllDirectoryW(L"");
    return FALSE;
}

HMODULE LoadSystemDll(LPCWSTR pszDll)
{
    WCHAR szPath[MAX_PATH];
    const UINT cch = ::GetSystemDirectoryW(szPath, MAX_PATH);
    if (cch == 0 || cch >= MAX_PATH || FAILED(StringCchPrintfW(szPath + cch, MAX_PATH - cch, L"\\%s", pszDll)))
        return nullptr;
    return ::LoadLibraryExW(szPath, nullptr, 0);
}
