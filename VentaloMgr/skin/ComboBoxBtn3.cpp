#include "ComboBoxBtn3.h"

#include <oleacc.h>

#include <cwchar>

#include "ComboBoxList3.h"
#include "DisplayScale.h"
#include "FocusCue.h"
#include "SkinAccessible.h"

namespace {

bool IsFaceKey(WPARAM nKey)
{
    return nKey == VK_LEFT || nKey == VK_UP || nKey == VK_RIGHT || nKey == VK_DOWN || nKey == VK_RETURN
           || nKey == VK_F4;
}

// While the list is open these are the face's too: they move the highlight
// or close the list.
bool IsOpenListKey(WPARAM nKey)
{
    return IsFaceKey(nKey) || nKey == VK_HOME || nKey == VK_END || nKey == VK_PRIOR || nKey == VK_NEXT
           || nKey == VK_ESCAPE;
}

// Alt+Down and Alt+Up open the list, as they do a system combo box's.
bool IsOpeningSystemKey(const MSG& msg)
{
    return msg.message == WM_SYSKEYDOWN && (msg.wParam == VK_DOWN || msg.wParam == VK_UP);
}

}  // namespace

CComboBoxBtn3::CComboBoxBtn3(CComboBox3* pCombo, const ComboFaceSetup& setup)
    : m_pNormalImage(setup.pNormalImage),
      m_pHoverImage(setup.pHoverImage),
      m_pClickImage(setup.pClickImage),
      m_pFocusedImage(setup.pNormalImage),
      m_nX(setup.x),
      m_nY(setup.y),
      m_nWidth(setup.nWidth),
      m_nHeight(setup.nHeight),
      m_nTextInset(setup.nTextInset),
      m_font(setup.font),
      m_szText{},
      m_bDropped(FALSE),
      m_nState(StateNormal),
      m_hOwner(setup.hOwner),
      m_pCombo(pCombo)
{
}

CComboBoxBtn3::~CComboBoxBtn3()
{
    // Destroyed here rather than by the base, so that the window's last
    // messages still reach this face.
    DestroyWindow();
}

BOOL CComboBoxBtn3::CreateFace()
{
    const RECT rc = {m_nX, m_nY, m_nX + m_nWidth, m_nY + m_nHeight};
    if (!Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_TABSTOP, rc, CWnd::FromHandle(m_hOwner), 0))
        return FALSE;
    SetShownText(m_hWnd, m_szText);
    // Reading order: the combo box comes before the page's buttons.
    ::SetWindowPos(m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOREDRAW);
    return TRUE;
}

void CComboBoxBtn3::SetLabel(LPCWSTR pszLabel)
{
    m_strLabel = pszLabel;
}

void CComboBoxBtn3::SetText(LPCWSTR pszText)
{
    WCHAR szOld[kComboTextMax + 1];
    wcscpy(szOld, m_szText);
    wcsncpy(m_szText, pszText ? pszText : L"", kComboTextMax);
    m_szText[kComboTextMax] = L'\0';
    if (m_hWnd && wcscmp(szOld, m_szText) != 0) {
        SetShownText(m_hWnd, m_szText);
        NotifyAccessibleChange(m_hWnd, EVENT_OBJECT_VALUECHANGE);
    }
}

bool CComboBoxBtn3::HasFocus() const
{
    return m_hWnd && ::GetFocus() == m_hWnd;
}

void CComboBoxBtn3::RedrawFace()
{
    if (!m_facePicture.Create(nullptr, m_nWidth, m_nHeight))
        return;
    const bool bFocused = HasFocus();
    const CSurfaceDC* pLook = m_nState == StateHovered ? m_pHoverImage
                              : m_nState == StatePressed ? m_pClickImage
                              : bFocused ? m_pFocusedImage
                                         : m_pNormalImage;
    if (m_bDropped)
        pLook = m_pClickImage;
    if (pLook && pLook->IsReady())
        ::BitBlt(m_facePicture, 0, 0, m_nWidth, m_nHeight, *pLook, 0, 0, SRCCOPY);
    if (m_szText[0]) {
        // The text takes the active colour on the hovered and pressed looks,
        // which the system's colours draw in the highlight colour.
        const bool bActive = pLook != m_pNormalImage && pLook != m_pFocusedImage;
        DrawComboText(m_facePicture, m_szText, m_font, bActive, m_nTextInset, 0, m_nWidth, m_nHeight);
    }
}

void CComboBoxBtn3::Refresh()
{
    RedrawFace();
    if (m_hWnd)
        InvalidateRect(nullptr, FALSE);
}

void CComboBoxBtn3::ShowClosed()
{
    m_nState = StateNormal;
    SetDropped(FALSE);
    Refresh();
}

void CComboBoxBtn3::SetDropped(BOOL bDropped)
{
    if (m_bDropped == bDropped)
        return;
    m_bDropped = bDropped;
    if (m_hWnd)
        NotifyAccessibleChange(m_hWnd, EVENT_OBJECT_STATECHANGE);
}

bool CComboBoxBtn3::IsOwnKey(const MSG& msg) const
{
    return msg.message == WM_KEYDOWN && (m_bDropped ? IsOpenListKey(msg.wParam) : IsFaceKey(msg.wParam));
}

BOOL CComboBoxBtn3::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->hwnd == m_hWnd && IsOwnKey(*pMsg)) {
        SendMessage(WM_KEYDOWN, pMsg->wParam, pMsg->lParam);
        return TRUE;
    }
    // Tab leaves an open list as Enter does, taking the highlighted row;
    // then the dialog moves the focus on.
    if (pMsg->message == WM_KEYDOWN && pMsg->hwnd == m_hWnd && pMsg->wParam == VK_TAB && m_bDropped)
        SendMessage(WM_KEYDOWN, VK_RETURN, pMsg->lParam);
    if (pMsg->hwnd == m_hWnd && IsOpeningSystemKey(*pMsg)) {
        SendMessage(WM_KEYDOWN, VK_F4, pMsg->lParam);
        return TRUE;
    }
    return CWnd::PreTranslateMessage(pMsg);
}

LRESULT CComboBoxBtn3::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        return OnCreate();
    case WM_PAINT:
        OnPaint();
        return 0;
    case WM_MOUSEMOVE:
        OnMouseMove();
        return Default();
    case WM_MOUSELEAVE:
        OnMouseLeave();
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:  // the second click of a double click is a click too
        OnLButtonDown();
        return 0;
    case WM_LBUTTONUP:
        OnLButtonUp();
        return 0;
    case WM_KEYDOWN:
        OnKeyDown(static_cast<UINT>(wParam));
        return 0;
    case WM_SETFOCUS:
        Refresh();
        return Default();
    case WM_KILLFOCUS:
        Refresh();
        return Default();
    case WM_UPDATEUISTATE:
        InvalidateRect(nullptr, FALSE);
        return Default();
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS;
    case WM_GETOBJECT:
        if (const LRESULT lResult = AnswerGetObject(m_hWnd, wParam, lParam))
            return lResult;
        return Default();
    case WM_GET_ACCESSIBLE_FACTS: {
        auto* pFacts = reinterpret_cast<AccessibleFacts*>(lParam);
        pFacts->nRole = ROLE_SYSTEM_COMBOBOX;
        pFacts->nState = m_bDropped ? STATE_SYSTEM_EXPANDED : STATE_SYSTEM_COLLAPSED;
        pFacts->strName = m_strLabel;
        pFacts->strValue = m_szText;
        pFacts->strDefaultAction = m_bDropped ? L"Close" : L"Open";
        return TRUE;
    }
    case WM_DO_DEFAULT_ACTION:
        // As F4 opens the list and Esc closes it without a change.
        if (!m_bDropped)
            OnKeyDown(VK_F4);
        else
            OnListKey(VK_ESCAPE);
        return 0;
    case WM_MOUSEWHEEL:
        // One item per message, however far the wheel turned.
        m_pCombo->StepSelection(GET_WHEEL_DELTA_WPARAM(wParam) > 0 ? -1 : 1);
        return TRUE;
    default:
        return CWnd::WindowProc(message, wParam, lParam);
    }
}

LRESULT CComboBoxBtn3::OnCreate()
{
    if (Default() == -1)
        return -1;
    if (!m_facePicture.Create(nullptr, m_nWidth, m_nHeight))
        return -1;
    RedrawFace();
    return 0;
}

void CComboBoxBtn3::OnPaint()
{
    CPaintDC dc(this);
    if (m_facePicture.IsReady())
        dc.BitBlt(0, 0, m_nWidth, m_nHeight, &m_facePicture, 0, 0, SRCCOPY);
    if (ShowsFocusCue(m_hWnd)) {
        const int nInset = ScaledSize(kFocusCueInset, g_fDisplayScale);
        RECT rc = {nInset, nInset, m_nWidth - nInset, m_nHeight - nInset};
        DrawFocusCue(dc.GetSafeHdc(), rc, g_fDisplayScale);
    }
}

void CComboBoxBtn3::OnMouseMove()
{
    TRACKMOUSEEVENT tme = {};
    tme.cbSize = sizeof(tme);
    tme.dwFlags = TME_LEAVE;
    tme.hwndTrack = m_hWnd;
    ::TrackMouseEvent(&tme);
    if (m_nState != StateHovered) {
        m_nState = StateHovered;
        Refresh();
    }
}

void CComboBoxBtn3::OnMouseLeave()
{
    // While the list is open the face keeps its pressed look.
    if (m_bDropped)
        return;
    m_nState = StateNormal;
    Refresh();
}

void CComboBoxBtn3::OnLButtonDown()
{
    m_nState = StatePressed;
    SetDropped(TRUE);
    // The pressed look shows at once, before the list starts to unroll.
    Refresh();
    UpdateWindow();
    if (!m_pCombo->OpenList()) {
        ShowClosed();
        return;
    }
    // The focus stays on (or comes to) the face, which drives the list.
    if (!HasFocus())
        SetFocus();
}

void CComboBoxBtn3::OnLButtonUp()
{
    if (m_nState != StateHovered) {
        m_nState = StateHovered;
        Refresh();
    }
}

void CComboBoxBtn3::OnKeyDown(UINT nKey)
{
    if (m_bDropped) {
        OnListKey(nKey);
        return;
    }
    switch (nKey) {
    case VK_RETURN:
    case VK_F4:
        OnLButtonDown();
        break;
    case VK_LEFT:
    case VK_UP:
        m_pCombo->StepSelection(-1);
        break;
    case VK_RIGHT:
    case VK_DOWN:
        m_pCombo->StepSelection(1);
        break;
    default:
        break;
    }
}

void CComboBoxBtn3::OnListKey(UINT nKey)
{
    CComboBoxList3* pList = m_pCombo->GetList();
    if (!pList || !pList->m_hWnd) {
        ShowClosed();
        return;
    }
    bool bMoved = false;
    switch (nKey) {
    case VK_LEFT:
    case VK_UP:
        bMoved = pList->MoveHover(-1);
        break;
    case VK_RIGHT:
    case VK_DOWN:
        bMoved = pList->MoveHover(1);
        break;
    // The whole list is always in view, so a page reaches its end.
    case VK_HOME:
    case VK_PRIOR:
        bMoved = pList->MoveHoverTo(0);
        break;
    case VK_END:
    case VK_NEXT:
        bMoved = pList->MoveHoverTo(m_pCombo->GetCount() - 1);
        break;
    case VK_RETURN:
    case VK_F4:  // the key that opened the list closes it, taking the highlighted row
        pList->Choose();
        break;
    case VK_ESCAPE:
        pList->Cancel();
        break;
    default:
        break;
    }
    // The face shows the highlighted row, which readers hear as its value;
    // the selection changes only when the list closes with it.
    if (bMoved)
        m_pCombo->PreviewItem(pList->GetHover());
}
