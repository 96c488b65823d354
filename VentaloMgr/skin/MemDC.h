// CMemDC: buffers the drawing of one paint operation off-screen and copies it
// to the target in one step when it is destroyed.
#pragma once

#include "WfxGdi.h"

class CMemDC : public CDC {
public:
    // Buffers rect, or the target's clip box for {0, 0, 0, 0}; draw on this
    // object with the target's coordinates. The target is borrowed and must
    // outlive this object (a message's context borrowed on the handler's
    // stack does). Over a printer context (or when no buffer can be made)
    // drawing goes straight to the target.
    CMemDC(CDC* pDC, CRect rect = CRect());
    // Copies the buffer to the target; the members then free it.
    ~CMemDC() override;

private:
    void BorrowTarget();

    // Freed in the reverse order after the copy: m_bitmap is selected out
    // before it is deleted, and the context (the CDC part) goes last.
    CBitmap m_bitmap;
    CSelectedObject m_oldBitmap;  // selects back the bitmap m_bitmap replaced
    CDC* m_pDC;
    CRect m_rect;
    BOOL m_bMemDC;
};
