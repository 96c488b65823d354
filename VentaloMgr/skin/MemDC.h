// CMemDC: buffers the drawing of one paint operation off-screen and copies it
// to the target in one step when it is destroyed.
#pragma once

#include "WfxGdi.h"

class CMemDC : public CDC {
public:
    // Buffers rect, or the target's clip box for {0, 0, 0, 0}; draw on this
    // object with the target's coordinates. The target's context is borrowed
    // and must outlive this object (the wrapper given may be a temporary that
    // an idle moment frees: only its handle is kept). Over a printer context
    // (or when no buffer can be made) drawing goes straight to the target.
    CMemDC(CDC* pDC, CRect rect = CRect());
    // Copies the buffer to the target and frees it.
    ~CMemDC() override;

private:
    void BorrowTarget();

    CBitmap m_bitmap;
    HGDIOBJ m_hOldBitmap = nullptr;  // selected back before the context goes
    HDC m_hTargetDC;
    HDC m_hTargetAttribDC;
    CRect m_rect;
    BOOL m_bMemDC;
};
