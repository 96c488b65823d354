/*
 * Checks the buffered context CMemDC by painting through it onto a 100 x 80 DIB target and then
 * counting pixels. In each test the CMemDC lives in an inner block, because its destructor copies
 * the buffer, and the target is examined once that block has closed. PaintEverything covers more
 * than the buffered area on purpose; CountPaint then sorts the painted pixels by whether they lie
 * inside it. A context flagged as printing gets no buffer, so there the paint shows on the target
 * at once.
 */
#include "SkinTestSupport.h"

#include "MemDC.h"
#include "WfxThreadState.h"

namespace {

// The top byte is zero, and comparisons with the whole value also expect it to stay zero where
// nothing was copied.
const DWORD kBackground = 0x00102030;
// A COLORREF keeps red in its low byte and a DIB pixel keeps blue there, so one colour needs two
// constants.
const COLORREF kPaint = RGB(0xE0, 0x40, 0x10);  // 0x00E04010 as a DIB pixel
const DWORD kPaintPixel = 0x00E04010;

// Paints the whole 100 x 80 target area, in the target's coordinates.
void PaintEverything(CDC* pDC)
{
    const CGdiObjectHandle<HBRUSH> brush(CreateSolidBrush(kPaint));
    RECT rc = {0, 0, 100, 80};
    FillRect(pDC->GetSafeHdc(), &rc, brush.get());
}

// The target as a CDC that borrows the DIB target's context.

// Counts the target's pixels inside rc that carry the paint or not, and those
// outside that carry it.
void CountPaint(const DibTarget& target, const RECT& rc, int* pnInside, int* pnOutside, int* pnUnpainted)
{
    *pnInside = 0;
    *pnOutside = 0;
    *pnUnpainted = 0;
    const Pixels pixels = target.Read();
    for (int y = 0; y < pixels.nHeight; ++y) {
        for (int x = 0; x < pixels.nWidth; ++x) {
            const bool bPainted = (pixels.At(x, y) & 0xFFFFFF) == kPaintPixel;
            // Right and bottom are exclusive, as in GDI rectangles.
            const bool bInside = x >= rc.left && x < rc.right && y >= rc.top && y < rc.bottom;
            if (bPainted && bInside)
                ++*pnInside;
            else if (bPainted)
                ++*pnOutside;
            else if (bInside)
                ++*pnUnpainted;
        }
    }
}

}  // namespace

TEST(CMemDC, AnEmptyRectangleBuffersTheClipBoxAndCopiesItOnDestruction)
{
    DibTarget target(100, 80, kBackground);
    // The clip has to be in place before the CMemDC is made, since an empty rectangle takes its
    // area from the clip box.
    IntersectClipRect(target.Dc(), 20, 10, 60, 40);
    CDC targetDC(target.Dc());
    {
        CMemDC memDC(&targetDC, CRect(0, 0, 0, 0));
        EXPECT_NE(target.Dc(), memDC.GetSafeHdc());
        PaintEverything(&memDC);
        SetPixelV(memDC.GetSafeHdc(), 21, 11, RGB(1, 2, 3));
        // Column 59 and row 39 are the last ones inside the clip. Both pixels are set in target
        // coordinates, so a buffer with a wrong origin would put them elsewhere.
        SetPixelV(memDC.GetSafeHdc(), 59, 39, RGB(4, 5, 6));
        // Nothing reaches the target before the buffer is copied.
        EXPECT_EQ(kBackground, target.At(30, 20));
    }
    const RECT clip = {20, 10, 60, 40};
    int nInside = 0;
    int nOutside = 0;
    int nUnpainted = 0;
    CountPaint(target, clip, &nInside, &nOutside, &nUnpainted);
    // The clip is 40 wide and 30 high: 1200 pixels less the two overwritten ones leaves 1198.
    EXPECT_EQ(40 * 30 - 2, nInside);
    EXPECT_EQ(0, nOutside);
    EXPECT_EQ(2, nUnpainted);  // the two single pixels
    EXPECT_EQ(0x00010203u, target.At(21, 11) & 0xFFFFFF);
    EXPECT_EQ(0x00040506u, target.At(59, 39) & 0xFFFFFF);
    EXPECT_EQ(kBackground, target.At(19, 10));
    EXPECT_EQ(kBackground, target.At(60, 39));
}

TEST(CMemDC, AGivenRectangleBuffersOnlyThatArea)
{
    // An area in the middle, the whole target, and one flush with the bottom right corner: 300,
    // 8000 and 100 pixels.
    const RECT areas[] = {{30, 20, 50, 35}, {0, 0, 100, 80}, {90, 70, 100, 80}};
    for (const RECT& area : areas) {
        SCOPED_TRACE(testing::Message() << area.left << "," << area.top << "," << area.right << "," << area.bottom);
        DibTarget target(100, 80, kBackground);
        CDC targetDC(target.Dc());
        {
            CMemDC memDC(&targetDC, CRect(area));
            PaintEverything(&memDC);
        }
        int nInside = 0;
        int nOutside = 0;
        int nUnpainted = 0;
        CountPaint(target, area, &nInside, &nOutside, &nUnpainted);
        EXPECT_EQ((area.right - area.left) * (area.bottom - area.top), nInside);
        EXPECT_EQ(0, nOutside);
        EXPECT_EQ(0, nUnpainted);
    }
}

TEST(CMemDC, OverAPrinterContextDrawsStraightOnTheTargetAndLeavesItAlive)
{
    DibTarget target(100, 80, kBackground);
    CDC targetDC(target.Dc());
    targetDC.SetPrinting(TRUE);
    {
        CMemDC memDC(&targetDC, CRect(30, 20, 50, 35));
        EXPECT_EQ(target.Dc(), memDC.GetSafeHdc());
        EXPECT_TRUE(memDC.IsPrinting());
        PaintEverything(&memDC);
        // Read while memDC still exists. The point (5, 5) lies outside the given rectangle, so the
        // rectangle does not limit the drawing here either.
        EXPECT_EQ(kPaintPixel, target.At(5, 5) & 0xFFFFFF);
    }
    // GetObjectType gives 0 for a deleted handle, so this answer shows that the destructor left
    // the borrowed context in place.
    EXPECT_EQ(static_cast<DWORD>(OBJ_MEMDC), GetObjectType(target.Dc()));
    EXPECT_EQ(kPaintPixel, target.At(99, 79) & 0xFFFFFF);
}
