// What the framework tests share: a plain top-level window class and a
// message pump that runs until a condition holds.
#pragma once

#include <windows.h>

#include <functional>
#include <vector>

#include "ResourceCounters.h"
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

// Windows without an object of their own, to borrow: Borrow gives each a
// borrowing wrapper (CWnd::FromHandle) of the calling thread. The windows
// (message-only, so nothing shows) are destroyed when this goes.
class CTemporaries {
public:
    explicit CTemporaries(int nCount)
    {
        for (int i = 0; i < nCount; ++i)
            m_windows.push_back(CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr,
                                                nullptr));
    }
    void Borrow() const
    {
        for (HWND hWnd : m_windows)
            CWnd::FromHandle(hWnd);
    }
    ~CTemporaries()
    {
        for (HWND hWnd : m_windows)
            DestroyWindow(hWnd);
    }
    CTemporaries(const CTemporaries&) = delete;
    CTemporaries& operator=(const CTemporaries&) = delete;

    // What a wrapper left behind for each holds at least.
    SIZE_T LeastBytesLeft() const { return m_windows.size() * sizeof(CWnd); }

private:
    std::vector<HWND> m_windows;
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

// Drives a loop under test through three ticks of wnd's timer: borrows one
// set of temporaries at the first (growing the thread's map to its size) and
// another at the second, reads the heaps then and at the third, and there
// calls finish() to end the loop. A loop that frees the temporaries when it
// goes idle between the ticks ends with the heaps no bigger.
class CIdleFreeProbe {
public:
    CIdleFreeProbe(CTimerWnd& wnd, std::function<void()> finish) : m_first(300), m_second(300)
    {
        wnd.onTick = [this, &wnd, finish](int nTick) {
            if (nTick == 1) {
                m_first.Borrow();
            } else if (nTick == 2) {
                m_before = HeapBytesInUse();
                m_second.Borrow();
            } else if (nTick == 3) {
                m_atTheLastTick = HeapBytesInUse();
                wnd.KillTimer(1);
                finish();
            }
        };
        wnd.SetTimer(1, 50);
    }

    // How much the heaps grew from the second tick to the third.
    long long Growth() const
    {
        return static_cast<long long>(m_atTheLastTick) - static_cast<long long>(m_before);
    }
    // What the second set of wrappers would hold if nothing freed it.
    long long LeastBytesLeft() const { return static_cast<long long>(m_second.LeastBytesLeft()); }

private:
    const CTemporaries m_first;
    const CTemporaries m_second;
    SIZE_T m_before = 0;
    SIZE_T m_atTheLastTick = 0;
};
