/*
 * Lets a caller draw into a bitmap covering m_rect, which the destructor copies to the target.
 * When printing, or if the buffer can't be set up, the object uses the target's own contexts and
 * m_bMemDC is cleared, so nothing is copied.
 */
#include "MemDC.h"

CMemDC::CMemDC(CDC* pDC, CRect rect) : m_pDC(pDC), m_bMemDC(!pDC->IsPrinting())
{
    SetPrinting(pDC->IsPrinting());
    if (!m_bMemDC || !CreateCompatibleDC(pDC)) {
        BorrowTarget();
        return;
    }
    const RECT rcNull = {0, 0, 0, 0};
    if (EqualRect(&rect, &rcNull))
        pDC->GetClipBox(&m_rect);
    else
        m_rect = rect;
    // Compatible with the target, not with the new memory context (which
    // starts with a monochrome 1 x 1 bitmap).
    if (m_bitmap.CreateCompatibleBitmap(pDC, m_rect.Width(), m_rect.Height()))
        m_oldBitmap = ScopedSelectObject(GetSafeHdc(), m_bitmap.GetSafeHandle());
    if (!m_oldBitmap) {
        m_bitmap.DeleteObject();
        DeleteDC();
        BorrowTarget();
        return;
    }
    // Puts the target's (left, top) at buffer pixel (0, 0): for a rectangle starting at (40, 30),
    // drawing at (45, 30) lands on (5, 0).
    SetWindowOrg(m_rect.left, m_rect.top);
}

CMemDC::~CMemDC()
{
    if (m_bMemDC)
        ::BitBlt(m_pDC->GetSafeHdc(), m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(), GetSafeHdc(),
                 m_rect.left, m_rect.top, SRCCOPY);
}

void CMemDC::BorrowTarget()
{
    m_bMemDC = FALSE;
    Show(m_pDC->GetSafeHdc(), m_pDC->GetAttribHdc());
}
