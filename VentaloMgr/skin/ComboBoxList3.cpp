#include "ComboBoxList3.h"

#include <windowsx.h>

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
        || !CreateEx(WS_EX_LAYERED | WS_EX_TOOLWINDOW, pszClass, L"", WS_POPUP, m_nX, m_nY, m_nWidth, FullHeight(),
                     nullptr, nullptr))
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
        SendMessage(WM_KEYDOWN, pMsg->wParam, pMsg->lParam);
        return TRUE;
    }
    // Alt+Up and Alt+Down close the list as F4 does, as a system combo box's do.
    if (pMsg->message == WM_SYSKEYDOWN && pMsg->hwnd == m_hWnd
        && (pMsg->wParam == VK_UP || pMsg->wParam == VK_DOWN)) {
        SendMessage(WM_KEYDOWN, VK_F4, pMsg->lParam);
        return TRUE;
    }
    return CWnd::PreTranslateMessage(pMsg);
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
        OnKeyDown(static_cast<UINT>(wParam), LOWORD(lParam));
        return 0;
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
        ShowWindow(SW_SHOW);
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
    if (nRow == m_nHover)
        return;
    m_nHover = nRow;
    RedrawList();
    PresentList();
}

void CComboBoxList3::Close()
{
    KillTimer(kComboUnrollTimer.nId);
    ::ReleaseCapture();
    ShowWindow(SW_HIDE);
}

void CComboBoxList3::Dismiss()
{
    if (CComboBoxBtn3* pFace = m_pCombo->GetFace()) {
        pFace->SetFocus();
        pFace->ShowClosed();
    }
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

void CComboBoxList3::MoveHover(int nDelta)
{
    const int nNew = m_nHover + nDelta;
    if (nNew < 0 || nNew >= static_cast<int>(m_items.size()))
        return;
    m_nHover = nNew;
    RedrawList();
    PresentList();
}

void CComboBoxList3::OnKeyDown(UINT nKey, UINT nRepeat)
{
    switch (nKey) {
    case VK_LEFT:
    case VK_UP:
        MoveHover(-1);
        break;
    case VK_RIGHT:
    case VK_DOWN:
        MoveHover(1);
        break;
    case VK_RETURN:
    case VK_F4:  // the key that opened the list closes it, taking the highlighted row
        Close();
        m_pCombo->SelectFromList(m_nHover);
        break;
    case VK_ESCAPE:
        Close();
        Dismiss();
        break;
    default:
        // The dialog answers the other keys as if the list were not there.
        ::SendMessageW(m_hOwner, WM_KEYDOWN, nKey, nRepeat);
        break;
    }
}
