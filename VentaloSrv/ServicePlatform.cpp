/*
 * Binds the table of platform calls to real system functions, and looks up the session and
 * environment functions at their first use. Such a call goes from g_platform to a wrapper with the
 * real function's signature, then to ResolveLazily, which takes the address from a slot or loads
 * the DLL through LoadSystemLibrary. That loader itself calls through g_platform, so a replaced
 * load entry also governs the late lookups.
 */
#include "ServicePlatform.h"

#include <strsafe.h>

HMODULE LoadSystemLibrary(LPCWSTR pszDll)
{
    // From the system directory only: never a DLL of that name planted beside
    // the service, which runs as LocalSystem.
    HMODULE hModule = g_platform.pfnLoadLibraryEx(pszDll, NULL, LOAD_LIBRARY_SEARCH_SYSTEM32);
    // Only a refused flag leads on to the full path; any other failure, such as a missing DLL, is
    // final and keeps its error code.
    if (hModule || GetLastError() != ERROR_INVALID_PARAMETER)
        return hModule;
    WCHAR szPath[MAX_PATH];
    UINT cch = GetSystemDirectoryW(szPath, MAX_PATH);
    // A result of MAX_PATH or more is the size needed, with no path written. For
    // "C:\Windows\system32", cch is 19, so the name is appended at index 19 with 241 characters
    // left.
    if (cch == 0 || cch >= MAX_PATH)
        return NULL;
    if (FAILED(StringCchPrintfW(szPath + cch, MAX_PATH - cch, L"\\%s", pszDll)))
        return NULL;
    return g_platform.pfnLoadLibraryEx(szPath, NULL, 0);
}

namespace {

// The session and environment functions are needed only when the manager is
// started, which happens rarely; their DLLs are loaded then instead of for
// the whole life of the service.
template <typename Fn>
Fn ResolveLazily(PVOID volatile* pSlot, LPCWSTR pszDll, LPCSTR pszName)
{
    // Exchanging NULL for NULL changes nothing; it is an atomic read of the slot.
    PVOID pfn = InterlockedCompareExchangePointer(pSlot, NULL, NULL);
    if (!pfn) {
        HMODULE hModule = LoadSystemLibrary(pszDll);
        if (hModule)
            pfn = reinterpret_cast<PVOID>(GetProcAddress(hModule, pszName));
        // Two threads may both get here, but they store the same address. The module is never
        // freed, so the address stays valid; a failed lookup is not stored, and the next call
        // tries again.
        if (pfn)
            InterlockedExchangePointer(pSlot, pfn);
    }
    if (!pfn)
        SetLastError(ERROR_PROC_NOT_FOUND);
    return reinterpret_cast<Fn>(pfn);
}

typedef BOOL(WINAPI* QuerySessionInformationFn)(HANDLE, DWORD, WTS_INFO_CLASS, LPWSTR*, DWORD*);
typedef void(WINAPI* FreeMemoryFn)(PVOID);
typedef BOOL(WINAPI* QueryUserTokenFn)(ULONG, PHANDLE);
typedef BOOL(WINAPI* CreateEnvironmentBlockFn)(LPVOID*, HANDLE, BOOL);
typedef BOOL(WINAPI* DestroyEnvironmentBlockFn)(LPVOID);

PVOID volatile g_pfnQuerySessionInformation = NULL;
PVOID volatile g_pfnFreeMemory = NULL;
PVOID volatile g_pfnQueryUserToken = NULL;
PVOID volatile g_pfnCreateEnvironmentBlock = NULL;
PVOID volatile g_pfnDestroyEnvironmentBlock = NULL;

BOOL WINAPI QuerySessionInformation(HANDLE hServer, DWORD dwSessionId, WTS_INFO_CLASS infoClass, LPWSTR* ppBuffer,
                                    DWORD* pcbBuffer)
{
    auto pfn = ResolveLazily<QuerySessionInformationFn>(&g_pfnQuerySessionInformation, L"wtsapi32.dll",
                                                        "WTSQuerySessionInformationW");
    return pfn ? pfn(hServer, dwSessionId, infoClass, ppBuffer, pcbBuffer) : FALSE;
}

void WINAPI FreeSessionMemory(PVOID pMemory)
{
    auto pfn = ResolveLazily<FreeMemoryFn>(&g_pfnFreeMemory, L"wtsapi32.dll", "WTSFreeMemory");
    if (pfn)
        pfn(pMemory);
}

BOOL WINAPI QueryUserToken(ULONG dwSessionId, PHANDLE phToken)
{
    auto pfn = ResolveLazily<QueryUserTokenFn>(&g_pfnQueryUserToken, L"wtsapi32.dll", "WTSQueryUserToken");
    return pfn ? pfn(dwSessionId, phToken) : FALSE;
}

BOOL WINAPI CreateUserEnvironment(LPVOID* ppEnvironment, HANDLE hToken, BOOL bInherit)
{
    auto pfn = ResolveLazily<CreateEnvironmentBlockFn>(&g_pfnCreateEnvironmentBlock, L"userenv.dll",
                                                       "CreateEnvironmentBlock");
    return pfn ? pfn(ppEnvironment, hToken, bInherit) : FALSE;
}

BOOL WINAPI DestroyUserEnvironment(LPVOID pEnvironment)
{
    auto pfn = ResolveLazily<DestroyEnvironmentBlockFn>(&g_pfnDestroyEnvironmentBlock, L"userenv.dll",
                                                        "DestroyEnvironmentBlock");
    return pfn ? pfn(pEnvironment) : FALSE;
}

}  // namespace

// Entries bind by position and must follow the field order of ServicePlatform. SetEvent,
// DestroyUserEnvironment and DeregisterEventSource share one type, so swapping them would still
// compile.
const ServicePlatform g_systemPlatform = {
    GetSystemTime,
    WTSGetActiveConsoleSessionId,
    QuerySessionInformation,
    FreeSessionMemory,
    QueryUserToken,
    CreateUserEnvironment,
    DestroyUserEnvironment,
    CreateProcessAsUserW,
    RegisterServiceCtrlHandlerExW,
    SetServiceStatus,
    SetEvent,
    CreateEventExW,
    OpenSCManagerW,
    OpenServiceW,
    ChangeServiceConfig2W,
    CloseServiceHandle,
    LoadLibraryExW,
    RegisterEventSourceW,
    ReportEventW,
    DeregisterEventSource,
};

// A writable copy, defined after its source so that the source is initialized first.
ServicePlatform g_platform = g_systemPlatform;
