// Test-only DLL planted where users could write, under the name of a system
// DLL a program loads. Whenever a process loads it, it records that process's
// executable under HKLM\Software\VentaloTest, value PlantedLoadedBy, so that
// a test can tell that a program took a DLL from where it must not.
#include <windows.h>

BOOL WINAPI DllMain(HINSTANCE, DWORD dwReason, LPVOID)
{
    if (dwReason != DLL_PROCESS_ATTACH)
        return TRUE;
    WCHAR szExe[MAX_PATH] = {};
    const DWORD cch = GetModuleFileNameW(NULL, szExe, MAX_PATH);
    HKEY hKey = NULL;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, L"Software\\VentaloTest", 0, NULL, 0, KEY_SET_VALUE, NULL, &hKey, NULL)
        == ERROR_SUCCESS) {
        RegSetValueExW(hKey, L"PlantedLoadedBy", 0, REG_SZ, reinterpret_cast<const BYTE*>(szExe),
                       (cch + 1) * sizeof(WCHAR));
        RegCloseKey(hKey);
    }
    return TRUE;
}
