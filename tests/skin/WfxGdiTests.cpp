/*
 * Checks the GDI wrappers against the system itself: the tests hold raw handles beside the wrapper
 * objects and ask GDI what those handles still refer to. The ownership tests let wrappers go out
 * of scope, then expect an owned handle to be dead and a detached one to be alive. Each test
 * builds its own objects, using memory contexts, so no window is needed.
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
    // Width is plain right minus left, 6 - 10 = -4, so a reversed rectangle is not normalised.
    EXPECT_EQ(-4, CRect(10, 10, 6, 8).Width());
}

TEST(CBitmap, OwnsWhatItCreatesUntilDetached)
{
    CDC screen;
    ASSERT_TRUE(screen.CreateCompatibleDC(nullptr));
    // Declared outside the block so that the raw values outlast the wrappers, whose destructors
    // run at its closing brace.
    HGDIOBJ hDeleted = NULL;
    HGDIOBJ hKept = NULL;
    {
        CBitmap deleted;
        ASSERT_TRUE(deleted.CreateCompatibleBitmap(&screen, 8, 4));
        hDeleted = deleted.GetSafeHandle();
        EXPECT_FALSE(deleted.CreateCompatibleBitmap(&screen, 8, 4));  // already holds one
        CBitmap kept;
        ASSERT_TRUE(kept.CreateCompatibleBitmap(&screen, 8, 4));
        hKept = kept.Detach();
        EXPECT_EQ(nullptr, kept.GetSafeHandle());
    }
    // GetObjectType gives 0 for a handle that no longer names an object. Create no GDI object
    // before this check, since the system may reuse the value.
    EXPECT_EQ(0u, GetObjectType(hDeleted));
    EXPECT_EQ(static_cast<DWORD>(OBJ_BITMAP), GetObjectType(hKept));
    DeleteObject(hKept);
}

TEST(CBitmap, TemporariesBorrowTheirHandle)
{
    HBITMAP hBitmap = CreateBitmap(4, 4, 1, 32, nullptr);
    CBitmap* pFirst = CBitmap::FromHandle(hBitmap);
    ASSERT_NE(nullptr, pFirst);
    EXPECT_EQ(hBitmap, pFirst->GetSafeHandle());
    EXPECT_EQ(pFirst, CBitmap::FromHandle(hBitmap));
    EXPECT_EQ(nullptr, CBitmap::FromHandle(NULL));
    // Clearing the temporaries must leave the bitmap alive, so from here on only the raw handle is
    // used, not pFirst.
    CBitmap::DeleteTempMap();
    EXPECT_EQ(static_cast<DWORD>(OBJ_BITMAP), GetObjectType(hBitmap));
    DeleteObject(hBitmap);
}

TEST(CDC, SelectObjectReturnsTheBitmapSelectedBefore)
{
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    HGDIOBJ hDefault = GetCurrentObject(dc.GetSafeHdc(), OBJ_BITMAP);
    CBitmap first;
    CBitmap second;
    ASSERT_TRUE(first.CreateCompatibleBitmap(&dc, 2, 2));
    ASSERT_TRUE(second.CreateCompatibleBitmap(&dc, 2, 2));

    CBitmap* pOld = dc.SelectObject(&first);
    ASSERT_NE(nullptr, pOld);
    EXPECT_EQ(hDefault, pOld->GetSafeHandle());
    CBitmap* pPrevious = dc.SelectObject(&second);
    ASSERT_NE(nullptr, pPrevious);
    EXPECT_EQ(first.GetSafeHandle(), pPrevious->GetSafeHandle());
    // Restores the default bitmap before the locals are destroyed in reverse order, second and
    // first before dc; GDI won't delete a bitmap that is still selected.
    dc.SelectObject(pOld);
    EXPECT_EQ(hDefault, GetCurrentObject(dc.GetSafeHdc(), OBJ_BITMAP));

    CBitmap none;
    EXPECT_EQ(nullptr, dc.SelectObject(&none));
}

TEST(CDC, OwnsItsContextUntilDetached)
{
    HDC hDeleted = NULL;
    HDC hKept = NULL;
    {
        CDC deleted;
        ASSERT_TRUE(deleted.CreateCompatibleDC(nullptr));
        hDeleted = deleted.GetSafeHdc();
        EXPECT_EQ(hDeleted, deleted.m_hAttribDC);
        EXPECT_FALSE(deleted.CreateCompatibleDC(nullptr));  // already holds one
        HDC hOther = CreateCompatibleDC(NULL);
        EXPECT_FALSE(deleted.Attach(hOther));  // the caller keeps hOther
        EXPECT_EQ(hDeleted, deleted.GetSafeHdc());
        DeleteDC(hOther);
        CDC kept;
        ASSERT_TRUE(kept.CreateCompatibleDC(nullptr));
        hKept = kept.Detach();
        EXPECT_EQ(nullptr, kept.GetSafeHdc());
        EXPECT_EQ(nullptr, kept.m_hAttribDC);
    }
    EXPECT_EQ(0u, GetObjectType(hDeleted));
    EXPECT_EQ(static_cast<DWORD>(OBJ_MEMDC), GetObjectType(hKept));
    DeleteDC(hKept);
}

TEST(CDC, SetWindowOrgMovesTheLogicalOriginAndReportsTheOldOne)
{
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    POINT old = dc.SetWindowOrg(10, 20);
    EXPECT_EQ(0, old.x);
    EXPECT_EQ(0, old.y);
    // The second call returns the first call's 10, 20, which shows that the origin was really
    // stored.
    old = dc.SetWindowOrg(3, 4);
    EXPECT_EQ(10, old.x);
    EXPECT_EQ(20, old.y);
}
