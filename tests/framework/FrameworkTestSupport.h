// What the framework tests share: a plain top-level window class and a
// message pump that runs until a condition holds.
#pragma once

#include <windows.h>

#include <functional>

#include "WfxWnd.h"

// Runs the calling thread's messages until done() or the timeout; true when
// done() held.
inline bool PumpUntil(const std::function<bool()>& done, DWORD dwTimeoutMs = 3000)
{
    const DWORD dwStart = GetTickCount();
    while (!done()) {
        if (GetTickCount() - dwStart > dwTimeoutMs)
            return false;
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    return true;
}

// A top-level window of the framework's default class, hidden, 300 x 200.
inline BOOL CreateTestWindow(CWnd& wnd, LPCWSTR pszTitle = L"framework test", DWORD dwStyle = WS_POPUP)
{
    return wnd.CreateEx(0, nullptr, pszTitle, dwStyle, 50, 50, 300, 200, nullptr, nullptr);
}
