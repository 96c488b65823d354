// Test-only stand-in for wtsapi32.dll, which the harness puts in the prefix's
// system directory and VentaloSrv.exe alone prefers (the prefix's DLL override). Wine has no connect state
// for sessions; this one reports what the test wrote under
// HKLM\Software\VentaloTest:
//   ConnectState  DWORD  the state every session reports (default 0, active)
//   QueryFails    DWORD  1: the connect-state query fails
//   NoUserToken   DWORD  1: no user is logged on at the console
#include <windows.h>
#include <wtsapi32.h>

namespace {

DWORD ReadControl(LPCWSTR name, DWORD fallback)
{
    DWORD value = fallback;
    DWORD size = sizeof(value);
    if (RegGetValueW(HKEY_LOCAL_MACHINE, L"Software\\VentaloTest", name, RRF_RT_REG_DWORD, NULL, &value, &size) !=
        ERROR_SUCCESS)
        return fallback;
    return value;
}

}  // namespace

extern "C" {

__declspec(dllexport) BOOL WINAPI WTSQuerySessionInformationW(HANDLE, DWORD, WTS_INFO_CLASS infoClass,
                                                              LPWSTR* buffer, DWORD* bytes)
{
    if (infoClass != WTSConnectState || ReadControl(L"QueryFails", 0) == 1) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return FALSE;
    }
    auto* state = static_cast<WTS_CONNECTSTATE_CLASS*>(LocalAlloc(LPTR, sizeof(WTS_CONNECTSTATE_CLASS)));
    if (!state)
        return FALSE;
    *state = static_cast<WTS_CONNECTSTATE_CLASS>(ReadControl(L"ConnectState", WTSActive));
    *buffer = reinterpret_cast<LPWSTR>(state);
    *bytes = sizeof(*state);
    return TRUE;
}

__declspec(dllexport) void WINAPI WTSFreeMemory(PVOID memory)
{
    LocalFree(memory);
}

__declspec(dllexport) BOOL WINAPI WTSQueryUserToken(ULONG, PHANDLE token)
{
    if (ReadControl(L"NoUserToken", 0) == 1) {
        SetLastError(ERROR_NO_TOKEN);
        return FALSE;
    }
    return OpenProcessToken(GetCurrentProcess(), TOKEN_ALL_ACCESS, token);
}

}  // extern "C"
