// The keyboard focus ring: its thickness at each display scale and for the
// user's focus border setting, and the pixels it covers.
#include "SkinTestSupport.h"

#include "FocusCue.h"
#include "ManagerPlatform.h"
#include "ScopedHandles.h"

namespace {

// The user's focus border as the test sets it; 0 makes the query fail.
UINT g_nBorderWidth = 1;
UINT g_nBorderHeight = 1;

BOOL WINAPI FakeSystemParametersInfo(UINT nAction, UINT, PVOID pvParam, UINT)
{
    UINT nValue = 0;
    if (nAction == SPI_GETFOCUSBORDERWIDTH)
        nValue = g_nBorderWidth;
    else if (nAction == SPI_GETFOCUSBORDERHEIGHT)
        nValue = g_nBorderHeight;
    if (nValue == 0)
        return FALSE;
    *static_cast<UINT*>(pvParam) = nValue;
    return TRUE;
}

class FocusCueTest : public GdiplusTest {
protected:
    void SetUp() override
    {
        GdiplusTest::SetUp();
        g_managerPlatform.pfnSystemParametersInfoW = FakeSystemParametersInfo;
    }
    void TearDown() override
    {
        g_managerPlatform = g_systemManagerPlatform;
        GdiplusTest::TearDown();
    }
};

struct ThicknessCase {
    float fScale;
    UINT nSystemWidth;  // 0: the setting cannot be read
    UINT nSystemHeight;
    int nWidth;  // expected, in pixels
    int nHeight;
};

const ThicknessCase kThicknessCases[] = {
    {1.0f, 1, 1, 1, 1},
    {1.25f, 1, 1, 2, 2},   // two pixels from 1.25 up
    {2.0f, 1, 1, 2, 2},
    {3.0f, 1, 1, 3, 3},    // the system's pixel times the scale
    {1.0f, 2, 2, 2, 2},    // the user's bolder border
    {1.0f, 3, 3, 3, 3},
    {1.0f, 2, 3, 2, 3},    // width and height each their own
    {1.25f, 2, 3, 3, 4},   // 2.5 and 3.75 rounded
    {2.0f, 2, 3, 4, 6},
    {2.0f, 3, 2, 6, 4},
    {1.0f, 0, 0, 1, 1},    // unreadable: the system's default
    {1.25f, 0, 0, 2, 2},
};

}  // namespace

TEST_F(FocusCueTest, ThicknessFollowsTheScaleAndTheUsersFocusBorder)
{
    for (const ThicknessCase& c : kThicknessCases) {
        SCOPED_TRACE(testing::Message() << "scale " << c.fScale << ", system " << c.nSystemWidth << " x "
                                        << c.nSystemHeight);
        g_nBorderWidth = c.nSystemWidth;
        g_nBorderHeight = c.nSystemHeight;
        const SIZE thickness = FocusCueThickness(c.fScale);
        EXPECT_EQ(c.nWidth, thickness.cx);
        EXPECT_EQ(c.nHeight, thickness.cy);
    }
}

TEST_F(FocusCueTest, TheRingCoversExactlyItsThicknessInsideTheRectangle)
{
    const DWORD kGround = 0xFF102030;
    for (const ThicknessCase& c : kThicknessCases) {
        SCOPED_TRACE(testing::Message() << "scale " << c.fScale << ", system " << c.nSystemWidth << " x "
                                        << c.nSystemHeight);
        g_nBorderWidth = c.nSystemWidth;
        g_nBorderHeight = c.nSystemHeight;
        DibTarget target(40, 30, kGround);
        const RECT rc = {5, 4, 35, 26};
        DrawFocusCue(target.Dc(), rc, c.fScale);
        int nWrong = 0;
        for (int y = 0; y < target.nHeight; ++y) {
            for (int x = 0; x < target.nWidth; ++x) {
                const bool bInRect = x >= rc.left && x < rc.right && y >= rc.top && y < rc.bottom;
                const bool bOnRing = bInRect
                                     && (x < rc.left + c.nWidth || x >= rc.right - c.nWidth
                                         || y < rc.top + c.nHeight || y >= rc.bottom - c.nHeight);
                const DWORD expected = bOnRing ? 0xFFFFFFFF : kGround;
                nWrong += (target.At(x, y) & 0xFFFFFF) != (expected & 0xFFFFFF);
            }
        }
        EXPECT_EQ(0, nWrong);
    }
}

TEST_F(FocusCueTest, ARingAlongTheDialogsEdgeStaysInsideIt)
{
    // A control whose area reaches the window's last row and column, as the
    // reminder's check box does: the ring stops inside the page's edge, one
    // design pixel at the scale.
    const CWindowHandle dialog(
        CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr, nullptr, nullptr));
    ASSERT_TRUE(dialog);
    const HWND hControl =
        CreateWindowExW(0, L"STATIC", L"", WS_CHILD, 250, 150, 50, 50, dialog.get(), nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, hControl);
    struct EdgeCase {
        float fScale;
        RECT expected;
    };
    const EdgeCase cases[] = {
        {1.0f, {0, 0, 49, 49}},
        {1.25f, {0, 0, 49, 49}},
        {2.0f, {0, 0, 48, 48}},
        {3.0f, {0, 0, 47, 47}},
    };
    for (const EdgeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "scale " << c.fScale);
        const RECT rc = InsideDialogEdge(hControl, {0, 0, 50, 50}, c.fScale);
        EXPECT_EQ(c.expected.left, rc.left);
        EXPECT_EQ(c.expected.top, rc.top);
        EXPECT_EQ(c.expected.right, rc.right);
        EXPECT_EQ(c.expected.bottom, rc.bottom);
    }
    // Away from the edge nothing is cut.
    const RECT rcInner = InsideDialogEdge(hControl, {2, 3, 40, 41}, 2.0f);
    EXPECT_EQ(2, rcInner.left);
    EXPECT_EQ(3, rcInner.top);
    EXPECT_EQ(40, rcInner.right);
    EXPECT_EQ(41, rcInner.bottom);
}
