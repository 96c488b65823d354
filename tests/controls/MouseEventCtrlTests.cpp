#include <gtest/gtest.h>

#include <vector>

#include "ControlsTestSupport.h"
#include "MouseEventCtrl.h"

namespace {

// The reminder page's layout at scale 1: a 600 x 400 background, the caption
// strip and a check box whose width ends on a measured (fractional) label.
const int kWidth = 600;
const int kHeight = 400;
const MouseRegion kCaption = {0.0f, 0.0f, 600.0f, 42.0f};
const MouseRegion kCheckBox = {12.0f, 271.0f, 150.5f, 28.0f};

struct HitCase {
    const char* pszWhat;
    int nWidth;
    int nHeight;
    std::vector<MouseRegion> regions;
    int x;
    int y;
    int nExpected;
};

const HitCase kHitCases[] = {
    {"caption, last row", kWidth, kHeight, {kCaption}, 10, 41, 0},
    {"caption, first row below", kWidth, kHeight, {kCaption}, 10, 42, -1},
    {"caption, top-left corner", kWidth, kHeight, {kCaption}, 0, 0, 0},
    {"caption, last column", kWidth, kHeight, {kCaption}, 599, 20, 0},
    {"caption ends at the bound: x = width is right of it", kWidth, kHeight, {kCaption}, 600, 20, -1},
    {"caption at 1.25: last row", 750, 500, {{0.0f, 0.0f, 750.0f, 53.0f}}, 10, 52, 0},
    {"caption at 1.25: first row below", 750, 500, {{0.0f, 0.0f, 750.0f, 53.0f}}, 10, 53, -1},
    {"x = width in a region reaching that far", kWidth, kHeight, {{590.0f, 0.0f, 20.0f, 42.0f}}, 600, 20, 0},
    {"x = width + 1 is out of bounds", kWidth, kHeight, {{590.0f, 0.0f, 20.0f, 42.0f}}, 601, 20, -1},
    {"y = height in a region reaching that far", kWidth, kHeight, {{0.0f, 390.0f, 600.0f, 20.0f}}, 10, 400, 0},
    {"y = height + 1 is out of bounds", kWidth, kHeight, {{0.0f, 390.0f, 600.0f, 20.0f}}, 10, 401, -1},
    {"x < 0 is out of bounds", kWidth, kHeight, {{-10.0f, -10.0f, 50.0f, 50.0f}}, -1, 5, -1},
    {"y < 0 is out of bounds", kWidth, kHeight, {{-10.0f, -10.0f, 50.0f, 50.0f}}, 5, -1, -1},
    {"check box, left edge", kWidth, kHeight, {kCaption, kCheckBox}, 12, 280, 1},
    {"check box, left of it", kWidth, kHeight, {kCaption, kCheckBox}, 11, 280, -1},
    {"check box, before the fractional right edge", kWidth, kHeight, {kCaption, kCheckBox}, 162, 280, 1},
    {"check box, past the fractional right edge", kWidth, kHeight, {kCaption, kCheckBox}, 163, 280, -1},
    {"check box, last row", kWidth, kHeight, {kCaption, kCheckBox}, 20, 298, 1},
    {"check box, first row below", kWidth, kHeight, {kCaption, kCheckBox}, 20, 299, -1},
    {"in bounds but in no region", kWidth, kHeight, {kCaption, kCheckBox}, 300, 200, -1},
    {"overlap: the lowest index wins", kWidth, kHeight, {{50.0f, 50.0f, 100.0f, 100.0f}, {0.0f, 0.0f, 200.0f, 200.0f}}, 60, 60, 0},
    {"overlap: only the later region", kWidth, kHeight, {{50.0f, 50.0f, 100.0f, 100.0f}, {0.0f, 0.0f, 200.0f, 200.0f}}, 10, 10, 1},
    {"overlap: the same rectangle twice", kWidth, kHeight, {kCheckBox, kCheckBox}, 20, 280, 0},
    {"no regions", kWidth, kHeight, {}, 10, 10, -1},
};

// The owner's rule on WM_LBUTTONUP: a click when the button goes up over the
// region where it went down. Returns the clicked region, or -1.
int OwnerButtonUp(CMouseEventCtrl* pMouse)
{
    if (pMouse->m_nPressed != pMouse->m_nHot)
        return -1;
    const int nClicked = pMouse->m_nHot;
    pMouse->m_nPressed = -1;
    return nClicked;
}

// A tracker initialised as a reminder page initialises it, on a real window.
class MouseEventCtrlTest : public ::testing::Test {
protected:
    MouseEventCtrlTest() : m_window(RECT{40, 40, 40 + kWidth, 40 + kHeight}) {}

    void SetUp() override
    {
        ASSERT_NE(HWND(NULL), m_window.Hwnd());
        m_mouse.Init(m_window.Hwnd(), kWidth, kHeight);
        const MouseRegion regions[] = {kCaption, kCheckBox};
        ASSERT_TRUE(m_mouse.SetRegions(regions, 2));
    }

    TestWindow m_window;
    CMouseEventCtrl m_mouse;
};

}  // namespace

TEST(CMouseEventCtrlHitTest, FindsTheFirstRegionContainingThePointWithinTheInclusiveBounds)
{
    for (const HitCase& c : kHitCases) {
        SCOPED_TRACE(c.pszWhat);
        CMouseEventCtrl mouse;
        mouse.Init(NULL, c.nWidth, c.nHeight);
        if (!c.regions.empty()) {
            ASSERT_TRUE(mouse.SetRegions(c.regions.data(), static_cast<int>(c.regions.size())));
        }
        EXPECT_EQ(c.nExpected, mouse.HitTest(c.x, c.y)) << "at (" << c.x << ", " << c.y << ")";
    }
}

TEST(CMouseEventCtrlState, StartsWithNothingHotPressedOrTracked)
{
    CMouseEventCtrl mouse;
    EXPECT_FALSE(mouse.m_bTracking);
    EXPECT_EQ(-1, mouse.m_nHot);
    EXPECT_EQ(-1, mouse.m_nPressed);
    EXPECT_EQ(0, mouse.m_nRegions);
    EXPECT_EQ(nullptr, mouse.m_pRegions.get());
    EXPECT_EQ(-1, mouse.HitTest(0, 0));
}

TEST(CMouseEventCtrlState, InitStoresTheWindowAndTheBounds)
{
    CMouseEventCtrl mouse;
    HWND hWnd = reinterpret_cast<HWND>(static_cast<INT_PTR>(0x1234));
    mouse.Init(hWnd, 750, 500);
    EXPECT_EQ(hWnd, mouse.m_hWnd);
    EXPECT_EQ(750, mouse.m_nWidth);
    EXPECT_EQ(500, mouse.m_nHeight);
}

TEST(CMouseEventCtrlState, RegionsAreCopiedOnceAndASecondListIsRefused)
{
    CMouseEventCtrl mouse;
    mouse.Init(NULL, kWidth, kHeight);
    MouseRegion first[] = {kCaption};
    ASSERT_TRUE(mouse.SetRegions(first, 1));
    first[0].fHeight = 400.0f;  // the tracker holds its own copy

    const MouseRegion second[] = {kCheckBox, {0.0f, 0.0f, 600.0f, 400.0f}};
    EXPECT_FALSE(mouse.SetRegions(second, 2));
    EXPECT_EQ(1, mouse.m_nRegions);
    EXPECT_EQ(0, mouse.HitTest(10, 41));
    EXPECT_EQ(-1, mouse.HitTest(10, 42));
    EXPECT_EQ(-1, mouse.HitTest(20, 280));
}

TEST(CMouseEventCtrlState, AnEmptyListIsRefusedAndLeavesRoomForTheRealOne)
{
    CMouseEventCtrl mouse;
    mouse.Init(NULL, kWidth, kHeight);
    EXPECT_FALSE(mouse.SetRegions(nullptr, 1));
    EXPECT_FALSE(mouse.SetRegions(&kCaption, 0));
    EXPECT_EQ(0, mouse.m_nRegions);
    EXPECT_TRUE(mouse.SetRegions(&kCaption, 1));
    EXPECT_EQ(0, mouse.HitTest(10, 10));
}

TEST_F(MouseEventCtrlTest, ReportsOnlyChangesOfTheHotRegionWithTheOldAndNewIndex)
{
    struct Move {
        int x;
        int y;
        BOOL bChanged;
        int nOld;  // expected only when changed
        int nNew;
    };
    const int kUntouched = 99;
    const Move moves[] = {
        {300, 10, TRUE, -1, 0},    // into the caption strip
        {301, 20, FALSE, 0, 0},    // moving inside it
        {5, 41, FALSE, 0, 0},
        {20, 280, TRUE, 0, 1},     // straight from the caption strip to the check box
        {21, 281, FALSE, 0, 1},
        {300, 10, TRUE, 1, 0},
        {300, 200, TRUE, 0, -1},   // leaving all regions
        {301, 201, FALSE, 0, -1},
        {20, 280, TRUE, -1, 1},
        {-5, 280, TRUE, 1, -1},    // dragged out left of the window
        {-6, 280, FALSE, 0, -1},
    };
    for (const Move& move : moves) {
        SCOPED_TRACE(testing::Message() << "move to (" << move.x << ", " << move.y << ")");
        int nOld = kUntouched;
        int nNew = kUntouched;
        EXPECT_EQ(move.bChanged, m_mouse.OnMouseMove(POINT{move.x, move.y}, &nOld, &nNew));
        EXPECT_EQ(move.nNew, nNew);
        EXPECT_EQ(move.bChanged ? move.nOld : kUntouched, nOld);
        EXPECT_EQ(move.nNew, m_mouse.m_nHot);
        EXPECT_EQ(-1, m_mouse.m_nPressed);  // the owner's, never the tracker's
    }
}

TEST_F(MouseEventCtrlTest, AfterTheOwnerResetsTheHotRegionOnLeaveReenteringItIsAChange)
{
    int nOld = 0;
    int nNew = 0;
    ASSERT_TRUE(m_mouse.OnMouseMove(POINT{20, 280}, &nOld, &nNew));
    m_mouse.m_bTracking = FALSE;  // WM_MOUSELEAVE as the owner handles it
    m_mouse.m_nHot = -1;
    nOld = 99;
    EXPECT_TRUE(m_mouse.OnMouseMove(POINT{20, 280}, &nOld, &nNew));
    EXPECT_EQ(-1, nOld);
    EXPECT_EQ(1, nNew);
}

// The owner sets m_nPressed on button-down and double click and decides the
// click on button-up; the tracker's moves must leave m_nPressed alone and keep
// m_nHot right for that decision.
TEST_F(MouseEventCtrlTest, PressedRegionSurvivesMovesSoOnlyAReleaseOverItIsAClick)
{
    int nOld = 0;
    int nNew = 0;
    m_mouse.OnMouseMove(POINT{20, 280}, &nOld, &nNew);
    m_mouse.m_nPressed = m_mouse.m_nHot;  // WM_LBUTTONDOWN on the check box
    ASSERT_EQ(1, m_mouse.m_nPressed);

    EXPECT_TRUE(m_mouse.OnMouseMove(POINT{300, 10}, &nOld, &nNew));
    EXPECT_EQ(1, nOld);
    EXPECT_EQ(0, nNew);
    EXPECT_EQ(1, m_mouse.m_nPressed);
    EXPECT_EQ(-1, OwnerButtonUp(&m_mouse)) << "released over the caption strip";
    EXPECT_EQ(1, m_mouse.m_nPressed);

    // Still pressed 1 wherever the pointer goes, until the next button-down.
    m_mouse.OnMouseMove(POINT{300, 200}, &nOld, &nNew);
    m_mouse.OnMouseMove(POINT{300, 20}, &nOld, &nNew);
    EXPECT_EQ(1, m_mouse.m_nPressed);
    EXPECT_EQ(0, m_mouse.m_nHot);

    // WM_LBUTTONDBLCLK over the caption strip presses it again; the release
    // over the same region is its click.
    m_mouse.m_nPressed = m_mouse.m_nHot;
    EXPECT_EQ(0, m_mouse.m_nPressed);
    EXPECT_FALSE(m_mouse.OnMouseMove(POINT{310, 25}, &nOld, &nNew));
    EXPECT_EQ(0, OwnerButtonUp(&m_mouse));
    EXPECT_EQ(-1, m_mouse.m_nPressed);
}
