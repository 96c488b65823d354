#include "MemDC.h"

CMemDC::CMemDC(CDC* pDC, CRect rect)
    : m_hTargetDC(pDC->m_hDC), m_hTargetAttribDC(pDC->m_hAttribDC), m_bMemDC(!pDC->IsPrinting())
{
    m_bPrinting = pDC->IsPrinting();
    if (!m_bMemDC) {
        BorrowTarget();
        return;
    }

    if (!CreateCompatibleDC(pDC)) {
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
    if (!m_bitmap.CreateCompatibleBitmap(pDC, m_rect.Width(), m_rect.Height())) {
        DeleteDC();
        BorrowTarget();
        return;
    }
    m_hOldBitmap = ::SelectObject(m_hDC, m_bitmap.GetSafeHandle());
    if (!m_hOldBitmap) {
        DeleteDC();
        m_bitmap.DeleteObject();
        BorrowTarget();
        return;
    }
    SetWindowOrg(m_rect.left, m_rect.top);
}

CMemDC::~CMemDC()
{
    if (m_bMemDC) {
        ::BitBlt(m_hTargetDC, m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(), m_hDC, m_rect.left,
                 m_rect.top, SRCCOPY);
        ::SelectObject(m_hDC, m_hOldBitmap);
        DeleteDC();
        m_bitmap.DeleteObject();
    } else {
        // Borrowed from the target: not ours to delete.
        m_hDC = nullptr;
        m_hAttribDC = nullptr;
    }
}

void CMemDC::BorrowTarget()
{
    m_bMemDC = FALSE;
    m_hDC = m_hTargetDC;
    m_hAttribDC = m_hTargetAttribDC;
}
