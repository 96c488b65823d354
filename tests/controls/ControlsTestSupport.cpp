/*
 * Gives control tests a real window whose messages pass through a handler, and a blocking pump
 * that delivers them. The window finds its object through its user data, which is set after
 * creation and cleared before destruction. Handlers therefore run only between those two points,
 * mostly while a pump dispatches.
 */
#include "ControlsTestSupport.h"


namespace {

const wchar_t kClassName[] = L"VentaloControlsTestWindow";

bool RegisterTestClass()
{
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(NULL);
    wc.hCursor = LoadCursorW(NULL, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
    wc.lpszClassName = kClassName;
    // A class that is already registered counts as success.
    return RegisterClassExW(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

}  // namespace

TestWindow::TestWindow(const RECT& rcScreen, DWORD dwExStyle)
{
    // Registration runs once per process; if it failed, every window's handle stays NULL.
    static const bool bRegistered = RegisterTestClass();
    if (!bRegistered)
        return;
    m_hWnd = CreateWindowExW(dwExStyle, kClassName, L"Ventalo control test", WS_POPUP, rcScreen.left, rcScreen.top,
                             rcScreen.right - rcScreen.left, rcScreen.bottom - rcScreen.top, NULL, NULL,
                             GetModuleHandleW(NULL), NULL);
    if (!m_hWnd)
        return;
    // Routed through this object only once it exists; creation messages go
    // straight to the default procedure.
    SetWindowLongPtrW(m_hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    // Switched only after the object pointer is stored, so WindowProc can find its object from the
    // first message.
    SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TestWindow::WindowProc));
    ShowWindow(m_hWnd, SW_SHOWNOACTIVATE);
    UpdateWindow(m_hWnd);
}

TestWindow::~TestWindow()
{
    if (!m_hWnd)
        return;
    // Cuts the handler off before destruction sends its messages, since a fixture's members
    // declared after the window, which the handler may use, are already gone.
    SetWindowLongPtrW(m_hWnd, GWLP_USERDATA, 0);
    DestroyWindow(m_hWnd);
    // Drops what is still queued, so no test sees another's messages.
    MSG msg;
    while (PeekMessageW(&msg, NULL, 0, 0, PM_REMOVE))
        DispatchMessageW(&msg);
}

LRESULT CALLBACK TestWindow::WindowProc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam)
{
    TestWindow* pWindow = reinterpret_cast<TestWindow*>(GetWindowLongPtrW(hWnd, GWLP_USERDATA));
    // The handler only observes; the default procedure still supplies the result.
    if (pWindow && pWindow->m_handler)
        pWindow->m_handler(nMessage, wParam, lParam);
    return DefWindowProcW(hWnd, nMessage, wParam, lParam);
}

bool PumpMessagesUntil(const std::function<bool()>& done, UINT nTimeoutMs)
{
    if (done())
        return true;
    // A thread timer wakes GetMessage when the time is up.
    const UINT_PTR nGuard = SetTimer(NULL, 0, nTimeoutMs > 0 ? nTimeoutMs : 1, NULL);
    // The guard timer repeats until killed, so a tick slightly before this deadline is followed by
    // another and GetMessage cannot block for good.
    const double fDeadline = NowMs() + nTimeoutMs;
    bool bDone = false;
    MSG msg;
    // WM_QUIT makes GetMessage return 0, which also ends the wait, with false.
    while (!bDone && NowMs() < fDeadline && GetMessageW(&msg, NULL, 0, 0) > 0) {
        if (msg.hwnd == NULL && msg.message == WM_TIMER && msg.wParam == nGuard)
            continue;  // the deadline check ends the loop
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
        bDone = done();
    }
    KillTimer(NULL, nGuard);
    return bDone;
}

void PumpMessagesFor(UINT nMs)
{
    PumpMessagesUntil([] { return false; }, nMs);
}

