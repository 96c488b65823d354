#include "ScmTestSupport.h"

#include "TestPaths.h"
#include "TestSettings.h"
#include "TestTiming.h"
#include "Policies.h"
#include "VentaloNames.h"

namespace {

const wchar_t kMachineKey[] = L"Software\\Norvik\\Norvik Ventalo";
const wchar_t kStandInKey[] = L"Software\\VentaloTest";

void WriteValue(const wchar_t* key, const wchar_t* name, DWORD type, const void* data, DWORD size)
{
    HKEY handle;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, key, 0, NULL, 0, KEY_ALL_ACCESS, NULL, &handle, NULL) == ERROR_SUCCESS) {
        RegSetValueExW(handle, name, 0, type, static_cast<const BYTE*>(data), size);
        RegCloseKey(handle);
    }
}

}  // namespace

SC_HANDLE OpenVentaloService(DWORD access)
{
    SC_HANDLE manager = OpenSCManagerW(NULL, NULL, SC_MANAGER_ALL_ACCESS);
    if (!manager)
        return NULL;
    SC_HANDLE service = OpenServiceW(manager, VENTALO_SERVICE_NAME, access);
    CloseServiceHandle(manager);
    return service;
}

bool QueryServiceProcessStatus(SC_HANDLE service, SERVICE_STATUS_PROCESS* status)
{
    DWORD needed = 0;
    return QueryServiceStatusEx(service, SC_STATUS_PROCESS_INFO, reinterpret_cast<BYTE*>(status), sizeof(*status),
                                &needed) != FALSE;
}

bool WaitForServiceState(SC_HANDLE service, DWORD state, DWORD timeoutMs)
{
    return WaitUntil(
        [&] {
            SERVICE_STATUS_PROCESS status;
            return QueryServiceProcessStatus(service, &status) && status.dwCurrentState == state;
        },
        timeoutMs);
}

void RemoveVentaloService()
{
    if (SC_HANDLE service = OpenVentaloService()) {
        SERVICE_STATUS_PROCESS status;
        if (QueryServiceProcessStatus(service, &status) && status.dwCurrentState != SERVICE_STOPPED) {
            SERVICE_STATUS ignored;
            ControlService(service, SERVICE_CONTROL_STOP, &ignored);
            if (!WaitForServiceState(service, SERVICE_STOPPED, 5000) && status.dwProcessId) {
                HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, status.dwProcessId);
                if (process) {
                    TerminateProcess(process, 1);
                    WaitForSingleObject(process, Stretched(5000));
                    CloseHandle(process);
                }
            }
        }
        DeleteService(service);
        CloseServiceHandle(service);
        WaitForServiceGone(5000);
    }
    // A service process may outlive its STOPPED report a moment, holding the
    // machine-wide events: a test that opened and set one of those would
    // signal an object that dies with it, not the next service's.
    WaitUntil(
        [] {
            for (const wchar_t* pszName : {EVENT_FUNC_ENABLE, EVENT_FUNC_DISABLE, EVENT_REMIND_LATER, EVENT_TIME_RESET,
                                           EVENT_TIME_UPDATE, EVENT_CONFIG_UPDATE}) {
                if (HANDLE hEvent = OpenEventW(SYNCHRONIZE, FALSE, pszName)) {
                    CloseHandle(hEvent);
                    return false;
                }
            }
            return true;
        },
        5000);
}

bool WaitForServiceGone(DWORD timeoutMs)
{
    return WaitUntil(
        [] {
            SC_HANDLE service = OpenVentaloService(SERVICE_QUERY_STATUS);
            if (service)
                CloseServiceHandle(service);
            return service == NULL;
        },
        timeoutMs);
}

ScopedMachineSettings::ScopedMachineSettings()
{
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, VENTALO_POLICY_KEY_PATH);
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, kMachineKey);
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, kStandInKey);
    HKEY handle;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, kVentaloKeyPath, 0, NULL, 0, KEY_ALL_ACCESS, NULL, &handle, NULL) ==
        ERROR_SUCCESS)
        RegCloseKey(handle);
    SetConsoleState(0 /* WTSActive */);
}

ScopedMachineSettings::~ScopedMachineSettings()
{
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, VENTALO_POLICY_KEY_PATH);
    RegDeleteKeyW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Policies\\Norvik");
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, kMachineKey);
    RegDeleteKeyW(HKEY_LOCAL_MACHINE, L"Software\\Norvik");
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, kStandInKey);
}

void ScopedMachineSettings::DeleteProductKey()
{
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, kVentaloKeyPath);
}

void ScopedMachineSettings::SetPolicy(const wchar_t* name, DWORD value)
{
    WriteValue(VENTALO_POLICY_KEY_PATH, name, REG_DWORD, &value, sizeof(value));
}

void ScopedMachineSettings::DeletePolicy(const wchar_t* name)
{
    RegDeleteKeyValueW(HKEY_LOCAL_MACHINE, VENTALO_POLICY_KEY_PATH, name);
}

void ScopedMachineSettings::SetDword(const wchar_t* name, DWORD value)
{
    WriteValue(kVentaloKeyPath, name, REG_DWORD, &value, sizeof(value));
}

void ScopedMachineSettings::SetString(const wchar_t* name, const std::wstring& value)
{
    WriteValue(kVentaloKeyPath, name, REG_SZ, value.c_str(), static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
}

bool ScopedMachineSettings::GetDword(const wchar_t* name, DWORD* value) const
{
    DWORD size = sizeof(*value);
    return RegGetValueW(HKEY_LOCAL_MACHINE, kVentaloKeyPath, name, RRF_RT_REG_DWORD, NULL, value, &size) ==
           ERROR_SUCCESS;
}

void ScopedMachineSettings::SetConsoleState(DWORD connectState, bool userLoggedOn)
{
    WriteValue(kStandInKey, L"ConnectState", REG_DWORD, &connectState, sizeof(connectState));
    DWORD noUser = userLoggedOn ? 0 : 1;
    WriteValue(kStandInKey, L"NoUserToken", REG_DWORD, &noUser, sizeof(noUser));
}

std::wstring ScopedMachineSettings::PlantedLoadedBy() const
{
    WCHAR szExe[MAX_PATH] = {};
    DWORD cb = sizeof(szExe);
    if (RegGetValueW(HKEY_LOCAL_MACHINE, kStandInKey, L"PlantedLoadedBy", RRF_RT_REG_SZ, NULL, szExe, &cb)
        != ERROR_SUCCESS)
        return std::wstring();
    return szExe;
}

bool CopyBuildFile(const char* unixPath, const std::wstring& directory, const wchar_t* name)
{
    std::wstring source = WinePathFromUnix(unixPath);
    std::wstring target = directory + (name ? name : source.substr(source.find_last_of(L'\\') + 1).c_str());
    return CopyFileW(source.c_str(), target.c_str(), FALSE) != FALSE;
}
