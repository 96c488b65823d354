/*
 * Ties window handles to CWnd objects and routes their messages. A message enters WfxWindowProc,
 * which finds the object in the calling thread's map, or binds the one CreateEx parked in
 * pWndInit, and passes it to WindowProc; what that leaves unhandled goes through Default to the
 * subclassed procedure or DefWindowProcW. Because the map belongs to a thread, an object is found
 * only on the thread that bound it. The binding ends after WM_NCDESTROY, and PostNcDestroy
 * follows.
 */
#include "WfxWnd.h"

#include <cassert>
#include <cwchar>
#include <list>
#include <string>
#include <vector>

#include "WfxThreadState.h"

namespace {

// Runs one message through the object of its window; the object is unbound
// after WM_NCDESTROY. The current message is saved around the call, because
// handlers send messages of their own.
LRESULT DispatchToObject(CWnd* pWnd, HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Only a live binding is dispatched to: the object holds the window it
    // is mapped from.
    assert(pWnd && pWnd->m_hWnd == hWnd);
    // A bound window's thread has its state.
    WfxThreadState& state = *WfxGetThreadState();
    // Default reads its message from here, not from arguments. If a WM_SIZE handler sends
    // WM_SETTEXT, the nested call overwrites current, and WM_SIZE must be back before the outer
    // handler calls Default.
    const MSG previous = state.current;
    state.current.hwnd = hWnd;
    state.current.message = message;
    state.current.wParam = wParam;
    state.current.lParam = lParam;
    const LRESULT result = pWnd->WindowProc(message, wParam, lParam);
    state.current = previous;
    return result;
}

// The window a reflected notification belongs to.
HWND NotifyingChild(UINT message, LPARAM lParam)
{
    if (message == WM_DRAWITEM) {
        const DRAWITEMSTRUCT* pItem = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        // For a menu item hwndItem holds a menu handle, not a window, so there is no child to
        // reflect to.
        return pItem && pItem->CtlType != ODT_MENU ? pItem->hwndItem : nullptr;
    }
    // The range test works because the WM_CTLCOLOR messages are numbered consecutively; their
    // lParam is the control's handle.
    if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC)
        return reinterpret_cast<HWND>(lParam);
    return nullptr;
}

// Class registration may happen on any thread. The generated names must stay
// valid as long as their classes stay registered, that is until the process
// ends; list nodes never move.
SRWLOCK g_classLock = SRWLOCK_INIT;
std::list<std::wstring> g_classNames;

}  // namespace

LRESULT CALLBACK WfxWindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
    if (!pWnd) {
        // The first message of a window that CreateEx is making: bind it to
        // the object parked for it.
        WfxThreadState* pState = WfxGetThreadState();
        pWnd = pState ? pState->pWndInit : nullptr;
        if (!pWnd || !pWnd->Bind(hWnd, nullptr))
            return ::DefWindowProcW(hWnd, message, wParam, lParam);
        // Cleared before the message is handled, so that a window made by a handler cannot take
        // the same object. CreateEx also reads the cleared pointer as the sign that binding took
        // place.
        pState->pWndInit = nullptr;
    }
    const LRESULT result = DispatchToObject(pWnd, hWnd, message, wParam, lParam);
    // The object is still used after its WM_NCDESTROY handler returns, so that handler must not
    // delete it; PostNcDestroy is the last call made on it here.
    if (message == WM_NCDESTROY)
        pWnd->UnbindAfterNcDestroy();
    return result;
}

CWnd::~CWnd()
{
    // Only an object the map names destroys its window; a borrowing wrapper just lets go. Derived
    // parts are already gone at this point, so messages sent during the destruction reach CWnd's
    // own virtual methods, not overrides.
    if (m_hWnd && FromHandlePermanent(m_hWnd) == this)
        ::DestroyWindow(m_hWnd);
    else
        Detach();
}

CWnd* CWnd::FromHandle(HWND hWnd)
{
    CWnd* pWnd = FromHandlePermanent(hWnd);
    return pWnd ? pWnd : WfxTempWnd(hWnd);
}

CWnd* CWnd::FromHandlePermanent(HWND hWnd)
{
    // The state is the calling thread's, so a window bound on another thread gives null here.
    const WfxThreadState* pState = WfxGetThreadState();
    if (!hWnd || !pState)
        return nullptr;
    const auto& windows = pState->windows;
    const auto found = windows.find(hWnd);
    return found == windows.end() ? nullptr : found->second;
}

BOOL CWnd::Bind(HWND hWnd, WNDPROC pfnSuper)
{
    WfxThreadState* pState = WfxGetThreadState();
    // Keeps the relation one to one: an object that has a window and a window that has an object
    // are both refused.
    if (!hWnd || !pState || m_hWnd || FromHandlePermanent(hWnd))
        return FALSE;
    // The checks above leave no earlier binding of the window to replace.
    const bool bNew = pState->windows.emplace(hWnd, this).second;
    assert(bNew);
    static_cast<void>(bNew);
    m_hWnd = hWnd;
    m_pfnSuper = pfnSuper;
    return TRUE;
}

BOOL CWnd::Attach(HWND hWnd)
{
    // Records the binding without changing the window's procedure, so messages reach this object
    // only if the window already runs WfxWindowProc.
    return Bind(hWnd, m_pfnSuper);
}

HWND CWnd::Detach()
{
    HWND hWnd = m_hWnd;
    // The entry is erased only when it names this object; a borrowing wrapper must not remove the
    // binding of another one.
    if (hWnd && FromHandlePermanent(hWnd) == this)
        WfxGetThreadState()->windows.erase(hWnd);
    m_hWnd = nullptr;
    return hWnd;
}

// The old procedure is put back only while WfxWindowProc is still the window's current one. If
// other code has subclassed the window since, its procedure stays in place.
void CWnd::UnbindAfterNcDestroy()
{
    // A subclassed window gets its own procedure back, so nothing of ours
    // runs for it any more.
    if (m_pfnSuper
        && reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(m_hWnd, GWLP_WNDPROC)) == WfxWindowProc)
        ::SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
    m_pfnSuper = nullptr;
    // Detach clears m_hWnd before PostNcDestroy runs, so an override that deletes the object gets
    // a destructor with no window left to destroy.
    Detach();
    PostNcDestroy();
}

BOOL CWnd::PreCreateWindow(CREATESTRUCTW& cs)
{
    if (!cs.lpszClass)
        cs.lpszClass = WfxDefaultWndClass();
    // FALSE makes CreateEx give up before any window exists.
    return cs.lpszClass != nullptr;
}

BOOL CWnd::Create(LPCWSTR pszClassName, LPCWSTR pszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                  UINT nID)
{
    // The rectangle's edges become a position and a size: (10, 20, 110, 50) gives 100 x 30 at (10,
    // 20). With WS_CHILD set, the menu argument carries the control ID.
    return CreateEx(0, pszClassName, pszWindowName, dwStyle | WS_CHILD, rect.left, rect.top, rect.right - rect.left,
                    rect.bottom - rect.top, pParentWnd ? pParentWnd->m_hWnd : nullptr,
                    reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)));
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCWSTR pszClassName, LPCWSTR pszWindowName, DWORD dwStyle, int x, int y,
                    int nWidth, int nHeight, HWND hWndParent, HMENU hMenuOrId, LPVOID lpParam)
{
    if (m_hWnd)
        return FALSE;
    CREATESTRUCTW cs = {};
    cs.dwExStyle = dwExStyle;
    cs.lpszClass = pszClassName;
    cs.lpszName = pszWindowName;
    cs.style = dwStyle;
    cs.x = x;
    cs.y = y;
    cs.cx = nWidth;
    cs.cy = nHeight;
    cs.hwndParent = hWndParent;
    cs.hMenu = hMenuOrId;
    cs.hInstance = ::GetModuleHandleW(nullptr);
    cs.lpCreateParams = lpParam;
    if (!PreCreateWindow(cs))
        return FALSE;

    WfxThreadState* pState = WfxGetThreadState();
    if (!pState)
        return FALSE;
    WfxThreadState& state = *pState;
    // Put back after the call, so a creation nested inside another leaves the outer object parked.
    CWnd* pPreviousInit = state.pWndInit;
    state.pWndInit = this;
    HWND hWnd = ::CreateWindowExW(cs.dwExStyle, cs.lpszClass, cs.lpszName, cs.style, cs.x, cs.y, cs.cx, cs.cy,
                                  cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
    // Must be read before the parked pointer is restored: if it is still this object,
    // WfxWindowProc did not bind the window.
    const BOOL bUnbound = state.pWndInit == this;
    state.pWndInit = pPreviousInit;
    // A class with a procedure of its own never reached ours: subclass it now.
    if (hWnd && bUnbound && !SubclassWindow(hWnd)) {
        ::DestroyWindow(hWnd);
        return FALSE;
    }
    return hWnd != nullptr && m_hWnd == hWnd;
}

BOOL CWnd::DestroyWindow()
{
    return m_hWnd && ::DestroyWindow(m_hWnd);
}

BOOL CWnd::SubclassWindow(HWND hWnd)
{
    if (!hWnd || m_hWnd || FromHandlePermanent(hWnd) || !::IsWindow(hWnd))
        return FALSE;
    m_hWnd = hWnd;  // so that PreSubclassWindow can work on the window
    PreSubclassWindow();
    // Cleared again because Bind refuses an object that already has a window.
    m_hWnd = nullptr;
    WNDPROC pfnOld = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrW(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(WfxWindowProc)));
    if (!pfnOld)
        return FALSE;
    // If the window already ran WfxWindowProc, keeping that as the old procedure would make
    // Default call back into it endlessly; null sends Default to DefWindowProcW instead.
    return Bind(hWnd, pfnOld == WfxWindowProc ? nullptr : pfnOld);
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent)
{
    // A missing control gives a null handle, which SubclassWindow refuses.
    return pParent && SubclassWindow(::GetDlgItem(pParent->m_hWnd, static_cast<int>(nID)));
}

HWND CWnd::UnsubclassWindow()
{
    // A window with no saved procedure was not subclassed: it returns null and stays bound.
    if (!m_hWnd || !m_pfnSuper)
        return nullptr;
    ::SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
    // Cleared so that a later Attach, which passes m_pfnSuper on, does not carry this window's
    // procedure over to another window.
    m_pfnSuper = nullptr;
    return Detach();
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND:
        if (OnCommand(wParam, lParam))
            return 0;
        break;
    case WM_DRAWITEM:
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC: {
        // Gives the control's own object the first chance to answer. WM_CTLCOLORDLG names the
        // dialog itself, so the test against this keeps a dialog from notifying itself as its own
        // child. Without an object or an answer the message goes on to Default.
        CWnd* pChild = FromHandlePermanent(NotifyingChild(message, lParam));
        LRESULT result = 0;
        if (pChild && pChild != this && pChild->OnChildNotify(message, wParam, lParam, &result))
            return result;
        break;
    }
    default:
        break;
    }
    return Default();
}

BOOL CWnd::PreTranslateMessage(MSG*)
{
    return FALSE;
}

// Replays the message as it arrived, so an override that hands altered parameters to the base
// WindowProc does not change what the default procedure sees.
LRESULT CWnd::Default()
{
    // Called while a message is dispatched to a bound window: the state exists.
    const MSG& msg = WfxGetThreadState()->current;
    if (m_pfnSuper)
        return ::CallWindowProcW(m_pfnSuper, msg.hwnd, msg.message, msg.wParam, msg.lParam);
    return ::DefWindowProcW(msg.hwnd, msg.message, msg.wParam, msg.lParam);
}

BOOL CWnd::OnCommand(WPARAM, LPARAM)
{
    return FALSE;
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM, LRESULT* pResult)
{
    if (message < WM_CTLCOLORMSGBOX || message > WM_CTLCOLORSTATIC)
        return FALSE;
    // The context is the control's for this message only: borrowed, never freed.
    CDC dc(reinterpret_cast<HDC>(wParam));
    // The second argument counts from WM_CTLCOLORMSGBOX: 0 for a message box up to 6 for a static
    // control. The brush is used after this call returns, so an override must keep it alive; null
    // leaves the message unanswered.
    HBRUSH hBrush = CtlColor(&dc, message - WM_CTLCOLORMSGBOX);
    if (!hBrush)
        return FALSE;
    *pResult = reinterpret_cast<LRESULT>(hBrush);
    return TRUE;
}

HBRUSH CWnd::CtlColor(CDC*, UINT)
{
    return nullptr;
}

DWORD CWnd::GetStyle() const
{
    return static_cast<DWORD>(::GetWindowLongW(m_hWnd, GWL_STYLE));
}

DWORD CWnd::GetExStyle() const
{
    return static_cast<DWORD>(::GetWindowLongW(m_hWnd, GWL_EXSTYLE));
}

namespace {

BOOL ModifyWindowLong(HWND hWnd, int nIndex, DWORD dwRemove, DWORD dwAdd, UINT nFlags)
{
    const DWORD dwOld = static_cast<DWORD>(::GetWindowLongW(hWnd, nIndex));
    // Bits are removed first and added second, so a bit in both masks ends up set: 5 with 4
    // removed and 2 added gives 3.
    const DWORD dwNew = (dwOld & ~dwRemove) | dwAdd;
    if (dwOld == dwNew)
        return FALSE;
    ::SetWindowLongW(hWnd, nIndex, static_cast<LONG>(dwNew));
    // Windows caches frame data, so a change to border styles shows only when nFlags includes
    // SWP_FRAMECHANGED. The fixed flags keep size, position, order and activation as they are.
    if (nFlags)
        ::SetWindowPos(hWnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | nFlags);
    return TRUE;
}

}  // namespace

BOOL CWnd::ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags)
{
    return ModifyWindowLong(m_hWnd, GWL_STYLE, dwRemove, dwAdd, nFlags);
}

BOOL CWnd::ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags)
{
    return ModifyWindowLong(m_hWnd, GWL_EXSTYLE, dwRemove, dwAdd, nFlags);
}

void CWnd::MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint)
{
    ::MoveWindow(m_hWnd, x, y, nWidth, nHeight, bRepaint);
}

void CWnd::CenterWindow()
{
    RECT rcWindow;
    ::GetWindowRect(m_hWnd, &rcWindow);
    MONITORINFO monitor = {};
    // GetMonitorInfoW fails unless the size is filled in first.
    monitor.cbSize = sizeof(monitor);
    if (!::GetMonitorInfoW(::MonitorFromWindow(m_hWnd, MONITOR_DEFAULTTOPRIMARY), &monitor))
        return;
    // The work area leaves out the taskbar and need not start at (0, 0). In one of 1920 x 1040 at
    // the origin, a 400 x 300 window goes to (760, 370).
    const RECT& rcWork = monitor.rcWork;
    const int nWidth = rcWindow.right - rcWindow.left;
    const int nHeight = rcWindow.bottom - rcWindow.top;
    ::SetWindowPos(m_hWnd, nullptr, rcWork.left + (rcWork.right - rcWork.left - nWidth) / 2,
                   rcWork.top + (rcWork.bottom - rcWork.top - nHeight) / 2, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL CWnd::ShowWindow(int nCmdShow)
{
    // The result tells whether the window was visible before, not whether the call succeeded.
    return ::ShowWindow(m_hWnd, nCmdShow);
}

BOOL CWnd::IsWindowVisible() const
{
    return ::IsWindowVisible(m_hWnd);
}

void CWnd::SetWindowText(LPCWSTR pszText)
{
    ::SetWindowTextW(m_hWnd, pszText);
}

CString CWnd::GetWindowText() const
{
    const int cch = ::GetWindowTextLengthW(m_hWnd);
    if (cch <= 0)
        return CString();
    std::vector<WCHAR> buffer(static_cast<size_t>(cch) + 1);
    // The length asked for beforehand may exceed the real text, so the string is built from the
    // count actually copied.
    const int cchRead = ::GetWindowTextW(m_hWnd, buffer.data(), cch + 1);
    return CString(buffer.data(), cchRead);
}

HICON CWnd::SetIcon(HICON hIcon, BOOL bBigIcon)
{
    // Returns the icon set before. The window does not take ownership of hIcon, which must stay
    // valid while it is in use.
    return reinterpret_cast<HICON>(
        SendMessage(WM_SETICON, bBigIcon ? ICON_BIG : ICON_SMALL, reinterpret_cast<LPARAM>(hIcon)));
}

void CWnd::GetClientRect(LPRECT lpRect) const
{
    ::GetClientRect(m_hWnd, lpRect);
}

void CWnd::GetWindowRect(LPRECT lpRect) const
{
    ::GetWindowRect(m_hWnd, lpRect);
}

void CWnd::ScreenToClient(LPPOINT lpPoint) const
{
    ::ScreenToClient(m_hWnd, lpPoint);
}

// A RECT is laid out as two points. With a count of exactly 2, MapWindowPoints treats them as a
// rectangle and keeps left and right in order for mirrored windows.
void CWnd::ScreenToClient(LPRECT lpRect) const
{
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<LPPOINT>(lpRect), 2);
}

void CWnd::ClientToScreen(LPPOINT lpPoint) const
{
    ::ClientToScreen(m_hWnd, lpPoint);
}

void CWnd::Invalidate(BOOL bErase)
{
    ::InvalidateRect(m_hWnd, nullptr, bErase);
}

void CWnd::InvalidateRect(LPCRECT lpRect, BOOL bErase)
{
    ::InvalidateRect(m_hWnd, lpRect, bErase);
}

void CWnd::UpdateWindow()
{
    ::UpdateWindow(m_hWnd);
}

UINT_PTR CWnd::SetTimer(UINT_PTR nIDEvent, UINT nElapse)
{
    // Without a callback the timer arrives as WM_TIMER, so WindowProc gets it.
    return ::SetTimer(m_hWnd, nIDEvent, nElapse, nullptr);
}

BOOL CWnd::KillTimer(UINT_PTR nIDEvent)
{
    return ::KillTimer(m_hWnd, nIDEvent);
}

CWnd* CWnd::SetFocus()
{
    // Returns the window that had the focus before, or null. It may be a borrowing wrapper, so the
    // pointer must not be kept past WfxDeleteTempMaps.
    return FromHandle(::SetFocus(m_hWnd));
}

CWnd* CWnd::GetFocus()
{
    return FromHandle(::GetFocus());
}

CWnd* CWnd::SetCapture()
{
    return FromHandle(::SetCapture(m_hWnd));
}

BOOL CWnd::EnableWindow(BOOL bEnable)
{
    // Nonzero means that the window was disabled before the call.
    return ::EnableWindow(m_hWnd, bEnable);
}

BOOL CWnd::IsWindowEnabled() const
{
    return ::IsWindowEnabled(m_hWnd);
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    return ::SendMessageW(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Returns before the message is handled, so whatever wParam or lParam points to must outlive
    // the caller's frame, unlike with SendMessage.
    return ::PostMessageW(m_hWnd, message, wParam, lParam);
}

CWnd* CWnd::GetParent() const
{
    // For an owned popup window the system returns the owner here, not a parent.
    return FromHandle(::GetParent(m_hWnd));
}

CWnd* CWnd::GetDlgItem(int nID) const
{
    return FromHandle(::GetDlgItem(m_hWnd, nID));
}

int CWnd::GetDlgCtrlID() const
{
    return ::GetDlgCtrlID(m_hWnd);
}

BOOL CButton::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // Colour messages still go to the base class and its CtlColor; only WM_DRAWITEM becomes
    // DrawItem.
    if (message != WM_DRAWITEM)
        return CWnd::OnChildNotify(message, wParam, lParam, pResult);
    DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    *pResult = TRUE;
    return TRUE;
}

BOOL RegisterNamedWndClass(LPCWSTR pszClassName, UINT nClassStyle, HCURSOR hCursor, HBRUSH hbrBackground,
                           HICON hIcon)
{
    if (!pszClassName || !*pszClassName)
        return FALSE;
    WNDCLASSW wc = {};
    wc.style = nClassStyle;
    // Sharing this procedure is what lets CreateEx bind the object at the window's first message.
    wc.lpfnWndProc = WfxWindowProc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.hIcon = hIcon;
    wc.hCursor = hCursor;
    wc.hbrBackground = hbrBackground;
    wc.lpszClassName = pszClassName;
    if (::RegisterClassW(&wc))
        return TRUE;
    // Registered before by this process: it must be ours.
    WNDCLASSW existing = {};
    // The error code is read first, before another call can change it. An existing class is
    // accepted by its procedure alone; its style, cursor, brush and icon are not compared with
    // those asked for.
    return ::GetLastError() == ERROR_CLASS_ALREADY_EXISTS
           && ::GetClassInfoW(wc.hInstance, pszClassName, &existing) && existing.lpfnWndProc == WfxWindowProc;
}

LPCWSTR AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor, HBRUSH hbrBackground, HICON hIcon)
{
    WCHAR szName[96];
    // The name is built from the arguments, so equal requests give the same name and share one
    // class.
    swprintf(szName, sizeof(szName) / sizeof(szName[0]), L"Wfx:%p:%x:%p:%p:%p", ::GetModuleHandleW(nullptr),
             nClassStyle, static_cast<void*>(hCursor), static_cast<void*>(hbrBackground), static_cast<void*>(hIcon));
    ::AcquireSRWLockExclusive(&g_classLock);
    // Search and registration happen under one lock, so two threads asking for the same class
    // cannot both add its name.
    LPCWSTR pszName = nullptr;
    for (const std::wstring& name : g_classNames) {
        if (name == szName)
            pszName = name.c_str();
    }
    if (!pszName && RegisterNamedWndClass(szName, nClassStyle, hCursor, hbrBackground, hIcon)) {
        g_classNames.emplace_back(szName);
        // The returned pointer must come from the list, because szName ends with this call.
        pszName = g_classNames.back().c_str();
    }
    ::ReleaseSRWLockExclusive(&g_classLock);
    return pszName;
}

LPCWSTR WfxDefaultWndClass()
{
    // CS_DBLCLKS is needed for windows of this class to receive double-click messages.
    return AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorW(nullptr, IDC_ARROW));
}

BOOL WfxWalkPreTranslate(HWND hWndStop, MSG* pMsg)
{
    // Walks from the message's window outwards, so the innermost object is asked first. A thread
    // message has no window, and the result is then FALSE.
    for (HWND hWnd = pMsg->hwnd; hWnd;) {
        CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
        if (pWnd && pWnd->PreTranslateMessage(pMsg))
            return TRUE;
        // hWndStop itself has been asked by now. A window without WS_CHILD also ends the walk,
        // since GetParent could return its owner and offer the message to an unrelated window.
        if (hWnd == hWndStop || !(::GetWindowLongW(hWnd, GWL_STYLE) & WS_CHILD))
            break;
        hWnd = ::GetParent(hWnd);
    }
    return FALSE;
}
