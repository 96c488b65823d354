/*
 * Lays a child window over a painted check box to give it focus, Space handling and an accessible
 * description, while painting nothing but the focus cue. A press and release of Space, or a
 * client's default action, go to the parent as WM_COMMAND notifications. None of these changes the
 * check state: only SetCheck does, and accessibility queries and BM_GETCHECK read what it stored.
 */
#include "CheckBoxWnd.h"

#include <oleacc.h>

#include "AccessKey.h"
#include "DisplayScale.h"
#include "FocusCue.h"
#include "ScopedHandles.h"
#include "SkinAccessible.h"

namespace {

// The ring runs just outside the check box's area, so that it never touches
// the box's light outline: the window reaches that far beyond it each way.
RECT WindowRectOver(const RECT& rcCheckBox)
{
    RECT rc = rcCheckBox;
    const SIZE ring = FocusCueThickness(g_fDisplayScale);
    ::InflateRect(&rc, ring.cx, ring.cy);
    return rc;
}

}  // namespace

// Before the window exists this does nothing, and the rectangle is not remembered.
void CCheckBoxWnd::PlaceOver(const RECT& rcCheckBox)
{
    const RECT rc = WindowRectOver(rcCheckBox);
    if (m_hWnd)
        ::SetWindowPos(m_hWnd, nullptr, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top,
                       SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL CCheckBoxWnd::CreateOver(HWND hOwner, UINT nId, const RECT& rcCheckBox, LPCWSTR pszLabel)
{
    const RECT rc = WindowRectOver(rcCheckBox);
    if (!Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_TABSTOP, rc, CWnd::FromHandle(hOwner), nId))
        return FALSE;
    // Kept with its mark, because the accessible name and the shortcut are both derived from it
    // when a client asks.
    m_strLabel = pszLabel;
    ::SetWindowTextW(m_hWnd, MarkedAccessKeyText(pszLabel));
    // Reading order: the check box comes before the page's buttons.
    ::SetWindowPos(m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOREDRAW);
    return TRUE;
}

void CCheckBoxWnd::SetCheck(BOOL bChecked)
{
    if (m_bChecked == bChecked)
        return;
    // Stored before the event goes out, so that a client asking in response reads the new state.
    m_bChecked = bChecked;
    if (m_hWnd)
        NotifyAccessibleChange(m_hWnd, EVENT_OBJECT_STATECHANGE);
}

void CCheckBoxWnd::Notify(WORD nCode)
{
    ::SendMessageW(::GetParent(m_hWnd), WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(m_hWnd), nCode),
                   reinterpret_cast<LPARAM>(m_hWnd));
}

void CCheckBoxWnd::OnPaint()
{
    const CPaintDCHandle paint = ScopedBeginPaint(m_hWnd);
    // Painting has begun even when there is no cue to draw: that validates the window, and without
    // it WM_PAINT would keep coming.
    if (!ShowsFocusCue(m_hWnd))
        return;
    RECT rc;
    ::GetClientRect(m_hWnd, &rc);
    DrawFocusCue(paint.get().ps.hdc, InsideDialogEdge(m_hWnd, rc, g_fDisplayScale), g_fDisplayScale);
}

// This window erases nothing itself, so an old ring goes only when the owner redraws the pixels
// beneath it.
void CCheckBoxWnd::RepaintOwnerUnderneath()
{
    RECT rc;
    ::GetWindowRect(m_hWnd, &rc);
    const HWND hOwner = ::GetParent(m_hWnd);
    ::MapWindowPoints(nullptr, hOwner, reinterpret_cast<POINT*>(&rc), 2);
    ::RedrawWindow(hOwner, &rc, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

LRESULT CCheckBoxWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_NCHITTEST:
        return HTTRANSPARENT;
    case WM_ERASEBKGND:
        // Reports the background as erased, which leaves the owner's painted check box in view.
        return TRUE;
    case WM_PAINT:
        OnPaint();
        return 0;
    case WM_GETDLGCODE:
        return DLGC_BUTTON;
    case WM_KEYDOWN:
        // The first press only: holding Space repeats nothing.
        if (wParam == VK_SPACE && !m_bSpaceDown) {
            m_bSpaceDown = TRUE;
            Notify(BN_PUSHED);
        }
        return 0;
    case WM_KEYUP:
        if (wParam == VK_SPACE && m_bSpaceDown) {
            // Cleared before the notification, so that if the owner moves the focus while handling
            // the click, WM_KILLFOCUS does not send BN_UNPUSHED too.
            m_bSpaceDown = FALSE;
            Notify(BN_CLICKED);
        }
        return 0;
    case WM_SETFOCUS:
        // The system tells accessibility clients of the focus itself.
        ::InvalidateRect(m_hWnd, nullptr, FALSE);
        return 0;
    case WM_KILLFOCUS:
        // Forgetting the press here keeps a later release of Space from counting as a click.
        if (m_bSpaceDown) {
            m_bSpaceDown = FALSE;
            Notify(BN_UNPUSHED);
        }
        RepaintOwnerUnderneath();
        return 0;
    case WM_UPDATEUISTATE:
        RepaintOwnerUnderneath();
        // The redraw is only queued, so the base class handles the new cue state before anything
        // is painted.
        break;
    case WM_GETOBJECT:
        if (const LRESULT lResult = AnswerGetObject(m_hWnd, wParam, lParam))
            return lResult;
        break;
    case WM_GET_ACCESSIBLE_FACTS: {
        auto* pFacts = reinterpret_cast<AccessibleFacts*>(lParam);
        pFacts->nRole = ROLE_SYSTEM_CHECKBUTTON;
        pFacts->nState = m_bChecked ? STATE_SYSTEM_CHECKED : 0;
        // As the system's proxies read a control with an access key.
        pFacts->strName = TextWithoutAccessKey(m_strLabel);
        pFacts->strKeyboardShortcut = AccessKeyShortcut(m_strLabel);
        pFacts->strDefaultAction = m_bChecked ? L"Uncheck" : L"Check";
        return TRUE;
    }
    case WM_DO_DEFAULT_ACTION:
        // As Space: pressed, then clicked.
        Notify(BN_PUSHED);
        Notify(BN_CLICKED);
        return 0;
    case BM_GETCHECK:
        return m_bChecked ? BST_CHECKED : BST_UNCHECKED;
    default:
        break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}
