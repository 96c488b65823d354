#include "ManagerProcesses.h"

#include <tlhelp32.h>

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

// Up to one batch of processes that wait functions can watch at once.
struct Targets {
    Target items[MAXIMUM_WAIT_OBJECTS];
    DWORD count = 0;
};

// Opens processes running pszProgram into targets, as many as one batch holds.
void OpenProcessesRunning(LPCWSTR pszProgram, Targets* pTargets)
{
    CFileHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot)
        return;
    PROCESSENTRY32W entry;
    entry.dwSize = sizeof(entry);
    for (BOOL bMore = Process32FirstW(snapshot.get(), &entry); bMore && pTargets->count < MAXIMUM_WAIT_OBJECTS;
         bMore = Process32NextW(snapshot.get(), &entry)) {
        if (entry.th32ProcessID == GetCurrentProcessId())
            continue;
        // One handle for asking and for ending: the id alone could name
        // another process by the time it is opened again.
        Target& target = pTargets->items[pTargets->count];
        target.process.reset(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | SYNCHRONIZE | PROCESS_TERMINATE, FALSE,
                                         entry.th32ProcessID));
        WCHAR szImage[MAX_PATH];
        if (!target.process || !GetProcessImagePath(target.process.get(), szImage, ARRAYSIZE(szImage)) ||
            !SamePath(szImage, pszProgram)) {
            target.process.reset();
            continue;
        }
        target.dwProcessId = entry.th32ProcessID;
        ++pTargets->count;
    }
}

struct CloseRequest {
    const Targets* pTargets;
};

BOOL CALLBACK CloseFrameOfTarget(HWND hWnd, LPARAM lParam)
{
    const CloseRequest* pRequest = reinterpret_cast<const CloseRequest*>(lParam);
    DWORD dwProcessId = 0;
    GetWindowThreadProcessId(hWnd, &dwProcessId);
    for (DWORD i = 0; i < pRequest->pTargets->count; ++i) {
        const Target& target = pRequest->pTargets->items[i];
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
bool WaitForAll(const Targets& targets, DWORD dwTimeoutMs)
{
    HANDLE handles[MAXIMUM_WAIT_OBJECTS];
    for (DWORD i = 0; i < targets.count; ++i)
        handles[i] = targets.items[i].process.get();
    return WaitForMultipleObjects(targets.count, handles, TRUE, dwTimeoutMs) < WAIT_OBJECT_0 + targets.count;
}

// Ends one batch: asks, waits, then forces.
bool EndBatch(const Targets& targets)
{
    CloseRequest request = {&targets};
    EnumDesktopsW(GetProcessWindowStation(), CloseFramesOnDesktop, reinterpret_cast<LPARAM>(&request));
    if (WaitForAll(targets, kGracefulEndMs))
        return true;
    // Out of reach (another session) or not answering: ended by force.
    for (DWORD i = 0; i < targets.count; ++i) {
        if (WaitForSingleObject(targets.items[i].process.get(), 0) != WAIT_OBJECT_0)
            TerminateProcess(targets.items[i].process.get(), kForcedExitCode);
    }
    return WaitForAll(targets, kForcedEndMs);
}

}  // namespace

HelperResult EndProcessesRunning(LPCWSTR pszProgram)
{
    // A batch at a time; the processes of a batch that ended no longer show
    // up in the next one, so a full batch is followed by another look.
    for (;;) {
        Targets targets;
        OpenProcessesRunning(pszProgram, &targets);
        if (targets.count == 0)
            return HELPER_DONE;
        if (!EndBatch(targets))
            return HELPER_PROCESS_NOT_ENDED;
        if (targets.count < MAXIMUM_WAIT_OBJECTS)
            return HELPER_DONE;
    }
}
