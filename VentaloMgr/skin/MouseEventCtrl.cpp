#include "MouseEventCtrl.h"

#include <new>

void CMouseEventCtrl::Init(HWND hWnd, int nWidth, int nHeight)
{
    m_hWnd = hWnd;
    m_nWidth = nWidth;
    m_nHeight = nHeight;
}

BOOL CMouseEventCtrl::SetRegions(const MouseRegion* pRegions, int nCount)
{
    if (m_pRegions || !pRegions || nCount < 1)
        return FALSE;
    m_pRegions.reset(new (std::nothrow) MouseRegion[nCount]);
    if (!m_pRegions)
        return FALSE;
    for (int i = 0; i < nCount; ++i)
        m_pRegions[i] = pRegions[i];
    m_nRegions = nCount;
    return TRUE;
}

BOOL CMouseEventCtrl::OnMouseMove(POINT point, int* pOld, int* pNew)
{
    // One request yields one WM_MOUSELEAVE; the owner clears m_bTracking when
    // it arrives, so the next move asks again.
    if (!m_bTracking) {
        TRACKMOUSEEVENT tme = {};
        tme.cbSize = sizeof(tme);
        tme.dwFlags = TME_LEAVE;
        tme.hwndTrack = m_hWnd;
        TrackMouseEvent(&tme);
        m_bTracking = TRUE;
    }
    const int nIndex = HitTest(point.x, point.y);
    *pNew = nIndex;
    if (nIndex == m_nHot)
        return FALSE;
    *pOld = m_nHot;
    m_nHot = nIndex;
    return TRUE;
}

int CMouseEventCtrl::HitTest(int x, int y) const
{
    if (x < 0 || y < 0 || x > m_nWidth || y > m_nHeight || m_nRegions <= 0)
        return -1;
    const float fX = static_cast<float>(x);
    const float fY = static_cast<float>(y);
    for (int i = 0; i < m_nRegions; ++i) {
        const MouseRegion& region = m_pRegions[i];
        // The far edges as floats, so a region ending at a fractional label
        // width includes exactly the pixels left of that edge.
        const float fRight = region.fX + region.fWidth;
        const float fBottom = region.fY + region.fHeight;
        if (fX >= region.fX && fX < fRight && fY >= region.fY && fY < fBottom)
            return i;
    }
    return -1;
}
