#include "ManagerProcesses.h"

#include <tlhelp32.h>

#include <vector>

#include "ManagerNames.h"
#include "PathCompare.h"
#include "ScopedHandles.h"

namespace {

// A closed manager ends at once; this leaves it time to finish painting.
const DWORD kGracefulEndMs = 3000;
const DWORD kForcedEndMs = 5000;
// What a process ended by force exits with.
const UINT kForcedExitCode = ERROR_PROCESS_ABORTED;

struct Target {
    DWORD dwProcessId;
    CKernelHandle process;
};

std::vector<Target> OpenProcessesRunning(LPCWSTR pszProgram)
{
    std::vector<Target> targets;
    CFileHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot)
        return targets;
    PROCESSENTRY32W entry;
    entry.dwSize = sizeof(entry);
    for (BOOL bMore = Process32FirstW(snapshot.get(), &entry); bMore; bMore = Process32NextW(snapshot.get(), &entry)) {
        if (entry.th32ProcessID == GetCurrentProcessId() || !SamePath(ProcessImagePath(entry.th32ProcessID), pszProgram))
            continue;
        CKernelHandle process(OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, entry.th32ProcessID));
        if (process)
            targets.push_back({entry.th32ProcessID, std::move(process)});
    }
    return targets;
}

struct CloseRequest {
    const std::vector<Target>* pTargets;
};

BOOL CALLBACK CloseFrameOfTarget(HWND hWnd, LPARAM lParam)
{
    const CloseRequest* pRequest = reinterpret_cast<const CloseRequest*>(lParam);
    DWORD dwProcessId = 0;
    GetWindowThreadProcessId(hWnd, &dwProcessId);
    for (const Target& target : *pRequest->pTargets) {
        WCHAR szTitle[64];
        if (target.dwProcessId == dwProcessId && GetWindowTextW(hWnd, szTitle, ARRAYSIZE(szTitle)) &&
            lstrcmpW(szTitle, MAIN_FRAME_TITLE) == 0)
            PostMessageW(hWnd, WM_CLOSE, 0, 0);
    }
    return TRUE;
}

// Each desktop of the window station has windows of its own: the frame of a
// manager started on another desktop is found only there.
BOOL CALLBACK CloseFramesOnDesktop(LPWSTR pszDesktop, LPARAM lParam)
{
    CDesktopHandle desktop(OpenDesktopW(pszDesktop, 0, FALSE, DESKTOP_READOBJECTS | DESKTOP_ENUMERATE));
    if (desktop)
        EnumDesktopWindows(desktop.get(), CloseFrameOfTarget, lParam);
    return TRUE;
}

// Whether every target has ended within dwTimeoutMs in all.
bool WaitForAll(const std::vector<Target>& targets, DWORD dwTimeoutMs)
{
    const ULONGLONG ullEnd = GetTickCount64() + dwTimeoutMs;
    for (const Target& target : targets) {
        const ULONGLONG ullNow = GetTickCount64();
        const DWORD dwLeft = ullNow < ullEnd ? static_cast<DWORD>(ullEnd - ullNow) : 0;
        if (WaitForSingleObject(target.process.get(), dwLeft) != WAIT_OBJECT_0)
            return false;
    }
    return true;
}

}  // namespace

HelperResult EndProcessesRunning(LPCWSTR pszProgram)
{
    const std::vector<Target> targets = OpenProcessesRunning(pszProgram);
    if (targets.empty())
        return HELPER_DONE;

    CloseRequest request = {&targets};
    EnumDesktopsW(GetProcessWindowStation(), CloseFramesOnDesktop, reinterpret_cast<LPARAM>(&request));
    if (WaitForAll(targets, kGracefulEndMs))
        return HELPER_DONE;

    // Out of reach (another session) or not answering: ended by force.
    for (const Target& target : targets) {
        if (WaitForSingleObject(target.process.get(), 0) != WAIT_OBJECT_0)
            TerminateProcess(target.process.get(), kForcedExitCode);
    }
    return WaitForAll(targets, kForcedEndMs) ? HELPER_DONE : HELPER_PROCESS_NOT_ENDED;
}
