/*
 * Checks the rectangle, bitmap and device-context wrappers against the plain GDI functions. The
 * two ownership tests share a pattern: an inner block leaves one object to its wrapper and
 * detaches another into a handle declared outside. After the block the first must be gone and the
 * second still alive. The remaining tests compare values only.
 */
#include <gtest/gtest.h>

#include "WfxGdi.h"

TEST(CRect, HoldsItsEdgesAndMeasuresThem)
{
    CRect empty;
    EXPECT_TRUE(empty.IsRectNull());
    EXPECT_EQ(0, empty.Width());
    const RECT rc = {5, 7, 25, 10};
    CRect rect(rc);
    EXPECT_FALSE(rect.IsRectNull());
    EXPECT_EQ(20, rect.Width());
    EXPECT_EQ(3, rect.Height());
    EXPECT_TRUE(EqualRect(rect, &rc));
    // Width is right minus left with its sign kept, 6 - 10 = -4; an inverted rectangle is not
    // turned round.
    EXPECT_EQ(-4, CRect(10, 10, 6, 8).Width());
}

TEST(CBitmap, OwnsWhatItCreatesUntilDetached)
{
    CDC screen;
    ASSERT_TRUE(screen.CreateCompatibleDC(nullptr));
    HGDIOBJ hDeleted = NULL;
    CGdiObjectHandle<HGDIOBJ> kept;
    {
        CBitmap deleted;
        ASSERT_TRUE(deleted.CreateCompatibleBitmap(&screen, 8, 4));
        hDeleted = deleted.GetSafeHandle();
        EXPECT_FALSE(deleted.CreateCompatibleBitmap(&screen, 8, 4));  // already holds one
        CBitmap detached;
        ASSERT_TRUE(detached.CreateCompatibleBitmap(&screen, 8, 4));
        // From here kept is the sole owner, so the end of detached must not delete the bitmap.
        kept.reset(detached.Detach());
        EXPECT_EQ(nullptr, detached.GetSafeHandle());
    }
    EXPECT_EQ(0u, GetObjectType(hDeleted));
    EXPECT_EQ(static_cast<DWORD>(OBJ_BITMAP), GetObjectType(kept.get()));
}

TEST(CDC, OwnsItsContextUntilDetached)
{
    HDC hDeleted = NULL;
    CMemoryDCHandle kept;
    {
        CDC deleted;
        ASSERT_TRUE(deleted.CreateCompatibleDC(nullptr));
        hDeleted = deleted.GetSafeHdc();
        EXPECT_EQ(hDeleted, deleted.GetAttribHdc());
        EXPECT_FALSE(deleted.CreateCompatibleDC(nullptr));  // already holds one
        const CMemoryDCHandle other(CreateCompatibleDC(NULL));
        EXPECT_FALSE(deleted.Attach(other.get()));  // the caller keeps it
        EXPECT_EQ(hDeleted, deleted.GetSafeHdc());
        CDC detached;
        ASSERT_TRUE(detached.CreateCompatibleDC(nullptr));
        kept.reset(detached.Detach());
        EXPECT_EQ(nullptr, detached.GetSafeHdc());
        EXPECT_EQ(nullptr, detached.GetAttribHdc());
    }
    EXPECT_EQ(0u, GetObjectType(hDeleted));
    EXPECT_EQ(static_cast<DWORD>(OBJ_MEMDC), GetObjectType(kept.get()));
}

TEST(CDC, SetWindowOrgMovesTheLogicalOriginAndReportsTheOldOne)
{
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    // Each call answers with the origin it replaced: (0, 0) for a new context, then the (10, 20)
    // set here.
    POINT old = dc.SetWindowOrg(10, 20);
    EXPECT_EQ(0, old.x);
    EXPECT_EQ(0, old.y);
    old = dc.SetWindowOrg(3, 4);
    EXPECT_EQ(10, old.x);
    EXPECT_EQ(20, old.y);
}
