// The framework's string additions, the device-context forms (each freed the
// way its kind must be freed) and the owning off-screen surface.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <vector>

#include "FrameworkTestSupport.h"
#include "ResourceCounters.h"
#include "WfxGdi.h"
#include "WfxString.h"
#include "WfxThreadState.h"
#include "WfxWnd.h"

namespace {

// The first screen context of a process makes GDI objects that stay; make
// them before counting.
int CountGdiObjectsAfterWarmUp()
{
    CSurfaceDC warmUp;
    warmUp.Create(nullptr, 1, 1);
    // Subtracts the two objects the surface itself holds, its context and its bitmap: warmUp is
    // still alive when the count is taken, and both go when the function returns. The result is
    // the level without a surface, so a test expects nBefore + 2 while it holds one.
    return CountGdiObjects() - 2;
}

// One call of Mid and what it must give for the eight characters of -page=12.
struct MidCase {
    int nFirst;
    int nCount;
    const wchar_t* pszExpected;
};

TEST(StringTest, MidAndLeftClampToTheString)
{
    const CString text(L"-page=12");
    // From index 6, a count of -1 and a count of 100 both run to the end and give 12. A start of
    // -3 is moved to 0 with the count of 2 kept, so the answer is -p and not an empty string. A
    // start at the length (8) or past it (9) gives an empty string.
    const MidCase cases[] = {
        {0, 6, L"-page="}, {6, -1, L"12"}, {6, 100, L"12"}, {-3, 2, L"-p"},
        {8, 1, L""},       {9, 1, L""},    {2, 0, L""},    {0, -1, L"-page=12"},
    };
    for (const MidCase& c : cases)
        EXPECT_STREQ(c.pszExpected, text.Mid(c.nFirst, c.nCount)) << c.nFirst << "," << c.nCount;
    EXPECT_STREQ(L"-pa", text.Left(3));
    // A negative count means nothing here, whereas for Mid it means the rest of the string.
    EXPECT_STREQ(L"", text.Left(-1));
    EXPECT_STREQ(L"-page=12", text.Left(99));
}

struct IntCase {
    const wchar_t* pszText;
    int nExpected;
};

TEST(StringTest, ToIntReadsLikeTheCLibraryButSaturates)
{
    // 2147483647 is the last value that fits; one more must stay at INT_MAX instead of wrapping
    // round to a negative number. The last row has many digits but a small value, so a limit on
    // the number of digits would fail it.
    const IntCase cases[] = {
        {L"12", 12},
        {L"  7", 7},
        {L"+3", 3},
        {L"-1", -1},
        {L"2abc", 2},
        {L"abc", 0},
        {L"", 0},
        {L"-", 0},
        {L"2147483647", INT_MAX},
        {L"2147483648", INT_MAX},
        {L"99999999999", INT_MAX},
        {L"-2147483648", INT_MIN},
        {L"-2147483649", INT_MIN},
        {L"-99999999999999999999999", INT_MIN},
        {L"000000000000000000000000000042", 42},
    };
    // Bound by reference so that &c - cases is the index of the row; with a copy the subtraction
    // would have no meaning.
    for (const IntCase& c : cases)
        EXPECT_EQ(c.nExpected, CString(c.pszText).ToInt()) << "case " << (&c - cases);
}

class CPaintingWnd : public CWnd {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message != WM_PAINT)
            return CWnd::WindowProc(message, wParam, lParam);
        // Lives until the return, and its end is what validates the window. Without that the
        // update region would remain and the GetUpdateRect check in the test would fail.
        CPaintDC dc(this);
        // Set afresh by each paint, so after the test's loop it speaks for the last one.
        bPainted = dc.GetSafeHdc() != nullptr;
        ::PatBlt(dc.GetSafeHdc(), 0, 0, 10, 10, BLACKNESS);
        return 0;
    }
    bool bPainted = false;
};

TEST(DcTest, PaintAndClientContextsAreGivenBackNotLeaked)
{
    CPaintingWnd wnd;
    ASSERT_TRUE(CreateTestWindow(wnd, L"dc", WS_POPUP | WS_VISIBLE));
    // Paints once before the count, so that whatever the first paint makes for good is not taken
    // for a leak.
    wnd.UpdateWindow();
    const int nBefore = CountGdiObjects();
    ASSERT_GT(nBefore, 0);
    for (int i = 0; i < 300; ++i) {
        // UpdateWindow sends WM_PAINT straight to the window procedure and returns after it, so
        // the loop needs no message pump.
        wnd.Invalidate(FALSE);
        wnd.UpdateWindow();
        RECT rcUpdate;
        ASSERT_FALSE(GetUpdateRect(wnd.m_hWnd, &rcUpdate, FALSE)) << "EndPaint validated the window";
        {
            // Each context has a block of its own and is given back before the next one is taken.
            // One object lost in each round would leave the final count 300 too high.
            CClientDC client(&wnd);
            ASSERT_TRUE(client.GetSafeHdc());
            ::PatBlt(client.GetSafeHdc(), 0, 0, 5, 5, WHITENESS);
        }
        {
            CWindowDC whole(&wnd);
            ASSERT_TRUE(whole.GetSafeHdc());
        }
    }
    EXPECT_TRUE(wnd.bPainted);
    EXPECT_EQ(nBefore, CountGdiObjects());
}

// A context a message hands in is borrowed on the handler's stack: neither
// deleting nor detaching frees it, and nor does the borrower going.
TEST(DcTest, ABorrowedContextIsNeverFreed)
{
    const CMemoryDCHandle owned(CreateCompatibleDC(nullptr));
    ASSERT_TRUE(owned);
    {
        CDC borrowed(owned.get());
        EXPECT_EQ(owned.get(), borrowed.GetSafeHdc());
        EXPECT_EQ(owned.get(), borrowed.GetAttribHdc());
        // Stays the owner of its context because Attach refuses it; had borrowed taken it as well,
        // two owners would free one handle.
        const CMemoryDCHandle other(CreateCompatibleDC(nullptr));
        EXPECT_FALSE(borrowed.Attach(other.get())) << "it shows a context already; the caller keeps this one";
        EXPECT_FALSE(borrowed.DeleteDC());
        EXPECT_EQ(nullptr, borrowed.Detach()) << "nothing of its own to hand back";
    }
    // Read after borrowed has gone: GetObjectType gives 0 for a handle that is no longer valid, so
    // OBJ_MEMDC shows that the context outlived DeleteDC, Detach and the destructor.
    EXPECT_EQ(static_cast<DWORD>(OBJ_MEMDC), GetObjectType(owned.get()));
}

TEST(SurfaceTest, ReleasingFreesTheContextAndItsOwnBitmapAndRestoresTheOriginal)
{
    const int nBefore = CountGdiObjectsAfterWarmUp();
    HGDIOBJ hBitmap = nullptr;
    HDC hDC = nullptr;
    {
        CSurfaceDC surface;
        ASSERT_TRUE(surface.Create(nullptr, 40, 30));
        EXPECT_EQ(40, surface.Width());
        EXPECT_EQ(30, surface.Height());
        hDC = surface;
        hBitmap = GetCurrentObject(hDC, OBJ_BITMAP);
        EXPECT_EQ(static_cast<DWORD>(OBJ_BITMAP), GetObjectType(hBitmap));
        EXPECT_EQ(nBefore + 2, CountGdiObjects());
        // Making it again replaces the old pair.
        ASSERT_TRUE(surface.Create(nullptr, 20, 10));
        // hBitmap still names the 40 x 30 bitmap here, so a type of 0 means the second Create
        // deleted it.
        EXPECT_EQ(0u, GetObjectType(hBitmap));
        EXPECT_EQ(nBefore + 2, CountGdiObjects());
        hBitmap = GetCurrentObject(surface, OBJ_BITMAP);
        hDC = surface;
    }
    EXPECT_EQ(0u, GetObjectType(hBitmap));
    EXPECT_EQ(0u, GetObjectType(hDC));
    EXPECT_EQ(nBefore, CountGdiObjects());
}

TEST(SurfaceTest, Create32FillsTheBitsAndAdoptTakesOwnershipEvenOnFailure)
{
    CSurfaceDC surface;
    DWORD* pBits = nullptr;
    ASSERT_TRUE(surface.Create32(3, 2, 0x80402010, &pBits));
    ASSERT_TRUE(pBits);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(0x80402010u, pBits[i]);
    // Column 2 of row 1 is the last of the six values, 1 * 3 + 2 = 5. Below its top byte the fill
    // value holds red 0x40, green 0x20 and blue 0x10, while RGB() puts red in the lowest byte,
    // hence the different spelling of one colour.
    EXPECT_EQ(RGB(0x40, 0x20, 0x10), GetPixel(surface, 2, 1)) << "every pixel, top-down rows";

    // A width of 0 is refused, and the 3 x 2 picture made before does not survive the attempt: the
    // surface is no longer ready.
    EXPECT_FALSE(surface.Create32(0, 5));
    EXPECT_FALSE(surface.IsReady());

    // A bitmap already selected elsewhere cannot be selected again: the
    // surface still owns (and deletes) it.
    HBITMAP hBitmap = CreateBitmap(4, 4, 1, 32, nullptr);
    {
        const CMemoryDCHandle other(CreateCompatibleDC(nullptr));
        const CSelectedObject selected = ScopedSelectObject(other.get(), hBitmap);
        ASSERT_TRUE(selected);
        EXPECT_FALSE(surface.Adopt(hBitmap));
    }
    EXPECT_EQ(0u, GetObjectType(hBitmap));
    EXPECT_FALSE(surface.Adopt(nullptr));
    EXPECT_FALSE(surface.DeleteDC());
}

// Deleting a memory context does not free its bitmap; the surface type must,
// or every window that remakes its surfaces leaks memory.
TEST(SurfaceTest, TwoHundredSurfacesMadeDrawnAndFreedLeaveNoMemoryOrObjects)
{
    const int nObjectsBefore = CountGdiObjectsAfterWarmUp();
    const SIZE_T cbBefore = CommittedPrivateBytes();
    for (int round = 0; round < 2; ++round) {
        // Declared inside the round, so a hundred surfaces are alive together and all are freed
        // before the next round starts.
        std::vector<std::unique_ptr<CSurfaceDC>> surfaces;
        for (int i = 0; i < 100; ++i) {
            auto surface = std::make_unique<CSurfaceDC>();
            ASSERT_TRUE(surface->Create(nullptr, 875, 438));
            PatBlt(*surface, 0, 0, 875, 438, WHITENESS);
            surfaces.push_back(std::move(surface));
        }
    }
    EXPECT_EQ(nObjectsBefore, CountGdiObjects());
    const SIZE_T cbAfter = CommittedPrivateBytes();
    // At 32 bits a pixel one bitmap takes 875 * 438 * 4 = 1,533,000 bytes, so all 200 would come
    // to about 307 MB. The allowance of 16 MiB is passed by eleven of them.
    EXPECT_LT(cbAfter, cbBefore + 16 * 1024 * 1024) << "committed " << cbBefore << " -> " << cbAfter;
}

}  // namespace
