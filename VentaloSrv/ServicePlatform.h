// The platform calls through which the service meets the clock, the console
// session, process creation, the service control manager, the events it
// creates and sets, the DLLs it loads late and the Application log. The service
// binds the real functions; tests replace single entries to drive each branch.
#pragma once

#include <windows.h>
#include <wtsapi32.h>

struct ServicePlatform {
    void (WINAPI* pfnGetSystemTime)(LPSYSTEMTIME);
    DWORD (WINAPI* pfnGetActiveConsoleSessionId)(void);
    BOOL (WINAPI* pfnQuerySessionInformation)(HANDLE, DWORD, WTS_INFO_CLASS, LPWSTR*, DWORD*);
    void (WINAPI* pfnFreeMemory)(PVOID);
    BOOL (WINAPI* pfnQueryUserToken)(ULONG, PHANDLE);
    BOOL (WINAPI* pfnCreateEnvironmentBlock)(LPVOID*, HANDLE, BOOL);
    BOOL (WINAPI* pfnDestroyEnvironmentBlock)(LPVOID);
    BOOL (WINAPI* pfnCreateProcessAsUser)(HANDLE, LPCWSTR, LPWSTR, LPSECURITY_ATTRIBUTES, LPSECURITY_ATTRIBUTES,
                                          BOOL, DWORD, LPVOID, LPCWSTR, LPSTARTUPINFOW, LPPROCESS_INFORMATION);
    SERVICE_STATUS_HANDLE (WINAPI* pfnRegisterServiceCtrlHandlerEx)(LPCWSTR, LPHANDLER_FUNCTION_EX, LPVOID);
    BOOL (WINAPI* pfnSetServiceStatus)(SERVICE_STATUS_HANDLE, LPSERVICE_STATUS);
    BOOL (WINAPI* pfnSetEvent)(HANDLE);
    HANDLE (WINAPI* pfnCreateEventEx)(LPSECURITY_ATTRIBUTES, LPCWSTR, DWORD, DWORD);
    // The service's own registration, for its recovery actions.
    SC_HANDLE (WINAPI* pfnOpenSCManager)(LPCWSTR, LPCWSTR, DWORD);
    SC_HANDLE (WINAPI* pfnOpenService)(SC_HANDLE, LPCWSTR, DWORD);
    BOOL (WINAPI* pfnChangeServiceConfig2)(SC_HANDLE, DWORD, LPVOID);
    BOOL (WINAPI* pfnCloseServiceHandle)(SC_HANDLE);
    HMODULE (WINAPI* pfnLoadLibraryEx)(LPCWSTR, HANDLE, DWORD);
    // The Application log.
    HANDLE (WINAPI* pfnRegisterEventSource)(LPCWSTR, LPCWSTR);
    BOOL (WINAPI* pfnReportEvent)(HANDLE, WORD, WORD, DWORD, PSID, WORD, DWORD, LPCWSTR*, LPVOID);
    BOOL (WINAPI* pfnDeregisterEventSource)(HANDLE);
};

extern ServicePlatform g_platform;

// The real bindings, for tests that restore them.
extern const ServicePlatform g_systemPlatform;

// Loads a system DLL from the system directory only, never from beside the
// program. Where the loader refuses the search flag (Windows 7 without its
// loader update), from the system directory's full path.
HMODULE LoadSystemLibrary(LPCWSTR pszDll);
