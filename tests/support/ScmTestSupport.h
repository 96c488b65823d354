// Helpers for tests that run the real service under Wine's service control
// manager, with the real machine key HKLM\Software\Norvik\Norvik Ventalo.
#pragma once

#include <windows.h>

#include <string>

// Stops and deletes VentaloService if it exists, and waits until it is gone
// and its machine-wide events with it (for at most 5 s: a test may hold one).
void RemoveVentaloService();

// Waits until VentaloService no longer exists.
bool WaitForServiceGone(DWORD timeoutMs);

// Opens VentaloService, or returns NULL when it does not exist.
SC_HANDLE OpenVentaloService(DWORD access = SERVICE_ALL_ACCESS);

bool QueryServiceProcessStatus(SC_HANDLE service, SERVICE_STATUS_PROCESS* status);

// Waits until the service reports the state; false on timeout.
bool WaitForServiceState(SC_HANDLE service, DWORD state, DWORD timeoutMs);

// The machine key of the product, emptied at the start and removed at the end,
// and the stand-in wtsapi32.dll's controls under HKLM\Software\VentaloTest.
class ScopedMachineSettings {
public:
    ScopedMachineSettings();
    ~ScopedMachineSettings();
    ScopedMachineSettings(const ScopedMachineSettings&) = delete;
    ScopedMachineSettings& operator=(const ScopedMachineSettings&) = delete;

    void SetDword(const wchar_t* name, DWORD value);
    void SetString(const wchar_t* name, const std::wstring& value);
    bool GetDword(const wchar_t* name, DWORD* value) const;
    // The product's key removed, as on a machine where the setup never ran.
    void DeleteProductKey();
    // Group Policy values; the policy key goes with the scope.
    void SetPolicy(const wchar_t* name, DWORD value);
    void DeletePolicy(const wchar_t* name);
    // Console session as the service's stand-in wtsapi32.dll reports it.
    void SetConsoleState(DWORD connectState, bool userLoggedOn = true);
    // The program that loaded the planted test DLL; empty when none did.
    std::wstring PlantedLoadedBy() const;
};

// Copies a file given by its Unix path into a Windows directory.
bool CopyBuildFile(const char* unixPath, const std::wstring& directory, const wchar_t* name = nullptr);
