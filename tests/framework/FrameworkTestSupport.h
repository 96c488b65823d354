// What the framework tests share: a plain top-level window class and a
// message pump that runs until a condition holds.
#pragma once

#include <windows.h>

#include <functional>
#include <vector>

#include "WfxGdi.h"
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

// Memory DCs to borrow: Borrow gives each a borrowing wrapper
// (CDC::FromHandle) of the calling thread. The DCs are deleted when this goes.
class CTemporaries {
public:
    explicit CTemporaries(int nCount)
    {
        for (int i = 0; i < nCount; ++i)
            m_dcs.push_back(CreateCompatibleDC(nullptr));
    }
    void Borrow() const
    {
        for (HDC hDC : m_dcs)
            CDC::FromHandle(hDC);
    }
    ~CTemporaries()
    {
        for (HDC hDC : m_dcs)
            DeleteDC(hDC);
    }
    CTemporaries(const CTemporaries&) = delete;
    CTemporaries& operator=(const CTemporaries&) = delete;

    // What a wrapper left behind for each holds at least.
    SIZE_T LeastBytesLeft() const { return m_dcs.size() * sizeof(CDC); }

private:
    std::vector<HDC> m_dcs;
};

// A window whose timer ticks are handed to onTick with their count.
class CTimerWnd : public CWnd {
public:
    std::function<void(int)> onTick;
    int nTicks = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_TIMER && onTick)
            onTick(++nTicks);
        return CWnd::WindowProc(message, wParam, lParam);
    }
};
