// Windows as objects. Every window made or subclassed through CWnd runs one
// window procedure, which finds the window's object in the thread's handle map
// and calls its virtual WindowProc; what an object does not handle goes on to
// Default(), the procedure the window had before (or DefWindowProc).
//
// Ownership: an object bound to a window (Create, CreateEx, SubclassWindow,
// Attach) is unbound when the window receives WM_NCDESTROY, and then
// PostNcDestroy runs. An object destroyed while its window still exists
// destroys the window. Wrappers from FromHandle for windows without an object
// are temporaries that never destroy their window.
#pragma once

#include <windows.h>

#include "WfxGdi.h"
#include "WfxString.h"

class CWnd {
public:
    CWnd() = default;
    virtual ~CWnd();
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    HWND GetSafeHwnd() const { return m_hWnd; }
    operator HWND() const { return m_hWnd; }

    // The object bound to hWnd, or a temporary that borrows it (null for a
    // null handle).
    static CWnd* FromHandle(HWND hWnd);
    // The object bound to hWnd on this thread, or null.
    static CWnd* FromHandlePermanent(HWND hWnd);
    // Binds hWnd to this object without changing its window procedure.
    BOOL Attach(HWND hWnd);
    HWND Detach();

    // Creation. A null class name means the framework's default class.
    virtual BOOL PreCreateWindow(CREATESTRUCTW& cs);
    BOOL Create(LPCWSTR pszClassName, LPCWSTR pszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                UINT nID);
    BOOL CreateEx(DWORD dwExStyle, LPCWSTR pszClassName, LPCWSTR pszWindowName, DWORD dwStyle, int x, int y,
                  int nWidth, int nHeight, HWND hWndParent, HMENU hMenuOrId, LPVOID lpParam = nullptr);
    BOOL DestroyWindow();

    // Subclassing an existing window: its procedure is kept for Default().
    BOOL SubclassWindow(HWND hWnd);
    BOOL SubclassDlgItem(UINT nID, CWnd* pParent);
    HWND UnsubclassWindow();
    // Called before the window is subclassed (also for dialog controls bound
    // with DDX_Control).
    virtual void PreSubclassWindow() {}

    // Messages.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // Message loops offer each queued message to the objects of its window and
    // of its parents before translating and dispatching it; TRUE consumes it.
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    // The previous window procedure for the message being handled.
    LRESULT Default();
    // WM_COMMAND; TRUE when handled.
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    // A control's notification sent to its parent (WM_CTLCOLOR*, WM_DRAWITEM)
    // and reflected to the control's own object; TRUE when the control handled
    // it, with the parent's answer in *pResult.
    virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    // Reflected WM_CTLCOLOR*; null lets the parent answer as it would anyway.
    // pDC borrows the message's context for this call only.
    virtual HBRUSH CtlColor(CDC* pDC, UINT nCtlColor);
    // After WM_NCDESTROY, when the object is no longer bound.
    virtual void PostNcDestroy() {}

    // Thin wrappers.
    DWORD GetStyle() const;
    DWORD GetExStyle() const;
    // nFlags are SetWindowPos flags (SWP_FRAMECHANGED) applied after a change.
    BOOL ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);
    BOOL ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);
    void MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint = TRUE);
    // Centres the window in the work area of the monitor it is on.
    void CenterWindow();
    BOOL ShowWindow(int nCmdShow);
    BOOL IsWindowVisible() const;
    void SetWindowText(LPCWSTR pszText);
    CString GetWindowText() const;
    HICON SetIcon(HICON hIcon, BOOL bBigIcon);
    void GetClientRect(LPRECT lpRect) const;
    void GetWindowRect(LPRECT lpRect) const;
    void ScreenToClient(LPPOINT lpPoint) const;
    void ScreenToClient(LPRECT lpRect) const;
    void ClientToScreen(LPPOINT lpPoint) const;
    void Invalidate(BOOL bErase = TRUE);
    void InvalidateRect(LPCRECT lpRect, BOOL bErase = TRUE);
    void UpdateWindow();
    UINT_PTR SetTimer(UINT_PTR nIDEvent, UINT nElapse);
    BOOL KillTimer(UINT_PTR nIDEvent);
    CWnd* SetFocus();
    static CWnd* GetFocus();
    CWnd* SetCapture();
    BOOL EnableWindow(BOOL bEnable = TRUE);
    BOOL IsWindowEnabled() const;
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    CWnd* GetParent() const;
    CWnd* GetDlgItem(int nID) const;
    int GetDlgCtrlID() const;

    HWND m_hWnd = nullptr;

protected:
    WNDPROC m_pfnSuper = nullptr;  // the window's procedure before ours

private:
    friend LRESULT CALLBACK WfxWindowProc(HWND, UINT, WPARAM, LPARAM);
    friend INT_PTR CALLBACK WfxDialogProc(HWND, UINT, WPARAM, LPARAM);
    BOOL Bind(HWND hWnd, WNDPROC pfnSuper);
    void UnbindAfterNcDestroy();
};

// The one window procedure of every window with an object.
LRESULT CALLBACK WfxWindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

// A push button control; owner-drawn buttons draw in DrawItem, which the
// parent's WM_DRAWITEM reaches through reflection.
class CButton : public CWnd {
public:
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    virtual void DrawItem(LPDRAWITEMSTRUCT) {}
};

// Registers (once per process) a window class with the framework's window
// procedure and these attributes, and returns its generated name, which stays
// valid for the life of the process. Null when it cannot be registered.
LPCWSTR AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor = nullptr, HBRUSH hbrBackground = nullptr,
                            HICON hIcon = nullptr);
// Registers a window class under exactly pszClassName with the framework's
// window procedure; TRUE also when this process registered it before.
BOOL RegisterNamedWndClass(LPCWSTR pszClassName, UINT nClassStyle, HCURSOR hCursor, HBRUSH hbrBackground,
                           HICON hIcon);
// The class used by Create with no class name: double clicks, arrow cursor.
LPCWSTR WfxDefaultWndClass();

// Offers pMsg to PreTranslateMessage of the objects of its window and of that
// window's parents, up to hWndStop or the first window that is not a child;
// TRUE when one consumed it.
BOOL WfxWalkPreTranslate(HWND hWndStop, MSG* pMsg);
