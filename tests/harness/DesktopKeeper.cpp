// Test-only: keeps the harness prefix's desktop in use for a whole test run.
// Wine closes a desktop shortly after the last program using it has ended,
// and the next test that opens a window starts the desktop process anew. That
// process inherits the test's output pipes and keeps them open: CTest waits
// for them to close, so the finished test seems to hang until its time-out.
// prefix-up starts this keeper with its output going nowhere, so the desktop
// process it brings up never holds a test's pipes; prefix-down ends it with
// the prefix's other processes.
#include <windows.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR, int)
{
    // A window of its own makes this program one of the desktop's users.
    HWND hWnd = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    if (!hWnd)
        return 1;
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0)
        DispatchMessageW(&msg);
    return 0;
}
