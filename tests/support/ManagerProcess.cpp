#include "ManagerProcess.h"

#include <tlhelp32.h>

#include "TestPaths.h"
#include "TestTiming.h"

namespace {

// Written out here rather than taken from the product, so that a wrong name
// in the product fails.
const wchar_t kDialogClass[] = L"#32770";
const wchar_t kProductTitle[] = L"Norvik Ventalo";
const wchar_t kFrameClass[] = L"Afx:00400000:0";
const wchar_t kFrameTitle[] = L"Norvik Ventalo Manager MainFrm";

bool IsReady(HWND hWnd)
{
    return hWnd && IsWindowVisible(hWnd) && IsWindowEnabled(hWnd) && !(GetWindowLongW(hWnd, GWL_EXSTYLE) & WS_EX_LAYERED);
}

}  // namespace

bool ManagerRun::WaitForExit(DWORD dwTimeoutMs, DWORD* pdwExitCode) const
{
    if (!process || WaitForSingleObject(process.get(), Stretched(dwTimeoutMs)) != WAIT_OBJECT_0)
        return false;
    if (pdwExitCode)
        GetExitCodeProcess(process.get(), pdwExitCode);
    return true;
}

ManagerRun StartManager(const std::wstring& directory, const std::wstring& arguments, const wchar_t* desktop)
{
    ManagerRun run;
    std::wstring line = L"\"" + directory + L"VentaloMgr.exe\"";
    if (!arguments.empty())
        line += L" " + arguments;
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    std::wstring desktopName = desktop ? desktop : L"";
    if (desktop)
        startup.lpDesktop = &desktopName[0];
    PROCESS_INFORMATION info;
    if (CreateProcessW(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, directory.c_str(), &startup, &info)) {
        CloseHandle(info.hThread);
        run.process.reset(info.hProcess);
        run.dwProcessId = info.dwProcessId;
    }
    return run;
}

HWND FindManagerDialog()
{
    return FindWindowW(kDialogClass, kProductTitle);
}

HWND FindManagerFrame()
{
    return FindWindowW(kFrameClass, kFrameTitle);
}

HWND WaitForManagerDialog(DWORD dwTimeoutMs)
{
    HWND hDialog = nullptr;
    WaitUntil([&] { return IsReady(hDialog = FindManagerDialog()); }, dwTimeoutMs);
    return IsReady(hDialog) ? hDialog : nullptr;
}

DWORD ProcessOf(HWND hWnd)
{
    DWORD dwProcessId = 0;
    GetWindowThreadProcessId(hWnd, &dwProcessId);
    return dwProcessId;
}

std::vector<DWORD> ManagerProcessIds()
{
    std::vector<DWORD> ids;
    const HANDLE hSnapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (hSnapshot == INVALID_HANDLE_VALUE)
        return ids;
    CKernelHandle snapshot(hSnapshot);
    PROCESSENTRY32W entry = {};
    entry.dwSize = sizeof(entry);
    for (BOOL ok = Process32FirstW(snapshot.get(), &entry); ok; ok = Process32NextW(snapshot.get(), &entry)) {
        if (_wcsicmp(entry.szExeFile, L"VentaloMgr.exe") == 0)
            ids.push_back(entry.th32ProcessID);
    }
    return ids;
}

bool WaitForNoManager(DWORD dwTimeoutMs)
{
    return WaitUntil([] { return ManagerProcessIds().empty(); }, dwTimeoutMs);
}

void EndAllManagers()
{
    if (HWND hFrame = FindManagerFrame())
        PostMessageW(hFrame, WM_CLOSE, 0, 0);
    if (WaitForNoManager(3000))
        return;
    for (DWORD dwId : ManagerProcessIds()) {
        CKernelHandle process(OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, dwId));
        if (process) {
            TerminateProcess(process.get(), 1);
            WaitForSingleObject(process.get(), Stretched(3000));
        }
    }
}
