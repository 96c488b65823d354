#include "ComboBoxList3.h"

#include <windowsx.h>

#include <oleacc.h>

#include "ComboBoxBtn3.h"
#include "SkinConstants.h"

namespace {

// Blends the whole of pImage, stretched to nWidth x nHeight, over (x, y) of
// hDest with the image's own premultiplied alpha.
void BlendImage(HDC hDest, int x, int y, int nWidth, int nHeight, const CSurfaceDC* pImage)
{
    if (!pImage || !pImage->IsReady() || nWidth <= 0 || nHeight <= 0)
        return;
    BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    // gdi32's own AlphaBlend, as in CDC::AlphaBlend.
    ::GdiAlphaBlend(hDest, x, y, nWidth, nHeight, *pImage, 0, 0, pImage->Width(), pImage->Height(), blend);
}

// The highlight is squeezed in by this much on either side, at every scale.
const int kHighlightInset = 3;

}  // namespace

CComboBoxList3::CComboBoxList3(CComboBox3* pCombo, const ComboListSetup& setup,
                               const std::vector<std::wstring>& items)
    : m_pRowImage(setup.pRowImage),
      m_pRowHoverImage(setup.pRowHoverImage),
      m_pBottomImage(setup.pBottomImage),
      m_hOwner(setup.hOwner),
      m_pCombo(pCombo),
      m_items(items),
      m_nX(setup.x),
      m_nY(setup.y),
      m_nWidth(setup.nWidth),
      m_nRowHeight(setup.nRowHeight),
      m_nBottomHeight(setup.nBottomHeight),
      m_nTextInset(setup.nTextInset),
      m_font(setup.font),
      m_nHover(setup.nHover),
      m_nStep(1)
{
}

CComboBoxList3::~CComboBoxList3()
{
    // A list destroyed while it unrolls must not be ticked again.
    if (m_hWnd)
        KillTimer(kComboUnrollTimer.nId);
    DestroyWindow();
}

int CComboBoxList3::Rows() const
{
    return m_items.empty() ? 1 : static_cast<int>(m_items.size());
}

int CComboBoxList3::FullHeight() const
{
    return Rows() * m_nRowHeight + m_nBottomHeight;
}

BOOL CComboBoxList3::CreateList()
{
    RECT rcOwner = {};
    ::GetWindowRect(m_hOwner, &rcOwner);
    m_nX += rcOwner.left;
    m_nY += rcOwner.top;
    LPCWSTR pszClass = AfxRegisterWndClass(CS_HREDRAW | CS_VREDRAW);
    if (!pszClass
        || !CreateEx(WS_EX_LAYERED | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, pszClass, L"", WS_POPUP, m_nX, m_nY,
                     m_nWidth, FullHeight(), nullptr, nullptr))
        return FALSE;
    SetTimer(kComboUnrollTimer.nId, kComboUnrollTimer.nPeriod);
    return TRUE;
}

void CComboBoxList3::RedrawList()
{
    const int nRows = Rows();
    if (!m_listPicture.Create32(m_nWidth, FullHeight(), 0xFF000000))
        return;
    for (int i = 0; i < nRows; ++i)
        BlendImage(m_listPicture, 0, i * m_nRowHeight, m_nWidth, m_nRowHeight, m_pRowImage);
    BlendImage(m_listPicture, 0, nRows * m_nRowHeight, m_nWidth, m_nBottomHeight, m_pBottomImage);
    if (m_nHover >= 0) {
        BlendImage(m_listPicture, kHighlightInset, m_nHover * m_nRowHeight, m_nWidth - 2 * kHighlightInset,
                   m_nRowHeight, m_pRowHoverImage);
    }
    for (int i = 0; i < static_cast<int>(m_items.size()); ++i) {
        DrawComboText(m_listPicture, m_items[static_cast<size_t>(i)].c_str(), m_font, i == m_nHover, m_nTextInset,
                      i * m_nRowHeight, m_nWidth, m_nRowHeight);
    }
}

void CComboBoxList3::UpdateLayered(int nHeight, int ySource)
{
    if (!m_hWnd || !m_listPicture.IsReady())
        return;
    POINT ptDest = {m_nX, m_nY};
    SIZE size = {m_nWidth, nHeight};
    POINT ptSource = {0, ySource};
    BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    ::UpdateLayeredWindow(m_hWnd, nullptr, &ptDest, &size, m_listPicture, &ptSource, 0, &blend, ULW_ALPHA);
}

void CComboBoxList3::PresentList()
{
    UpdateLayered(FullHeight(), 0);
}

BOOL CComboBoxList3::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_KEYDOWN && pMsg->hwnd == m_hWnd) {
        ForwardKey(static_cast<UINT>(pMsg->wParam), pMsg->lParam);
        return TRUE;
    }
    // Alt+Up and Alt+Down close the list as F4 does, as a system combo box's do.
    if (pMsg->message == WM_SYSKEYDOWN && pMsg->hwnd == m_hWnd
        && (pMsg->wParam == VK_UP || pMsg->wParam == VK_DOWN)) {
        ForwardKey(VK_F4, pMsg->lParam);
        return TRUE;
    }
    return CWnd::PreTranslateMessage(pMsg);
}

void CComboBoxList3::ForwardKey(UINT nKey, LPARAM lParam)
{
    if (CComboBoxBtn3* pFace = m_pCombo->GetFace())
        pFace->SendMessage(WM_KEYDOWN, nKey, lParam);
}

void CComboBoxList3::ReadFacts(WPARAM nChild, AccessibleFacts* pFacts) const
{
    const int nCount = static_cast<int>(m_items.size());
    if (nChild == CHILDID_SELF) {
        pFacts->nRole = ROLE_SYSTEM_LIST;
        if (const CComboBoxBtn3* pFace = m_pCombo->GetFace())
            pFacts->strName = pFace->GetLabel();
        pFacts->nChildCount = nCount;
        pFacts->nSelectedChild = m_nHover >= 0 && m_nHover < nCount ? m_nHover + 1 : 0;
        return;
    }
    const int nRow = static_cast<int>(nChild) - 1;
    pFacts->nRole = ROLE_SYSTEM_LISTITEM;
    pFacts->strName = m_items[static_cast<size_t>(nRow)].c_str();
    // The highlighted row is the one Enter takes: selected, and where the
    // keys work.
    pFacts->nState = STATE_SYSTEM_SELECTABLE | (nRow == m_nHover ? STATE_SYSTEM_SELECTED | STATE_SYSTEM_FOCUSED : 0);
    pFacts->rcScreen = {m_nX, m_nY + nRow * m_nRowHeight, m_nX + m_nWidth, m_nY + (nRow + 1) * m_nRowHeight};
}

LRESULT CComboBoxList3::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_TIMER:
        if (wParam == kComboUnrollTimer.nId)
            OnUnrollTick();
        return Default();
    case WM_MOUSEMOVE:
        OnMouseMove(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        return 0;
    case WM_LBUTTONDOWN:
        // Also the last thing this list does: the choice may end its owner.
        OnLButtonDown(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        return 0;
    case WM_KEYDOWN:
        ForwardKey(static_cast<UINT>(wParam), lParam);
        return 0;
    case WM_MOUSEACTIVATE:
        // A click in the list leaves the dialog active and the focus on the face.
        return MA_NOACTIVATE;
    case WM_GETOBJECT:
        if (const LRESULT lResult = AnswerGetObject(m_hWnd, wParam, lParam, m_hOwner))
            return lResult;
        return Default();
    case WM_GET_ACCESSIBLE_FACTS:
        if (wParam > m_items.size())
            return FALSE;
        ReadFacts(wParam, reinterpret_cast<AccessibleFacts*>(lParam));
        return TRUE;
    default:
        return CWnd::WindowProc(message, wParam, lParam);
    }
}

void CComboBoxList3::OnUnrollTick()
{
    const int nFull = FullHeight();
    if (m_nStep >= 1 && m_nStep < kComboUnrollSteps) {
        // The window grows downwards and shows the lowest rows of the
        // picture, so the list seems to slide out from under the face.
        const int nHeight = static_cast<int>((nFull / static_cast<double>(kComboUnrollSteps)) * m_nStep);
        MoveWindow(m_nX, m_nY, m_nWidth, nHeight, TRUE);
        // Shown without activation: the dialog stays active and the face keeps the focus.
        ShowWindow(SW_SHOWNA);
        UpdateLayered(nHeight, nFull - nHeight);
        ++m_nStep;
    } else if (m_nStep == kComboUnrollSteps) {
        MoveWindow(m_nX, m_nY, m_nWidth, nFull, TRUE);
        KillTimer(kComboUnrollTimer.nId);
        PresentList();
        // From now on a click anywhere comes here and closes the list.
        SetCapture();
        ++m_nStep;
    }
}

void CComboBoxList3::OnMouseMove(int x, int y)
{
    // The bottom edge and everything outside leave the highlight alone.
    if (x < 0 || x > m_nWidth || y < 0 || y >= Rows() * m_nRowHeight)
        return;
    const int nRow = y / m_nRowHeight;
    if (nRow != m_nHover)
        SetHover(nRow);
}

void CComboBoxList3::SetHover(int nRow)
{
    m_nHover = nRow;
    RedrawList();
    PresentList();
    if (m_hWnd && nRow >= 0 && nRow < static_cast<int>(m_items.size()))
        NotifyAccessibleChange(m_hWnd, EVENT_OBJECT_SELECTION, nRow + 1);
}

void CComboBoxList3::Close()
{
    KillTimer(kComboUnrollTimer.nId);
    ::ReleaseCapture();
    ShowWindow(SW_HIDE);
}

void CComboBoxList3::Dismiss()
{
    m_pCombo->DismissList();
}

void CComboBoxList3::OnLButtonDown(int x, int y)
{
    Close();
    // The bottom edge counts as the list: a click there takes the
    // highlighted row.
    if (x >= 0 && x <= m_nWidth && y >= 0 && y <= FullHeight())
        m_pCombo->SelectFromList(m_nHover);
    else
        Dismiss();
}

bool CComboBoxList3::MoveHover(int nDelta)
{
    return MoveHoverTo(m_nHover + nDelta);
}

bool CComboBoxList3::MoveHoverTo(int nRow)
{
    if (nRow < 0 || nRow >= static_cast<int>(m_items.size()) || nRow == m_nHover)
        return false;
    SetHover(nRow);
    return true;
}

void CComboBoxList3::Choose()
{
    Close();
    m_pCombo->SelectFromList(m_nHover);
}

void CComboBoxList3::Cancel()
{
    Close();
    Dismiss();
}
