// What the control tests share: a plain popup window whose messages the test
// sees first, and a message pump that runs until a condition or a timeout.
#pragma once

#include <windows.h>

#include <functional>

#include "TestTiming.h"

// A top-level popup window on the test's thread, shown without activation at
// rcScreen with the extended style dwExStyle. Every message goes to the handler the test sets (if any) and then
// to the default window procedure.
class TestWindow {
public:
    using Handler = std::function<void(UINT nMessage, WPARAM wParam, LPARAM lParam)>;

    explicit TestWindow(const RECT& rcScreen, DWORD dwExStyle = 0);
    ~TestWindow();
    TestWindow(const TestWindow&) = delete;
    TestWindow& operator=(const TestWindow&) = delete;

    HWND Hwnd() const { return m_hWnd; }
    void SetHandler(Handler handler) { m_handler = std::move(handler); }

private:
    static LRESULT CALLBACK WindowProc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam);

    HWND m_hWnd = NULL;
    Handler m_handler;
};

// Runs GetMessage/DispatchMessage for this thread until done() holds (checked
// before waiting and after every message) or nTimeoutMs have passed; returns
// done()'s last result.
bool PumpMessagesUntil(const std::function<bool()>& done, UINT nTimeoutMs);
// Dispatches this thread's messages for nMs milliseconds.
void PumpMessagesFor(UINT nMs);
