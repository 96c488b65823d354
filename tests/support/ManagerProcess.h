// Real manager processes for tests that start the installed VentaloMgr.exe
// and find it by the names a second manager finds it by: its dialog (class
// "#32770", the product title) and its hidden main frame.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "ScopedHandles.h"

// A manager the test started.
struct ManagerRun {
    CKernelHandle process;
    DWORD dwProcessId = 0;

    // FALSE when it still runs after the timeout.
    bool WaitForExit(DWORD dwTimeoutMs, DWORD* pdwExitCode = nullptr) const;
};
// Starts "<directory>VentaloMgr.exe" [arguments] in that directory
// (directory with its trailing backslash), on the named desktop of the test's
// window station or on the test's own.
ManagerRun StartManager(const std::wstring& directory, const std::wstring& arguments = std::wstring(),
                        const wchar_t* desktop = nullptr);

// The dialog now, ready or not, and the frame; null when there is none.
HWND FindManagerDialog();
HWND FindManagerFrame();
// The dialog once it has faded in: visible, enabled, no longer layered. Null
// after the timeout.
HWND WaitForManagerDialog(DWORD dwTimeoutMs);
DWORD ProcessOf(HWND hWnd);
// Ids of the VentaloMgr.exe processes running now.
std::vector<DWORD> ManagerProcessIds();
bool WaitForNoManager(DWORD dwTimeoutMs);
// Closes every running manager (through its frame, then by force).
void EndAllManagers();
