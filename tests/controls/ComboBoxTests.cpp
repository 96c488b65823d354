// The skinned combo box on a real owner window, with the manager's own CBX_
// pictures (from this executable's resources), real GDI and GDI+, and real
// messages: mouse and key messages are posted or sent to the face and the
// list and run through the dialogs' modal loop (or a pump that offers every
// message to PreTranslateMessage the same way). Geometry is read from the
// real windows, pictures from the surfaces the windows show.
#include <gtest/gtest.h>

#include <oleacc.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ComboTestSupport.h"
#include "ResourceCounters.h"
#include "SkinConstants.h"
#include "TestTiming.h"
#include "WfxDialog.h"

namespace {

const wchar_t kEnable[] = L"enable";
const wchar_t kDisable[] = L"disable";
const wchar_t kThird[] = L"third";

// One owner window serves the whole test, with one combo box at a time. A test calls Make, then
// Open, then the key and mouse helpers, which run the queued messages before they return, so the
// state can be checked at once. An ASSERT inside a helper leaves only that helper; callers wrap it
// in ASSERT_NO_FATAL_FAILURE to stop the test as well.
class ComboTest : public GdiplusTest {
protected:
    void SetUp() override
    {
        GdiplusTest::SetUp();
        ASSERT_NE(HWND(NULL), owner.m_hWnd);
    }

    void TearDown() override
    {
        // The windows and looks go while GDI+ still runs.
        combo.reset();
        GdiplusTest::TearDown();
    }

    // The settings page's sequence, with the given items.
    void Make(float fScale, const std::vector<const wchar_t*>& items)
    {
        // The new combo box is made before the assignment destroys the one held so far. A test
        // that needs the new face to be the owner's only child has to reset combo first.
        combo = owner.MakeCombo(fScale);
        ASSERT_NE(nullptr, combo->GetFace());
        for (const wchar_t* pszItem : items)
            ASSERT_TRUE(combo->AddString(-1, pszItem));
    }

    // Needs a face; GetFace is dereferenced unchecked.
    HWND Face() const { return combo->GetFace()->m_hWnd; }
    // NULL only until the first opening. A closed list keeps its window, so visibility, not this
    // handle, tells whether the list is open.
    HWND List() const { return combo->GetList() ? combo->GetList()->m_hWnd : NULL; }
    CComboBoxList3* ListObject() const { return combo->GetList(); }

    // A click on the face, then the whole unroll.
    void Open()
    {
        // SendMessageW returns after the face has handled the press, so the list window exists on
        // the next line. It is still hidden then, and the capture comes with the last unroll tick,
        // which is why it is checked last.
        SendMessageW(Face(), WM_LBUTTONDOWN, MK_LBUTTON, PointParam(10, 10));
        ASSERT_NE(HWND(NULL), List());
        ASSERT_TRUE(WaitUnrolled(owner.m_hWnd, *combo));
        ASSERT_TRUE(IsWindowVisible(List()));
        ASSERT_EQ(List(), GetCapture());
    }

    // Keys sent to the list window, which never has the focus: they are
    // handed to the face, as if typed there.
    void PressInList(const std::vector<WPARAM>& keyList)
    {
        // The whole sequence is queued before the loop runs, so the keys are handled in order
        // within one run. The 1 in lParam is the repeat count.
        for (WPARAM nKey : keyList)
            PostMessageW(List(), WM_KEYDOWN, nKey, 1);
        owner.RunQueuedThroughModalLoop();
    }

    void ClickInList(int x, int y)
    {
        // The coordinates are relative to the list's client area and may be negative or beyond its
        // size, as they are for a window that holds the mouse capture. PointParam packs them, and
        // the real pointer is not involved.
        PostMessageW(List(), WM_LBUTTONDOWN, MK_LBUTTON, PointParam(x, y));
        owner.RunQueuedThroughModalLoop();
    }

    void MoveInList(int x, int y)
    {
        // No button is held in this message, so it can change the highlight but not choose a row.
        PostMessageW(List(), WM_MOUSEMOVE, 0, PointParam(x, y));
        owner.RunQueuedThroughModalLoop();
    }

    // The list has closed and the face shows it: hidden, capture given
    // back, the face normal and not dropped.
    void ExpectClosed()
    {
        // An assertion rather than an expectation, because the checks below need a window handle
        // to say anything.
        ASSERT_NE(HWND(NULL), List()) << "a closed list stays until the next opening";
        EXPECT_FALSE(IsWindowVisible(List()));
        EXPECT_NE(List(), GetCapture());
        EXPECT_EQ(CComboBoxBtn3::StateNormal, combo->GetFace()->GetState());
        EXPECT_FALSE(combo->GetFace()->IsDropped());
        EXPECT_EQ(Face(), GetFocus());
    }

    Pixels FacePixels() const
    {
        // Read from the surface the face keeps, not from the screen, so windows lying over the
        // owner do not disturb the result.
        const CSurfaceDC& picture = combo->GetFace()->FacePicture();
        return ReadSurface(picture, picture.Width(), picture.Height());
    }

    Pixels ListPixels() const
    {
        // Needs a list that has been opened at least once. The picture has the list's full height
        // even while the window is still growing.
        const CSurfaceDC& picture = ListObject()->ListPicture();
        return ReadSurface(picture, picture.Width(), picture.Height());
    }

    // Declared before combo, so members are destroyed in the order combo, owner, and the parent
    // window outlives its child.
    ComboOwner owner;
    std::unique_ptr<CComboBox3> combo;
};

// Suite names begin with "Combo", by which these tests are picked out.
using ComboMetricsTest = ComboTest;
using ComboUnroll = ComboTest;
using ComboListMouse = ComboTest;
using ComboListKeys = ComboTest;
using ComboFace = ComboTest;
using ComboItems = ComboTest;
using ComboEmpty = ComboTest;
using ComboPixels = ComboTest;
using ComboResources = ComboTest;
using ComboKeyboardList = ComboTest;

// Sizes and offsets in pixels that one display scale must give; the tests compare them with real
// windows and with the drawn texts.
struct MetricsCase {
    float fScale;
    int nFaceWidth;
    int nFaceHeight;
    int nListWidth;
    int nRowHeight;
    int nBottomHeight;
    int nListDx;  // list's corner from the face's
    int nListDy;
    int nFaceTextInset;
    int nListTextInset;
};
// The second row is the first times 1.25, rounded to nearest with halves going up: 163 gives
// 203.75 and so 204, 146 gives 182.5 and so 183, 33 gives 41.25 and so 41.
const MetricsCase kMetricsCases[] = {
    {1.0f, 163, 39, 146, 23, 4, 7, 33, 19, 11},
    {1.25f, 204, 49, 183, 29, 5, 9, 41, 24, 14},
};

// The first column, from the left, where two pictures of one size differ; -1
// when they are the same.
int FirstDifferentColumn(const Pixels& a, const Pixels& b)
{
    // Columns form the outer loop, so the first difference found is the leftmost one, whatever its
    // row. Both pictures must have the same size, as only a's is used for the bounds.
    for (int x = 0; x < a.nWidth; ++x) {
        for (int y = 0; y < a.nHeight; ++y) {
            if (ColourDistance(a.At(x, y), b.At(x, y)) != 0)
                return x;
        }
    }
    // A caller that expects the column to be at least some inset also fails on -1, so a text that
    // was not drawn at all cannot pass.
    return -1;
}

Pixels Crop(const Pixels& all, int x, int y, int nWidth, int nHeight)
{
    // Pixels are added row by row, left to right. The rectangle is not clipped, so it must lie
    // within the picture.
    Pixels part;
    part.nWidth = nWidth;
    part.nHeight = nHeight;
    for (int j = y; j < y + nHeight; ++j) {
        for (int i = x; i < x + nWidth; ++i)
            part.argb.push_back(all.At(i, j));
    }
    return part;
}

// pixels with a text drawn over them exactly as the combo box draws its
// texts, at (nInset, 0) of a rectangle of the pixels' size, on a surface of
// the kind the combo box draws that text on (GDI+ draws text differently on
// a 32-bit surface with alpha and on one in the screen's format).
Pixels WithText(const Pixels& pixels, const wchar_t* pszText, float fScale, int nInset, bool bScreenFormat)
{
    CSurfaceDC source;
    DWORD* pBits = nullptr;
    // EXPECT, as gtest's ASSERT macros can only be used in functions returning void.
    EXPECT_TRUE(source.Create32(pixels.nWidth, pixels.nHeight, 0, &pBits));
    // Opaque, as the combo box's pictures are; a screen-format surface reads
    // back with alpha 0.
    for (size_t i = 0; i < pixels.argb.size(); ++i)
        pBits[i] = pixels.argb[i] | 0xFF000000;
    CSurfaceDC screenFormat;
    CSurfaceDC* pTarget = &source;
    // The pixels are put into the 32-bit surface first in both cases, since only that one gives
    // direct access to its bits; BitBlt then converts them to the screen's format. The text must
    // follow the copy, so that GDI+ draws it on the format under test.
    if (bScreenFormat) {
        EXPECT_TRUE(screenFormat.Create(NULL, pixels.nWidth, pixels.nHeight));
        BitBlt(screenFormat, 0, 0, pixels.nWidth, pixels.nHeight, source, 0, 0, SRCCOPY);
        pTarget = &screenFormat;
    }
    DrawComboText(*pTarget, pszText, MakeComboFont(fScale), false, nInset, 0, pixels.nWidth, pixels.nHeight);
    return ReadSurface(*pTarget, pixels.nWidth, pixels.nHeight);
}

int MaxDistance(const Pixels& a, const Pixels& b)
{
    // 256 lies above every possible channel difference, so a wrong size fails each upper limit. It
    // would pass a lower limit, so checks that two pictures differ need pictures of one size.
    if (a.nWidth != b.nWidth || a.nHeight != b.nHeight)
        return 256;
    int nMax = 0;
    for (size_t i = 0; i < a.argb.size(); ++i)
        nMax = std::max(nMax, ColourDistance(a.argb[i], b.argb[i]));
    return nMax;
}

}  // namespace

// Measures everything from the outside: window rectangles for the sizes, the highlight for the row
// height, and redrawn texts for the insets. The owner is shared by both scales, so each round
// clears the notices and ends by destroying its combo box.
TEST_F(ComboMetricsTest, FaceListRowsAndInsetsFollowTheScale)
{
    for (const MetricsCase& c : kMetricsCases) {
        SCOPED_TRACE(testing::Message() << "scale " << c.fScale);
        owner.notices.clear();
        combo = owner.MakeCombo(c.fScale);
        ASSERT_NE(nullptr, combo->GetFace());
        const RECT rcFace = RectInOwner(Face(), owner.m_hWnd);
        EXPECT_EQ(kFaceX, rcFace.left);
        EXPECT_EQ(kFaceY, rcFace.top);
        EXPECT_EQ(c.nFaceWidth, rcFace.right - rcFace.left);
        EXPECT_EQ(c.nFaceHeight, rcFace.bottom - rcFace.top);
        // With no search criteria FindWindowExW returns the first child in Z order, which must be
        // the face.
        EXPECT_EQ(Face(), FindWindowExW(owner.m_hWnd, NULL, NULL, NULL)) << "the face is the owner's child";
        // WS_POPUP is in the mask but not in the expected value, so this also proves that the
        // style is not set.
        EXPECT_EQ(WS_CHILD | WS_VISIBLE, GetWindowLongW(Face(), GWL_STYLE) & (WS_CHILD | WS_VISIBLE | WS_POPUP));
        EXPECT_EQ(0, GetDlgCtrlID(Face()));

        // The face's text starts at its inset: the face with the first item
        // is the empty face with that text drawn at the inset.
        const Pixels empty = FacePixels();
        // The three items prepare the picture comparisons: row 0 is selected and highlighted, row
        // 1 is a plain empty row and row 2 is the same plain row with a text. Row 1 can therefore
        // serve as the background for row 2.
        ASSERT_TRUE(combo->AddString(-1, L"W"));
        ASSERT_TRUE(combo->AddString(-1, L""));
        ASSERT_TRUE(combo->AddString(-1, L"W"));
        // The first check finds the text at the right place, within one step per channel. The
        // second proves that nothing was drawn to the left of the inset.
        EXPECT_LE(MaxDistance(WithText(empty, L"W", c.fScale, c.nFaceTextInset, true), FacePixels()), 1);
        EXPECT_GE(FirstDifferentColumn(empty, FacePixels()), c.nFaceTextInset);

        ASSERT_NO_FATAL_FAILURE(Open());
        const RECT rcList = RectInOwner(List(), owner.m_hWnd);
        EXPECT_EQ(kFaceX + c.nListDx, rcList.left);
        EXPECT_EQ(kFaceY + c.nListDy, rcList.top);
        EXPECT_EQ(c.nListWidth, rcList.right - rcList.left);
        // Three rows and the bottom edge: 3 x 23 + 4 = 73 at scale 1, 3 x 29 + 5 = 92 at 1.25.
        EXPECT_EQ(3 * c.nRowHeight + c.nBottomHeight, rcList.bottom - rcList.top);
        EXPECT_EQ(WS_EX_LAYERED | WS_EX_TOOLWINDOW,
                  GetWindowLongW(List(), GWL_EXSTYLE) & (WS_EX_LAYERED | WS_EX_TOOLWINDOW));
        EXPECT_TRUE(GetWindowLongW(List(), GWL_STYLE) & WS_POPUP);
        // The list is a popup without an owner window, so Windows neither hides nor destroys it
        // together with the dialog.
        EXPECT_EQ(HWND(NULL), GetWindow(List(), GW_OWNER));

        // Rows are row height apart: the last pixel of row 0 and the first of row 1.
        MoveInList(10, c.nRowHeight);
        // The highlight starts on row 0, so row 1 is tried first and both moves have to change
        // something. Ending on row 0 also leaves rows 1 and 2 plain for the comparison below.
        EXPECT_EQ(1, ListObject()->GetHover());
        MoveInList(10, c.nRowHeight - 1);
        EXPECT_EQ(0, ListObject()->GetHover());

        // The row texts start at the list's inset: row 2 ("W") is row 1
        // (empty, not highlighted) with the text drawn at the inset.
        const Pixels list = ListPixels();
        const Pixels row1 = Crop(list, 0, c.nRowHeight, c.nListWidth, c.nRowHeight);
        const Pixels row2 = Crop(list, 0, 2 * c.nRowHeight, c.nListWidth, c.nRowHeight);
        EXPECT_LE(MaxDistance(WithText(row1, L"W", c.fScale, c.nListTextInset, false), row2), 1);
        EXPECT_GE(FirstDifferentColumn(row1, row2), c.nListTextInset);

        // Closes the list without a choice, which is why no notice may have arrived by the next
        // line.
        PressInList({VK_ESCAPE});
        EXPECT_TRUE(owner.notices.empty());
        combo.reset();
    }
}

TEST_F(ComboMetricsTest, ListOffsetRoundsAwayFromZeroAndIsSubtracted)
{
    // The remaining cases worked through: 1.25 gives -9.25 and so -9, 1.1 gives -8.2 and so -8,
    // 2.0 gives -14.5 and so -14. Truncation drops the fraction towards zero after the half has
    // been added outwards.
    struct Case {
        float fScale;
        int nOffset;  // trunc(-7 s - 0.5)
    };
    // At 1.5, -10.5 must round away from zero to -11; rounding the negative
    // value up, trunc(-7 s + 0.5), would give -10.
    const Case cases[] = {{1.0f, -7}, {1.25f, -9}, {1.5f, -11}, {1.1f, -8}, {2.0f, -14}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "scale " << c.fScale);
        EXPECT_EQ(c.nOffset, ComputeComboMetrics(c.fScale).nListOffsetX);
    }
    // And the list really moves right by it.
    ASSERT_NO_FATAL_FAILURE(Make(1.5f, {kEnable, kDisable}));
    ASSERT_NO_FATAL_FAILURE(Open());
    // The offset is negative and is subtracted from the face's position: kFaceX - (-11).
    EXPECT_EQ(kFaceX + 11, RectInOwner(List(), owner.m_hWnd).left);
}

// Follows every unroll tick of a two-row list at two scales and checks size, place, visibility,
// capture and timing after each. The step counter starts at 1 and is one ahead of the ticks done,
// so it ends at 21 after 20 ticks.
TEST_F(ComboUnroll, TwentyTicksUnrollTheListStepByStepThenTheCaptureIsTaken)
{
    // The state of the list window as it was just after one timer message.
    struct Tick {
        RECT rc;
        bool bVisible;
        bool bCaptured;
        double fAt;
    };
    struct Case {
        float fScale;
        std::vector<int> heights;
    };
    std::vector<int> heights125;
    // Integer division drops the fraction: k = 1 gives 63 / 20 = 3, k = 2 gives 6 and k = 7 gives
    // 22. The final height is added separately as the full 63.
    for (int k = 1; k < kComboUnrollSteps; ++k)
        heights125.push_back(63 * k / 20);  // T = 2 x 29 + 5
    heights125.push_back(63);
    // At scale 1 the total is 2 x 23 + 4 = 50, so tick k expects 50k / 20 cut to whole pixels: 2,
    // 5, 7, 10 and so on up to 50.
    const Case cases[] = {
        {1.0f, {2, 5, 7, 10, 12, 15, 17, 20, 22, 25, 27, 30, 32, 35, 37, 40, 42, 45, 47, 50}},
        {1.25f, heights125},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "scale " << c.fScale);
        ASSERT_NO_FATAL_FAILURE(Make(c.fScale, {kEnable, kDisable}));
        const int nWidth = ComputeComboMetrics(c.fScale).nListWidth;
        // Taken before the press, so that the interval before the first tick is judged too.
        const double fStart = NowMs();
        SendMessageW(Face(), WM_LBUTTONDOWN, MK_LBUTTON, PointParam(10, 10));
        const HWND hList = List();
        ASSERT_NE(HWND(NULL), hList);
        EXPECT_FALSE(IsWindowVisible(hList)) << "made hidden";
        EXPECT_EQ(1, ListObject()->GetStep());

        std::vector<Tick> ticks;
        // The observer has to see the timer message after the list has handled it, since the first
        // record is already expected to be visible and 2 pixels high.
        PumpDialogUntil(
            owner.m_hWnd, [&ticks] { return ticks.size() >= kComboUnrollSteps; }, 3000,
            [&ticks, hList](const MSG& msg) {
                // Filtered by window and timer id, as other timers may run on the same thread.
                if (msg.hwnd == hList && msg.message == WM_TIMER && msg.wParam == kComboUnrollTimer.nId) {
                    Tick tick = {};
                    GetWindowRect(hList, &tick.rc);
                    tick.bVisible = IsWindowVisible(hList) != FALSE;
                    tick.bCaptured = GetCapture() == hList;
                    tick.fAt = NowMs();
                    ticks.push_back(tick);
                }
            });
        // Must hold before the loop below, which indexes ticks by step.
        ASSERT_EQ(static_cast<size_t>(kComboUnrollSteps), ticks.size());
        std::vector<double> tickTimes;
        for (const Tick& t : ticks)
            tickTimes.push_back(t.fAt);
        EXPECT_TRUE(TickedEvery(10, fStart, tickTimes));
        RECT rcOwner = {};
        GetWindowRect(owner.m_hWnd, &rcOwner);
        // Chooses the expected offsets by scale; a further scale in cases would need its own row
        // in kMetricsCases.
        const MetricsCase& m = c.fScale == 1.0f ? kMetricsCases[0] : kMetricsCases[1];
        for (int i = 0; i < kComboUnrollSteps; ++i) {
            SCOPED_TRACE(testing::Message() << "tick " << i + 1);
            const Tick& t = ticks[static_cast<size_t>(i)];
            EXPECT_EQ(c.heights[static_cast<size_t>(i)], t.rc.bottom - t.rc.top);
            EXPECT_EQ(nWidth, t.rc.right - t.rc.left);
            // The corner is the same at every tick: the window grows only downwards and does not
            // move.
            EXPECT_EQ(rcOwner.left + kFaceX + m.nListDx, t.rc.left);
            EXPECT_EQ(rcOwner.top + kFaceY + m.nListDy, t.rc.top);
            EXPECT_TRUE(t.bVisible);
            EXPECT_EQ(i == kComboUnrollSteps - 1, t.bCaptured) << "the capture comes with the last tick only";
        }
        // The timer stopped with the last tick.
        int nLateTicks = 0;
        // The condition is never true, so the pump runs for its full time. With a timer period of
        // 10, any tick still coming would fall well inside it.
        PumpDialogUntil(
            owner.m_hWnd, [] { return false; }, 120, [&nLateTicks, hList](const MSG& msg) {
                nLateTicks += msg.hwnd == hList && msg.message == WM_TIMER;
            });
        EXPECT_EQ(0, nLateTicks);
        EXPECT_EQ(kComboUnrollSteps + 1, ListObject()->GetStep());
        PressInList({VK_ESCAPE});
        combo.reset();
    }
}

// What the screen shows in a rectangle of screen coordinates.
Pixels ScreenPixels(const RECT& rc)
{
    const int nWidth = rc.right - rc.left;
    const int nHeight = rc.bottom - rc.top;
    DibTarget target(nWidth, nHeight, 0);
    // The temporary screen DC lives until the end of this full expression, so it is valid
    // throughout the copy and released right after it.
    BitBlt(target.Dc(), 0, 0, nWidth, nHeight, ScopedGetDC(nullptr).get(), rc.left, rc.top, SRCCOPY);
    return target.Read();
}

// The window grows downwards showing the lowest rows of the list picture
// (its bottom edge first), so the list seems to slide out from under the face.
TEST_F(ComboUnroll, TheGrowingListShowsTheLowestRowsOfItsPicture)
{
    ASSERT_NO_FATAL_FAILURE(Make(1.0f, {kEnable, kDisable}));
    SendMessageW(Face(), WM_LBUTTONDOWN, MK_LBUTTON, PointParam(10, 10));
    ASSERT_NE(HWND(NULL), List());
    const HWND hList = List();
    // After 10 of 20 ticks the counter stands at 11 and the window is 50 x 10 / 20 = 25 pixels
    // high.
    const int nHalfway = kComboUnrollSteps / 2;
    Pixels shown;
    PumpDialogUntil(
        owner.m_hWnd, [&shown] { return shown.nHeight > 0; }, 3000, [&](const MSG& msg) {
            if (msg.hwnd == hList && msg.message == WM_TIMER && ListObject()->GetStep() == nHalfway + 1) {
                RECT rc = {};
                GetWindowRect(hList, &rc);
                // Copied inside the observer, because the next tick would already make the window
                // taller. Filling shown also gives it a height, which ends the pump.
                shown = ScreenPixels(rc);
            }
        });
    ASSERT_EQ(25, shown.nHeight) << "half of the 50 rows";
    const Pixels picture = ListPixels();
    const int nFull = picture.nHeight;
    // The expected part is the last 25 lines of the picture, 25 to 49: the rest of row 1 and the
    // bottom edge.
    EXPECT_LE(MaxDistance(shown, Crop(picture, 0, nFull - shown.nHeight, picture.nWidth, shown.nHeight)), 2);
    // Guards the check above. If both halves looked alike, it would pass whichever one the window
    // showed.
    EXPECT_GT(MaxDistance(shown, Crop(picture, 0, 0, picture.nWidth, shown.nHeight)), 40)
        << "the top of the picture differs from its bottom";
    PressInList({VK_ESCAPE});
}

// The second press may be the second click of a double click (the face's
// class asks for them): it is the click it is.
TEST_F(ComboUnroll, AClickOnTheFaceWhileUnrollingOpensAFreshList)
{
    for (const UINT nSecondPress : {UINT(WM_LBUTTONDOWN), UINT(WM_LBUTTONDBLCLK)}) {
        SCOPED_TRACE(nSecondPress == WM_LBUTTONDOWN ? "a second click" : "a double click");
        ASSERT_NO_FATAL_FAILURE(Make(1.0f, {kEnable, kDisable}));
        SendMessageW(Face(), WM_LBUTTONDOWN, MK_LBUTTON, PointParam(10, 10));
        // Kept now, because List() gives the replacement's handle after the second press.
        const HWND hFirst = List();
        // A counter above 5 means that at least five ticks have run, with the twentieth still well
        // ahead, so the second press lands in the middle of the unrolling.
        ASSERT_TRUE(PumpDialogUntil(owner.m_hWnd, [this] { return ListObject()->GetStep() > 5; }));
        EXPECT_NE(hFirst, GetCapture()) << "no capture while unrolling";

        SendMessageW(Face(), nSecondPress, MK_LBUTTON, PointParam(12, 12));
        EXPECT_FALSE(IsWindow(hFirst)) << "the unrolling list is replaced";
        ASSERT_NE(HWND(NULL), List());
        EXPECT_NE(hFirst, List());
        // The replacement starts over from the first step instead of taking over the progress of
        // the list it replaces.
        EXPECT_EQ(1, ListObject()->GetStep());
        EXPECT_FALSE(IsWindowVisible(List()));
        ASSERT_TRUE(WaitUnrolled(owner.m_hWnd, *combo));
        EXPECT_EQ(50, RectInOwner(List(), owner.m_hWnd).bottom - RectInOwner(List(), owner.m_hWnd).top);
        EXPECT_EQ(List(), GetCapture());
        EXPECT_TRUE(combo->GetFace()->IsDropped());
        PressInList({VK_ESCAPE});
        combo.reset();
    }
}

TEST_F(ComboUnroll, DestroyingTheComboMidUnrollStopsTheTimer)
{
    // Destroys the combo box while its list is half open. The handles are taken beforehand, since
    // Face() and List() cannot be used once combo is empty.
    ASSERT_NO_FATAL_FAILURE(Make(1.0f, {kEnable, kDisable}));
    SendMessageW(Face(), WM_LBUTTONDOWN, MK_LBUTTON, PointParam(10, 10));
    const HWND hList = List();
    const HWND hFace = Face();
    ASSERT_TRUE(PumpDialogUntil(owner.m_hWnd, [this] { return ListObject()->GetStep() > 5; }));
    combo.reset();
    // The owner keeps getting messages in the pump below, so its pointer is cleared together with
    // the test's own.
    owner.pCombo = nullptr;
    EXPECT_FALSE(IsWindow(hList));
    EXPECT_FALSE(IsWindow(hFace));

    int nTicks = 0;
    // Counts by timer id alone, without asking for a window, so a tick left over from the
    // destroyed list is caught whatever window it names.
    PumpDialogUntil(
        owner.m_hWnd, [] { return false; }, 200, [&nTicks](const MSG& msg) {
            nTicks += msg.message == WM_TIMER && msg.wParam == kComboUnrollTimer.nId;
        });
    EXPECT_EQ(0, nTicks);
    EXPECT_TRUE(IsWindow(owner.m_hWnd));
    EXPECT_TRUE(owner.notices.empty());
}

TEST_F(ComboUnroll, EnterWhileUnrollingClosesForGood)
{
    // The list has the focus from the first moment; closed before the last
    // tick it must stay closed.
    ASSERT_NO_FATAL_FAILURE(Make(1.0f, {kEnable, kDisable}));
    SendMessageW(Face(), WM_LBUTTONDOWN, MK_LBUTTON, PointParam(10, 10));
    // At least three ticks are done and many are left, so the keys arrive while the unroll timer
    // is still running.
    ASSERT_TRUE(PumpDialogUntil(owner.m_hWnd, [this] { return ListObject()->GetStep() > 3; }));
    PressInList({VK_DOWN, VK_RETURN});
    // The unrolling takes 20 ticks at a period of 10, so this wait covers the remaining ones. A
    // tick that showed the list again would be noticed by ExpectClosed.
    PumpDialogFor(owner.m_hWnd, 300);
    ExpectClosed();
    EXPECT_EQ(1, combo->GetCurSel());
    ASSERT_EQ(1u, owner.notices.size());
}

// Checks the highlight twice after each move: by the row number the list reports and by the pixels
// of its picture. The selection must stay where it was.
TEST_F(ComboListMouse, HighlightFollowsTheRowsButNotTheBottomEdgeOrTheOutside)
{
    ASSERT_NO_FATAL_FAILURE(Make(1.0f, {kEnable, kDisable, kThird}));
    ASSERT_TRUE(combo->SetCurSel(1));
    ASSERT_NO_FATAL_FAILURE(Open());
    EXPECT_EQ(1, ListObject()->GetHover()) << "the highlight starts on the selection";
    struct Move {
        int x;
        int y;
        int nHover;
    };
    // The expected values build on each other, because a move that hits no row leaves the
    // highlight alone. (147, 30) lies beside row 1, yet row 0 stays highlighted from (60, 0)
    // before it. (10, 69) is below the three rows of 23 and keeps row 2. Changing the order
    // changes the expectations.
    const Move moves[] = {
        {10, 0, 0},     {10, 22, 0},   {10, 23, 1},   {146, 50, 2},  // x = width still counts
        {10, 69, 2},                                                   // the bottom edge's first line
        {10, 72, 2},    {60, 0, 0},    {147, 30, 0},  {-1, 30, 0},   {10, -1, 0},
        {10, 200, 0},   {70, 45, 1},   {0, 68, 2},
    };
    for (const Move& m : moves) {
        SCOPED_TRACE(testing::Message() << "move to (" << m.x << ", " << m.y << ")");
        MoveInList(m.x, m.y);
        EXPECT_EQ(m.nHover, ListObject()->GetHover());
        // Only the highlighted row differs from the plain row picture.
        const Pixels list = ListPixels();
        // The list's picture is opaque, so the alpha of the source picture is forced to 255 before
        // the exact comparison.
        const Pixels row = Picture(L"CBX_CON_BG");
        for (int r = 0; r < 3; ++r) {
            int nDifferent = 0;
            for (int y = 0; y < 23; ++y) {
                for (int x = 100; x < 140; ++x)  // right of every text
                    nDifferent += list.At(x, r * 23 + y) != (row.At(x, y) | 0xFF000000);
            }
            // Works in both directions: the highlighted row must differ somewhere and the two
            // others nowhere.
            EXPECT_EQ(r == m.nHover, nDifferent > 0) << "row " << r;
        }
    }
    EXPECT_TRUE(IsWindowVisible(List()));
    EXPECT_EQ(1, combo->GetCurSel());
    EXPECT_TRUE(owner.notices.empty());
}

TEST_F(ComboListKeys, ArrowKeysMoveTheHighlightNotTheSelectionClampedAtBothEnds)
{
    struct Case {
        std::vector<WPARAM> keys;
        int nHover;
    };
    // Every case starts with the highlight on the selection, row 1. Down, Up, Up, Down therefore
    // runs 2, 1, 0, 1, and three times Up stops at 0 instead of wrapping round. Left acts as Up
    // and Right as Down.
    const Case cases[] = {
        {{VK_UP}, 0},
        {{VK_UP, VK_UP, VK_UP}, 0},
        {{VK_LEFT}, 0},
        {{VK_DOWN}, 2},
        {{VK_DOWN, VK_DOWN, VK_RIGHT}, 2},
        {{VK_RIGHT}, 2},
        {{VK_UP, VK_DOWN}, 1},
        {{VK_DOWN, VK_UP, VK_UP, VK_DOWN}, 1},
    };
    const wchar_t* items[] = {kEnable, kDisable, kThird};
    ASSERT_NO_FATAL_FAILURE(Make(1.0f, {kEnable, kDisable, kThird}));
    ASSERT_TRUE(combo->SetCurSel(1));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        // Opening again puts the highlight back on the selection, so no case inherits the previous
        // one's.
        ASSERT_NO_FATAL_FAILURE(Open());
        PressInList(c.keys);
        EXPECT_EQ(c.nHover, ListObject()->GetHover());
        EXPECT_TRUE(IsWindowVisible(List()));
        EXPECT_EQ(List(), GetCapture());
        EXPECT_TRUE(combo->GetFace()->IsDropped());
        EXPECT_EQ(1, combo->GetCurSel());
        // The face shows the highlighted row until the list closes.
        EXPECT_STREQ(items[c.nHover], combo->GetFace()->GetText());
        // Escape must undo the preview: the face returns to the text of row 1, which stayed
        // selected throughout.
        PressInList({VK_ESCAPE});
        EXPECT_STREQ(kDisable, combo->GetFace()->GetText());
    }
    EXPECT_TRUE(owner.notices.empty());
    EXPECT_TRUE(owner.keys.empty()) << "arrows and Escape are the list's own";
}

TEST_F(ComboListKeys, EnterChoosesTheHighlightedRowAndNotifiesEvenForTheSameItem)
{
    ASSERT_NO_FATAL_FAILURE(Make(1.0f, {kEnable, kDisable, kThird}));
    ASSERT_NO_FATAL_FAILURE(Open());
    // From row 0, two Downs reach row 2. The selection changes only with Enter.
    PressInList({VK_DOWN, VK_DOWN, VK_RETURN});
    ExpectClosed();
    EXPECT_EQ(2, combo->GetCurSel());
    EXPECT_STREQ(kThird, combo->GetFace()->GetText());
    ASSERT_EQ(1u, owner.notices.size());
    EXPECT_EQ(kThird, owner.notices[0].strText);
    EXPECT_EQ(2, owner.notices[0].nIndex);
    // nCurSel is the selection as recorded with the notice, so this fixes an order: an owner that
    // asks for the selection while handling the notice gets the new one.
    EXPECT_EQ(2, owner.notices[0].nCurSel) << "the selection is made before the owner hears of it";

    ASSERT_NO_FATAL_FAILURE(Open());
    EXPECT_EQ(2, ListObject()->GetHover());
    // Enter without any movement chooses the row that is already selected. It still has to count
    // as a choice and bring a second notice.
    PressInList({VK_RETURN});
    ExpectClosed();
    ASSERT_EQ(2u, owner.notices.size());
    EXPECT_EQ(kThird, owner.notices[1].strText);
    EXPECT_EQ(2, owner.notices[1].nIndex);
}

TEST_F(ComboListKeys, EscapeClosesWithoutAChange)
{
    ASSERT_NO_FATAL_FAILURE(Make(1.0f, {kEnable, kDisable}));
    ASSERT_NO_FATAL_FAILURE(Open());
    // Down first moves the highlight to row 1, so that Escape has something to discard.
    PressInList({VK_DOWN, VK_ESCAPE});
    ExpectClosed();
    EXPECT_EQ(0, combo->GetCurSel());
    EXPECT_STREQ(kEnable, combo->GetFace()->GetText());
    EXPECT_TRUE(owner.notices.empty());
    EXPECT_TRUE(owner.keys.empty());
}

// The keyboard focus stays on the face while the list is open, so the keys
// the list has no use for take the dialog's usual way from the face.
TEST_F(ComboListKeys, OtherKeysLeaveTheOpenListToTheDialog)
{
    ASSERT_NO_FATAL_FAILURE(Make(1.0f, {kEnable, kDisable}));
    ASSERT_NO_FATAL_FAILURE(Open());
    EXPECT_EQ(Face(), GetFocus());
    // Each key is tried twice: as a hand-made message, to learn whether the windows'
    // pre-translation claims it, and then posted through the real loop, to see that the list is
    // undisturbed.
    for (const WPARAM nKey : {WPARAM('A'), WPARAM(VK_F5), WPARAM(VK_SPACE), WPARAM(VK_INSERT)}) {
        SCOPED_TRACE(testing::Message() << "key " << nKey);
        MSG msg = {Face(), WM_KEYDOWN, nKey, 1, 0, {0, 0}};
        EXPECT_FALSE(WfxWalkPreTranslate(owner.m_hWnd, &msg)) << "not the face's";
        PostMessageW(Face(), WM_KEYDOWN, nKey, 1);
        owner.RunQueuedThroughModalLoop();
        EXPECT_TRUE(IsWindowVisible(List())) << "the list stays open";
        EXPECT_EQ(0, ListObject()->GetHover());
        EXPECT_STREQ(kEnable, combo->GetFace()->GetText());
    }
    EXPECT_TRUE(owner.notices.empty());
    PressInList({VK_ESCAPE});
}

// Walks through the pre-translation of keys, which decides who gets a key before it is dispatched.
// The sequence matters: the notice count and the selection carry over from one group to the next.
TEST_F(ComboListKeys, FaceTakesArrowsAndEnterBeforeTheDialogTheListTakesEveryKey)
{
    ASSERT_NO_FATAL_FAILURE(Make(1.0f, {kEnable, kDisable}));
    // Offers one message to the same walk the modal loop uses and tells whether a window took it.
    // A refused message is not dispatched, so it has no further effect in this test.
    auto offer = [this](HWND hWnd, UINT nMessage, WPARAM nKey) {
        MSG msg = {hWnd, nMessage, nKey, 1, 0, {0, 0}};
        return WfxWalkPreTranslate(owner.m_hWnd, &msg) != FALSE;
    };
    // Left to the dialog: Escape (its cancel accelerator) and every other key.
    EXPECT_FALSE(offer(Face(), WM_KEYDOWN, VK_ESCAPE));
    EXPECT_FALSE(offer(Face(), WM_KEYDOWN, VK_TAB));
    EXPECT_FALSE(offer(Face(), WM_KEYDOWN, 'A'));
    // Only the key-down message of Enter belongs to the face. Its key-up and character messages
    // pass on to the dialog.
    EXPECT_FALSE(offer(Face(), WM_KEYUP, VK_RETURN));
    EXPECT_FALSE(offer(Face(), WM_CHAR, VK_RETURN));
    EXPECT_TRUE(owner.notices.empty());
    // The face's own keys are handled on the spot.
    EXPECT_TRUE(offer(Face(), WM_KEYDOWN, VK_DOWN));
    EXPECT_EQ(1, combo->GetCurSel());
    EXPECT_TRUE(offer(Face(), WM_KEYDOWN, VK_LEFT));
    EXPECT_EQ(0, combo->GetCurSel());
    EXPECT_TRUE(offer(Face(), WM_KEYDOWN, VK_UP));
    EXPECT_TRUE(offer(Face(), WM_KEYDOWN, VK_RIGHT));
    EXPECT_EQ(1, combo->GetCurSel());
    EXPECT_EQ(3u, owner.notices.size());
    // Enter chooses nothing while the list is closed; it opens the list, and the notice count
    // stays at three.
    EXPECT_TRUE(offer(Face(), WM_KEYDOWN, VK_RETURN));
    ASSERT_NE(HWND(NULL), List()) << "Enter on the face opens the list";
    EXPECT_TRUE(combo->GetFace()->IsDropped());
    EXPECT_EQ(CComboBoxBtn3::StatePressed, combo->GetFace()->GetState());

    ASSERT_TRUE(WaitUnrolled(owner.m_hWnd, *combo));
    // A key sent to the list is the face's, which has no use for this one.
    EXPECT_TRUE(offer(List(), WM_KEYDOWN, 'A'));
    EXPECT_TRUE(owner.keys.empty());
    // The list claims key-down messages only, so releasing Escape over it does not close it.
    EXPECT_FALSE(offer(List(), WM_KEYUP, VK_ESCAPE));
    EXPECT_TRUE(IsWindowVisible(List()));
    // With the list open, the face takes Escape before the dialog's
    // accelerator, and the keys that move the highlight.
    for (const WPARAM nKey : {WPARAM(VK_HOME), WPARAM(VK_END), WPARAM(VK_PRIOR), WPARAM(VK_NEXT)})
        EXPECT_TRUE(offer(Face(), WM_KEYDOWN, nKey)) << nKey;
    EXPECT_TRUE(IsWindowVisible(List()));
    EXPECT_TRUE(offer(Face(), WM_KEYDOWN, VK_ESCAPE));
    ExpectClosed();
    EXPECT_EQ(3u, owner.notices.size());
    // Opened a second time to close it by an Escape sent to the list's own window, after the one
    // sent to the face. Neither way may add a notice.
    ASSERT_TRUE(offer(Face(), WM_KEYDOWN, VK_RETURN));
    ASSERT_TRUE(WaitUnrolled(owner.m_hWnd, *combo));
    EXPECT_TRUE(offer(List(), WM_KEYDOWN, VK_ESCAPE));
    ExpectClosed();
    EXPECT_EQ(3u, owner.notices.size());
}

TEST_F(ComboListMouse, AClickOutsideClosesWithoutAChange)
{
    // Row height 23, two rows and a bottom edge of 4: the list is 146 x 50.
    const POINT outside[] = {{-1, 10}, {147, 10}, {10, -1}, {10, 51}, {-200, -40}, {300, 400}};
    ASSERT_NO_FATAL_FAILURE(Make(1.0f, {kEnable, kDisable}));
    for (const POINT& pt : outside) {
        SCOPED_TRACE(testing::Message() << "click at (" << pt.x << ", " << pt.y << ")");
        ASSERT_NO_FATAL_FAILURE(Open());
        // The highlight leaves the selection first. If the outside click chose the highlighted
        // row, the selection would become 1 and the test would show it.
        MoveInList(10, 30);
        ASSERT_EQ(1, ListObject()->GetHover());
        ClickInList(pt.x, pt.y);
        ExpectClosed();
        EXPECT_EQ(0, combo->GetCurSel());
        EXPECT_STREQ(kEnable, combo->GetFace()->GetText());
    }
    EXPECT_TRUE(owner.notices.empty());
}

TEST_F(ComboListMouse, AClickInsideTheListOrOnItsBottomEdgeChoosesTheHighlightedRow)
{
    // Points over both rows, on the bottom edge (y = 47) and on the very limits of the 146 x 50
    // list, which still count as inside.
    const POINT inside[] = {{10, 30}, {10, 47}, {10, 50}, {146, 49}, {0, 0}, {70, 5}};
    ASSERT_NO_FATAL_FAILURE(Make(1.0f, {kEnable, kDisable}));
    int nExpected = 0;
    for (const POINT& pt : inside) {
        SCOPED_TRACE(testing::Message() << "click at (" << pt.x << ", " << pt.y << ")");
        ASSERT_NO_FATAL_FAILURE(Open());
        // The highlight is moved away from the selection by key, so that the
        // choice is the highlighted row whatever row the click is over.
        PressInList({static_cast<WPARAM>(combo->GetCurSel() == 0 ? VK_DOWN : VK_UP)});
        // The expected row alternates 1, 0, 1, 0, 1, 0 over the six clicks. The click at (0, 0) is
        // over row 0 but must choose row 1, as the key put the highlight there and a click alone
        // does not move it.
        nExpected = 1 - nExpected;
        ClickInList(pt.x, pt.y);
        ExpectClosed();
        EXPECT_EQ(nExpected, combo->GetCurSel());
        ASSERT_FALSE(owner.notices.empty());
        EXPECT_EQ(nExpected, owner.notices.back().nIndex);
        EXPECT_EQ(nExpected ? kDisable : kEnable, owner.notices.back().strText);
    }
    // One notice for each click, none missing and none doubled.
    EXPECT_EQ(sizeof(inside) / sizeof(inside[0]), owner.notices.size());
}

TEST_F(ComboFace, ArrowKeysAndTheWheelStepOneItemAndStopAtTheEnds)
{
    struct Case {
        int nStart;
        UINT nMessage;
        WPARAM wParam;
        int nExpected;  // the selection afterwards; a change is notified
    };
    // The wheel's delta is the signed high word of wParam. The cast to WORD keeps the bits of a
    // negative value: -120 becomes 0xFF88.
    const auto wheel = [](short nDelta) { return MAKEWPARAM(0, static_cast<WORD>(nDelta)); };
    // Only the sign of the delta counts, not its size: 360 and 1 both go one item up, -720 goes
    // one item down. A delta of 0 is treated as downwards, so it moves from item 0 to 1.
    const Case cases[] = {
        {0, WM_KEYDOWN, VK_UP, 0},      {0, WM_KEYDOWN, VK_LEFT, 0},   {0, WM_KEYDOWN, VK_DOWN, 1},
        {1, WM_KEYDOWN, VK_RIGHT, 2},   {2, WM_KEYDOWN, VK_DOWN, 2},   {2, WM_KEYDOWN, VK_RIGHT, 2},
        {2, WM_KEYDOWN, VK_UP, 1},      {1, WM_KEYDOWN, VK_LEFT, 0},   {1, WM_KEYDOWN, VK_ESCAPE, 1},
        {1, WM_KEYDOWN, 'A', 1},        {2, WM_MOUSEWHEEL, wheel(120), 1},
        {2, WM_MOUSEWHEEL, wheel(360), 1}, {2, WM_MOUSEWHEEL, wheel(1), 1},
        {0, WM_MOUSEWHEEL, wheel(-120), 1}, {0, WM_MOUSEWHEEL, wheel(-720), 1},
        {0, WM_MOUSEWHEEL, wheel(0), 1},  {0, WM_MOUSEWHEEL, wheel(120), 0},
        {2, WM_MOUSEWHEEL, wheel(-120), 2},
    };
    const wchar_t* items[] = {kEnable, kDisable, kThird};
    ASSERT_NO_FATAL_FAILURE(Make(1.0f, {kEnable, kDisable, kThird}));
    combo->GetFace()->SetFocus();
    ASSERT_EQ(Face(), GetFocus());
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        // SetCurSel sends no notice, and the list of notices is emptied as well, so what is found
        // below comes from the one message.
        ASSERT_TRUE(combo->SetCurSel(c.nStart));
        owner.notices.clear();
        // Through the dialogs' own modal loop, with the face focused.
        PostMessageW(Face(), c.nMessage, c.wParam, 1);
        owner.RunQueuedThroughModalLoop();
        EXPECT_EQ(c.nExpected, combo->GetCurSel());
        EXPECT_STREQ(items[c.nExpected], combo->GetFace()->GetText());
        if (c.nExpected == c.nStart) {
            EXPECT_TRUE(owner.notices.empty());
        } else {
            ASSERT_EQ(1u, owner.notices.size());
            EXPECT_EQ(items[c.nExpected], owner.notices[0].strText);
            EXPECT_EQ(c.nExpected, owner.notices[0].nIndex);
            EXPECT_EQ(c.nExpected, owner.notices[0].nCurSel);
        }
        EXPECT_EQ(HWND(NULL), List()) << "stepping never opens the list";
    }
    // Sent directly this time, as a posted message gives no return value to check.
    EXPECT_EQ(TRUE, SendMessageW(Face(), WM_MOUSEWHEEL, wheel(120), 0)) << "the wheel is answered as handled";
}

// Leads the face through hover, press, release and leave, comparing its reported state and its
// picture at each stage. The two differ on purpose while the list is open: the state follows the
// mouse, but the pressed look stays. An empty combo box is used, so no text disturbs the pictures.
TEST_F(ComboFace, LooksFollowTheMouseAndStayPressedWhileTheListIsOpen)
{
    ASSERT_NO_FATAL_FAILURE(Make(1.0f, {}));
    const int w = 163;
    const int h = 39;
    // The right end of the face (the drop-down arrow), where no text goes.
    auto look = [&](const wchar_t* pszPicture) {
        const Pixels picture = Picture(pszPicture);
        Pixels expected;
        expected.nWidth = 40;
        expected.nHeight = h;
        for (int y = 0; y < h; ++y) {
            // The picture is composed over the page pixels that lie under the face, so each
            // position is shifted by the face's corner in the owner.
            for (int x = w - 40; x < w; ++x)
                expected.argb.push_back(ComposeStraightOver(picture.At(x, y), PagePixel(kFaceX + x, kFaceY + y)));
        }
        return expected;
    };
    auto shows = [&](const wchar_t* pszPicture) {
        return MaxDistance(Crop(FacePixels(), w - 40, 0, 40, h), look(pszPicture)) <= 2;
    };
    const Pixels normal = look(L"CBX_NORMAL");
    // Both differences must exceed the tolerance of 2 used by shows; otherwise a face that never
    // changed its look could pass.
    ASSERT_GT(MaxDistance(normal, look(L"CBX_HOVER")), 2) << "the looks must differ to be told apart";
    ASSERT_GT(MaxDistance(normal, look(L"CBX_CLICK")), 2);

    EXPECT_TRUE(shows(L"CBX_NORMAL"));
    SendMessageW(Face(), WM_MOUSEMOVE, 0, PointParam(20, 20));
    EXPECT_EQ(CComboBoxBtn3::StateHovered, combo->GetFace()->GetState());
    EXPECT_TRUE(shows(L"CBX_HOVER"));
    // The message is sent by hand, so the test does not depend on where the real pointer is.
    SendMessageW(Face(), WM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(CComboBoxBtn3::StateNormal, combo->GetFace()->GetState());
    EXPECT_TRUE(shows(L"CBX_NORMAL"));

    SendMessageW(Face(), WM_MOUSEMOVE, 0, PointParam(20, 20));
    SendMessageW(Face(), WM_LBUTTONDOWN, MK_LBUTTON, PointParam(20, 20));
    EXPECT_EQ(CComboBoxBtn3::StatePressed, combo->GetFace()->GetState());
    EXPECT_TRUE(combo->GetFace()->IsDropped());
    EXPECT_TRUE(shows(L"CBX_CLICK"));
    ASSERT_NE(HWND(NULL), List());
    // Releasing the button ends the pressed state, but the list is still open and keeps the
    // pressed picture.
    SendMessageW(Face(), WM_LBUTTONUP, 0, PointParam(20, 20));
    EXPECT_EQ(CComboBoxBtn3::StateHovered, combo->GetFace()->GetState());
    EXPECT_TRUE(shows(L"CBX_CLICK")) << "still dropped";
    SendMessageW(Face(), WM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(CComboBoxBtn3::StateHovered, combo->GetFace()->GetState()) << "leaving does not count while dropped";
    EXPECT_TRUE(shows(L"CBX_CLICK"));

    ASSERT_TRUE(WaitUnrolled(owner.m_hWnd, *combo));
    PressInList({VK_ESCAPE});
    ExpectClosed();
    EXPECT_TRUE(shows(L"CBX_NORMAL")) << "the focused face looks normal";

    // What the window shows is the face picture.
    UpdateWindow(Face());
    const Pixels onScreen = ReadSurface(ScopedGetDC(Face()).get(), w, h);
    EXPECT_LE(MaxDistance(onScreen, FacePixels()), 0);
}

TEST_F(ComboFace, EnterOnTheFocusedFaceOpensTheList)
{
    ASSERT_NO_FATAL_FAILURE(Make(1.0f, {kEnable, kDisable}));
    // The focus is set before the key is posted, so the modal loop treats it as a key typed into
    // the face. Nothing may reach the owner's own key handling.
    combo->GetFace()->SetFocus();
    PostMessageW(Face(), WM_KEYDOWN, VK_RETURN, 1);
    owner.RunQueuedThroughModalLoop();
    ASSERT_NE(HWND(NULL), List());
    EXPECT_TRUE(combo->GetFace()->IsDropped());
    ASSERT_TRUE(WaitUnrolled(owner.m_hWnd, *combo));
    EXPECT_EQ(List(), GetCapture());
    EXPECT_TRUE(owner.notices.empty());
    EXPECT_TRUE(owner.keys.empty()) << "Enter never reached the owner";
}

TEST_F(ComboFace, NoFaceWithoutItsPictureSurface)
{
    // At scale 0 the face has no size, so its picture cannot be made.
    combo = owner.MakeCombo(0.0f);
    EXPECT_EQ(nullptr, combo->GetFace());
    // A failed creation must not leave a window behind in the owner.
    EXPECT_EQ(HWND(NULL), FindWindowExW(owner.m_hWnd, NULL, NULL, NULL));
    EXPECT_TRUE(combo->AddString(-1, kEnable));
    EXPECT_EQ(-1, combo->GetCurSel()) << "no face, no automatic selection";
}

TEST_F(ComboItems, AddStringInsertsAppendsAndRefuses)
{
    ASSERT_NO_FATAL_FAILURE(Make(1.0f, {}));
    // 255 characters is the longest text that is accepted; one more is refused both when appending
    // and when inserting.
    const std::wstring s255(255, L'x');
    const std::wstring s256(256, L'y');
    struct Step {
        int nPosition;
        const wchar_t* pszText;
        bool bAdded;
        std::vector<std::wstring> items;  // afterwards
        int nSel;
    };
    // The steps build on one another. -1 appends and 0 to count - 1 inserts before that item. A
    // position equal to the count is refused, so 4 fails with four items, and so does every other
    // value. A refused call changes neither items nor selection.
    const Step steps[] = {
        {0, L"a", false, {}, -1},  // no item to insert before
        {-1, L"b", true, {L"b"}, 0},
        {-1, L"c", true, {L"b", L"c"}, 0},
        {0, L"a", true, {L"a", L"b", L"c"}, 0},
        {2, L"bb", true, {L"a", L"b", L"bb", L"c"}, 0},
        {4, L"z", false, {L"a", L"b", L"bb", L"c"}, 0},
        {-2, L"z", false, {L"a", L"b", L"bb", L"c"}, 0},
        {1000, L"z", false, {L"a", L"b", L"bb", L"c"}, 0},
        {-1, s256.c_str(), false, {L"a", L"b", L"bb", L"c"}, 0},
        {1, s256.c_str(), false, {L"a", L"b", L"bb", L"c"}, 0},
        {-1, s255.c_str(), true, {L"a", L"b", L"bb", L"c", s255}, 0},
        {3, L"", true, {L"a", L"b", L"bb", L"", L"c", s255}, 0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << "step " << (&s - steps));
        EXPECT_EQ(s.bAdded, combo->AddString(s.nPosition, s.pszText));
        ASSERT_EQ(static_cast<int>(s.items.size()), combo->GetCount());
        for (int i = 0; i < combo->GetCount(); ++i)
            EXPECT_EQ(s.items[static_cast<size_t>(i)], combo->GetItemText(i));
        EXPECT_EQ(s.nSel, combo->GetCurSel());
        // The selection is an index and stays 0, so the face shows whatever item is first now:
        // inserting "a" at 0 changes its text from "b" to "a".
        EXPECT_EQ(s.items.empty() ? std::wstring() : s.items[0], combo->GetFace()->GetText());
    }
    ASSERT_TRUE(combo->SetCurSel(5));
    EXPECT_EQ(s255, combo->GetFace()->GetText());
    // An insertion before the selection does not move it.
    ASSERT_TRUE(combo->AddString(0, L"first"));
    EXPECT_EQ(5, combo->GetCurSel());
    EXPECT_STREQ(L"c", combo->GetFace()->GetText());
    EXPECT_TRUE(owner.notices.empty());
}

TEST_F(ComboItems, TheFirstItemBecomesTheSelectionOnceTheFaceExists)
{
    // With false the face is left out, so that items can be added before it exists; the next line
    // confirms it.
    combo = owner.MakeCombo(1.0f, false);
    EXPECT_EQ(nullptr, combo->GetFace());
    EXPECT_TRUE(combo->AddString(-1, kEnable));
    EXPECT_TRUE(combo->AddString(-1, kDisable));
    EXPECT_EQ(-1, combo->GetCurSel());
    // Creating the face makes up for the missed selection: the first of the two waiting items is
    // selected and shown.
    ASSERT_TRUE(combo->CreateFace());
    EXPECT_EQ(0, combo->GetCurSel());
    EXPECT_STREQ(kEnable, combo->GetFace()->GetText());

    // The page's order: face first, then the items.
    combo = owner.MakeCombo(1.0f);
    EXPECT_EQ(-1, combo->GetCurSel());
    EXPECT_STREQ(L"", combo->GetFace()->GetText());
    EXPECT_TRUE(combo->AddString(-1, kEnable));
    EXPECT_EQ(0, combo->GetCurSel());
    EXPECT_STREQ(kEnable, combo->GetFace()->GetText());
    EXPECT_TRUE(owner.notices.empty());
}

TEST_F(ComboItems, SetCurSelAcceptsOnlyExistingItemsAndNeverNotifies)
{
    ASSERT_NO_FATAL_FAILURE(Make(1.0f, {kEnable, kDisable}));
    const Pixels before = FacePixels();
    struct Case {
        int nIndex;
        bool bSet;
        int nSel;
    };
    // A refused index leaves the selection from the case before. Selecting the current item again
    // counts as success, as the repeated 1 shows.
    const Case cases[] = {{-1, false, 0}, {2, false, 0}, {100, false, 0}, {1, true, 1}, {1, true, 1}, {0, true, 0},
                          {-5, false, 0}};
    const wchar_t* items[] = {kEnable, kDisable};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "index " << c.nIndex);
        EXPECT_EQ(c.bSet, combo->SetCurSel(c.nIndex));
        EXPECT_EQ(c.nSel, combo->GetCurSel());
        EXPECT_STREQ(items[c.nSel], combo->GetFace()->GetText());
    }
    ASSERT_TRUE(combo->SetCurSel(1));
    // The earlier picture shows the first item, so some difference proves that the surface itself
    // was redrawn and not only the stored text.
    EXPECT_GT(MaxDistance(before, FacePixels()), 0) << "the face is redrawn with the new text";
    EXPECT_TRUE(owner.notices.empty());
}

TEST_F(ComboEmpty, OneEmptyRowAndTheBottomEdgeAndNoChoice)
{
    ASSERT_NO_FATAL_FAILURE(Make(1.0f, {}));
    ASSERT_NO_FATAL_FAILURE(Open());
    const RECT rc = RectInOwner(List(), owner.m_hWnd);
    EXPECT_EQ(146, rc.right - rc.left);
    // An empty combo box still opens with the height of one row, here 23 + 4 = 27.
    EXPECT_EQ(23 + 4, rc.bottom - rc.top);
    // -1 means that no row is highlighted, as there is no selection for the highlight to start on.
    EXPECT_EQ(-1, ListObject()->GetHover());
    const Pixels list = ListPixels();
    const Pixels row = Picture(L"CBX_CON_BG");
    const Pixels bottom = Picture(L"CBX_CON_BOTTOM");
    EXPECT_EQ(0, MaxDistance(Crop(list, 0, 0, 146, 23), row)) << "an empty row without highlight";
    EXPECT_EQ(0, MaxDistance(Crop(list, 0, 23, 146, 4), bottom));

    // Enter and a click are tried first without any highlight, then again below with row 0
    // highlighted. All of them must close the list and choose nothing.
    PressInList({VK_RETURN});
    ExpectClosed();

    ASSERT_NO_FATAL_FAILURE(Open());
    ClickInList(10, 10);
    ExpectClosed();

    // Even with the empty row highlighted by the mouse there is nothing to
    // choose.
    ASSERT_NO_FATAL_FAILURE(Open());
    MoveInList(10, 10);
    EXPECT_EQ(0, ListObject()->GetHover());
    // With a single row, both keys are held at row 0.
    PressInList({VK_DOWN, VK_UP});
    EXPECT_EQ(0, ListObject()->GetHover());
    ClickInList(10, 10);
    ExpectClosed();

    EXPECT_EQ(-1, combo->GetCurSel());
    EXPECT_STREQ(L"", combo->GetFace()->GetText());
    EXPECT_TRUE(owner.notices.empty());
}

TEST_F(ComboPixels, TheFaceShowsTheBackBufferThroughItsMargin)
{
    for (float fScale : {1.0f, 1.25f}) {
        SCOPED_TRACE(testing::Message() << "scale " << fScale);
        combo = owner.MakeCombo(fScale);
        const Pixels face = FacePixels();
        const ComboMetrics m = ComputeComboMetrics(fScale);
        ASSERT_EQ(m.nFaceWidth, face.nWidth);
        ASSERT_EQ(m.nFaceHeight, face.nHeight);
        // The corners lie in the picture's transparent margin.
        for (const POINT& pt : {POINT{0, 0}, POINT{m.nFaceWidth - 1, 0}, POINT{0, m.nFaceHeight - 1},
                                POINT{m.nFaceWidth - 1, m.nFaceHeight - 1}}) {
            // No tolerance here: where the picture is fully transparent, the page must come
            // through unchanged.
            EXPECT_EQ(0, ColourDistance(PagePixel(kFaceX + pt.x, kFaceY + pt.y), face.At(pt.x, pt.y)))
                << "(" << pt.x << ", " << pt.y << ")";
        }
        // Only at this scale is the picture not resampled, so each of its pixels can be compared
        // with the face's pixel at the same place.
        if (fScale == 1.0f) {
            // At its own size the picture is composed over the page pixel for pixel.
            const Pixels normal = Picture(L"CBX_NORMAL");
            int nTransparent = 0;
            int nWorst = 0;
            for (int y = 0; y < face.nHeight; ++y) {
                for (int x = 0; x < face.nWidth; ++x) {
                    const DWORD page = PagePixel(kFaceX + x, kFaceY + y);
                    if (Alpha(normal.At(x, y)) == 0) {
                        ++nTransparent;
                        EXPECT_EQ(0, ColourDistance(page, face.At(x, y))) << "(" << x << ", " << y << ")";
                    }
                    const DWORD expected = ComposeStraightOver(normal.At(x, y), page);
                    // Partly transparent pixels may be rounded differently by GDI+, so the worst
                    // difference is collected and allowed to reach 2.
                    nWorst = std::max(nWorst, ColourDistance(expected, face.At(x, y)));
                }
            }
            // Makes sure that the exact comparison above really ran on a good number of pixels.
            EXPECT_GT(nTransparent, 100) << "the picture has a transparent margin";
            EXPECT_LE(nWorst, 2);
        }
        combo.reset();
    }
}

// The face picture drawn by GDI+ over the page under the face, stretched to
// nWidth x nHeight, on a surface in the screen's format as the face's is.
Pixels FaceDrawnAt(const ComboOwner& owner, const ComboMetrics& m, int nWidth, int nHeight)
{
    CSurfaceDC surface;
    EXPECT_TRUE(surface.Create(nullptr, m.nFaceWidth, m.nFaceHeight));
    // Puts the page below the picture first, as its transparent parts let the page show.
    BitBlt(surface, 0, 0, m.nFaceWidth, m.nFaceHeight, owner.back, kFaceX, kFaceY, SRCCOPY);
    Gdiplus::Bitmap picture(PictureFilePath(L"CBX_NORMAL").c_str());
    EXPECT_EQ(Gdiplus::Ok, picture.GetLastStatus());
    {
        // The inner block ends the graphics object before the surface is read.
        Gdiplus::Graphics graphics(static_cast<HDC>(surface));
        // The target size may exceed the surface. What lies beyond is clipped: at 205 x 50 on a
        // surface of 204 x 49, the last column and line are lost.
        graphics.DrawImage(&picture, 0, 0, nWidth, nHeight);
    }
    return ReadSurface(surface, m.nFaceWidth, m.nFaceHeight);
}

// Stretched, the face picture is drawn one pixel larger each way, so that
// its resampled right and bottom edges fall outside the face.
TEST_F(ComboPixels, AStretchedFacePictureIsDrawnOnePixelLargerEachWay)
{
    combo = owner.MakeCombo(1.25f);
    const ComboMetrics m = ComputeComboMetrics(1.25f);
    const Pixels face = FacePixels();
    const Pixels larger = FaceDrawnAt(owner, m, m.nFaceWidth + 1, m.nFaceHeight + 1);
    const Pixels exact = FaceDrawnAt(owner, m, m.nFaceWidth, m.nFaceHeight);
    // The face has to match the larger drawing and clearly differ from the exact one. Without the
    // second check, two nearly equal drawings would make the first meaningless.
    EXPECT_LE(MaxDistance(face, larger), 2);
    EXPECT_GT(MaxDistance(face, exact), 10) << "the two sizes must tell apart";
}

TEST_F(ComboPixels, ListRowsAreOpaqueWithWhiteTexts)
{
    for (float fScale : {1.0f, 1.25f}) {
        SCOPED_TRACE(testing::Message() << "scale " << fScale);
        ASSERT_NO_FATAL_FAILURE(Make(fScale, {kEnable, kDisable}));
        ASSERT_NO_FATAL_FAILURE(Open());
        const ComboMetrics m = ComputeComboMetrics(fScale);
        const Pixels list = ListPixels();
        ASSERT_EQ(m.nListWidth, list.nWidth);
        ASSERT_EQ(2 * m.nRowHeight + m.nBottomHeight, list.nHeight);
        int nTranslucent = 0;
        // The list is a layered window, so an alpha below 255 in its picture could let the desktop
        // show through.
        for (DWORD c : list.argb)
            nTranslucent += Alpha(c) != 255;
        EXPECT_EQ(0, nTranslucent);
        // The highlighted row's text has pure white pixels.
        int nWhite = 0;
        for (int y = 0; y < m.nRowHeight; ++y) {
            // Searches the first 40 columns from the text inset, in row 0 only.
            for (int x = m.nListTextInset; x < m.nListTextInset + 40; ++x)
                nWhite += (list.At(x, y) & 0xFFFFFF) == 0xFFFFFF;
        }
        EXPECT_GT(nWhite, 5);
        // The highlight (row 0) is inset by 3 pixels at every scale: its
        // first three columns are those of the plain row 1.
        const int h = m.nRowHeight;
        // Compares the mean colours of rows 0 and 1 in columns 100 to 139, to the right of the
        // texts, so only the highlight can make the difference.
        EXPECT_GT(ColourDistance(MeanColour(list, 100, 0, 40, h), MeanColour(list, 100, h, 40, h)), 10);
        EXPECT_EQ(0, MaxDistance(Crop(list, 0, 0, 3, h), Crop(list, 0, h, 3, h)));
        // Columns 3 to 5 must already differ while columns 0 to 2 are equal, which fixes the inset
        // at exactly 3 pixels.
        EXPECT_GT(ColourDistance(MeanColour(list, 3, 0, 3, h), MeanColour(list, 3, h, 3, h)), 10);
        if (fScale == 1.0f) {
            const Pixels row = Picture(L"CBX_CON_BG");
            const Pixels bottom = Picture(L"CBX_CON_BOTTOM");
            // Row 1 has no highlight. From column 100 on it also has no text, so it must equal the
            // source picture exactly.
            EXPECT_EQ(0, MaxDistance(Crop(list, 100, 23, 46, 23), Crop(row, 100, 0, 46, 23)));
            EXPECT_EQ(0, MaxDistance(Crop(list, 0, 46, 146, 4), bottom));
        }
        PressInList({VK_ESCAPE});
        combo.reset();
    }
}

TEST_F(ComboResources, AHundredCombosLeaveNoGdiObjectsOrMemoryBehind)
{
    // One whole life of a combo box: create, open, choose the second item, destroy. An ASSERT in
    // here leaves only the lambda, so the measured loop asks HasFatalFailure after each call.
    auto cycle = [this](int i) {
        ASSERT_NO_FATAL_FAILURE(Make(1.0f, {kEnable, kDisable}));
        SendMessageW(Face(), WM_LBUTTONDOWN, MK_LBUTTON, PointParam(10, 10));
        ASSERT_TRUE(WaitUnrolled(owner.m_hWnd, *combo)) << "cycle " << i;
        PressInList({VK_DOWN, VK_RETURN});
        ASSERT_EQ(1, combo->GetCurSel()) << "cycle " << i;
        combo.reset();
        owner.pCombo = nullptr;
    };
    // Three unmeasured cycles come first, so that whatever is set up only once is already in place
    // when the counts are taken.
    for (int i = 0; i < 3; ++i)
        cycle(i);
    PumpDialogFor(owner.m_hWnd, 50);
    // Drops the notices of the first cycles; exactly one for each measured cycle may remain at the
    // end.
    owner.notices.clear();
    const int nGdiBefore = CountGdiObjects();
    const SIZE_T cbBefore = CommittedPrivateBytes();
    ASSERT_GT(nGdiBefore, 0);
    for (int i = 0; i < 100; ++i) {
        cycle(i);
        if (HasFatalFailure())
            return;
    }
    PumpDialogFor(owner.m_hWnd, 50);
    // GDI objects must match exactly, as a single one left per cycle would add up. Committed
    // memory is allowed 4 MB of movement, so a steady loss of about 42,000 bytes a cycle would
    // fail.
    EXPECT_EQ(nGdiBefore, CountGdiObjects());
    const SIZE_T cbAfter = CommittedPrivateBytes();
    EXPECT_LT(cbAfter, cbBefore + 4 * 1024 * 1024) << "before " << cbBefore << ", after " << cbAfter;
    EXPECT_EQ(100u, owner.notices.size());
}

namespace {

// What a screen reader hears of the combo box's windows: every object event
// from this process, heard as this thread pumps its messages.
struct HeardEvent {
    DWORD dwEvent;
    HWND hWnd;
    LONG idObject;
    LONG idChild;
};
// A WinEvent callback has no parameter for the caller's own data, so it finds its list through
// this pointer. It is null while no listener exists, and there can be only one at a time.
std::vector<HeardEvent>* g_pHeard = nullptr;

void CALLBACK OnWinEvent(HWINEVENTHOOK, DWORD dwEvent, HWND hWnd, LONG idObject, LONG idChild, DWORD, DWORD)
{
    if (g_pHeard)
        g_pHeard->push_back({dwEvent, hWnd, idObject, idChild});
}

// Listens for as long as it lives. Events are delivered while this thread pumps messages, so a
// test has to run the loop before it counts. The object must not be copied or moved, because
// g_pHeard points into it.
class CReaderEars {
public:
    CReaderEars()
    {
        // Set before the hook, so the callback has a list from the first event on. The destructor
        // goes the other way: unhook first, then clear the pointer.
        g_pHeard = &m_heard;
        // The range from CREATE to VALUECHANGE includes the three events counted below: selection,
        // state change and value change. The process id keeps out other programs, and thread 0
        // means every thread of this one.
        m_hHook = SetWinEventHook(EVENT_OBJECT_CREATE, EVENT_OBJECT_VALUECHANGE, nullptr, OnWinEvent,
                                  GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
    }
    ~CReaderEars()
    {
        if (m_hHook)
            UnhookWinEvent(m_hHook);
        g_pHeard = nullptr;
    }
    bool Hooked() const { return m_hHook != nullptr; }
    void Clear() { m_heard.clear(); }
    // Counts exact matches only, on the window's client object. Rows have child ids from 1, so row
    // 0 is asked for as 1; the default, CHILDID_SELF, means the window's object itself.
    int Count(DWORD dwEvent, HWND hWnd, LONG idChild = CHILDID_SELF) const
    {
        int n = 0;
        for (const HeardEvent& e : m_heard)
            n += e.dwEvent == dwEvent && e.hWnd == hWnd && e.idObject == OBJID_CLIENT && e.idChild == idChild;
        return n;
    }

private:
    std::vector<HeardEvent> m_heard;
    HWINEVENTHOOK m_hHook = nullptr;
};

VARIANT ChildId(LONG nChild)
{
    // Accessible children are named by a VT_I4 number: 0 for the object itself, from 1 for its
    // parts.
    VARIANT var;
    VariantInit(&var);
    var.vt = VT_I4;
    var.lVal = nChild;
    return var;
}

// One object or part as a client reads it.
struct ReaderView {
    // True only when both role and state were read as numbers; nRole and nState have no meaning
    // otherwise.
    bool bRead = false;
    LONG nRole = 0;
    LONG nState = 0;
    std::wstring name;
    std::wstring value;
};

ReaderView ReadPart(IAccessible* pAccessible, LONG nChild)
{
    ReaderView view;
    VARIANT role;
    VARIANT state;
    VariantInit(&role);
    VariantInit(&state);
    const VARIANT child = ChildId(nChild);
    view.bRead = SUCCEEDED(pAccessible->get_accRole(child, &role)) && role.vt == VT_I4
                 && SUCCEEDED(pAccessible->get_accState(child, &state)) && state.vt == VT_I4;
    view.nRole = role.lVal;
    view.nState = state.lVal;
    BSTR text = nullptr;
    // The call can succeed without giving a string, so the pointer is checked as well before it is
    // copied.
    if (SUCCEEDED(pAccessible->get_accName(child, &text)) && text)
        view.name = text;
    SysFreeString(text);
    // The pointer has just been freed. Without this reset, a failing get_accValue would leave the
    // old one to be freed a second time; SysFreeString accepts null.
    text = nullptr;
    if (SUCCEEDED(pAccessible->get_accValue(child, &text)) && text)
        view.value = text;
    SysFreeString(text);
    return view;
}

// A window's client object, fetched as a screen reader fetches it.
struct ReaderObject {
    // Owns one reference to the object and releases it at the end of its scope. Copying is ruled
    // out, as two owners would release it twice. On failure p stays null and hr tells why.
    explicit ReaderObject(HWND hWnd)
    {
        hr = AccessibleObjectFromWindow(hWnd, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                        reinterpret_cast<void**>(&p));
    }
    ~ReaderObject()
    {
        if (p)
            p->Release();
    }
    ReaderObject(const ReaderObject&) = delete;
    ReaderObject& operator=(const ReaderObject&) = delete;
    HRESULT hr;
    IAccessible* p = nullptr;
};

// The open list as a reader finds it: a list of the rows, the highlighted
// one selected and focused.
void ExpectListRead(HWND hList, const std::vector<std::wstring>& items, int nHighlighted)
{
    ReaderObject list(hList);
    ASSERT_HRESULT_SUCCEEDED(list.hr);
    ASSERT_NE(nullptr, list.p);
    const ReaderView self = ReadPart(list.p, CHILDID_SELF);
    ASSERT_TRUE(self.bRead);
    EXPECT_EQ(ROLE_SYSTEM_LIST, self.nRole);
    LONG nCount = -1;
    EXPECT_HRESULT_SUCCEEDED(list.p->get_accChildCount(&nCount));
    // Must hold before the loop, which uses the row number as an index into items.
    ASSERT_EQ(static_cast<LONG>(items.size()), nCount);
    for (LONG i = 0; i < nCount; ++i) {
        SCOPED_TRACE(testing::Message() << "row " << i);
        const ReaderView row = ReadPart(list.p, i + 1);
        ASSERT_TRUE(row.bRead);
        EXPECT_EQ(ROLE_SYSTEM_LISTITEM, row.nRole);
        EXPECT_EQ(items[static_cast<size_t>(i)], row.name);
        EXPECT_NE(0, row.nState & STATE_SYSTEM_SELECTABLE);
        const LONG nMark = STATE_SYSTEM_SELECTED | STATE_SYSTEM_FOCUSED;
        // Both bits are compared together: the highlighted row needs selected and focused, and
        // every other row must have neither.
        EXPECT_EQ(i == nHighlighted ? nMark : 0, row.nState & nMark);
        EXPECT_EQ(0, row.nState & STATE_SYSTEM_INVISIBLE);
    }
    VARIANT selection;
    VariantInit(&selection);
    EXPECT_EQ(S_OK, list.p->get_accSelection(&selection));
    EXPECT_EQ(VT_I4, selection.vt);
    // The selection is given as a child id, so highlighted row 1 is reported as 2.
    EXPECT_EQ(nHighlighted + 1, selection.lVal);
    const ReaderView beyond = ReadPart(list.p, nCount + 1);
    EXPECT_FALSE(beyond.bRead) << "no row past the last";
}

ReaderView ReadFace(HWND hFace)
{
    ReaderObject face(hFace);
    // Without an object an empty view is returned, with state 0. A check that a state bit is clear
    // would pass on it, so such a check should stand beside one that expects a set bit.
    return face.p ? ReadPart(face.p, CHILDID_SELF) : ReaderView();
}

// One way to open the list from the keyboard, with the complete message a real key press would
// bring.
struct OpeningKey {
    const char* pszName;
    UINT nMessage;
    WPARAM nKey;
    LPARAM lParam;
};
// Windows sends keys pressed with Alt as WM_SYSKEYDOWN, so Alt+Down takes a different message from
// F4. Both must lead to the same open list.
const OpeningKey kOpeningKeys[] = {
    {"Alt+Down", WM_SYSKEYDOWN, VK_DOWN, 1 | (1 << 29)},  // bit 29: Alt is down
    {"F4", WM_KEYDOWN, VK_F4, 1},
};

}  // namespace

// Opened from the keyboard, the list is driven from the face, which keeps
// the focus: the keys move the highlight, the face's value follows it and
// a screen reader hears the value, the opening and closing and the row, and
// reads the list as a list of its rows. Escape gives back the value the face
// had when the list opened.
TEST_F(ComboKeyboardList, TheFaceKeepsTheFocusAndReadersFollowTheHighlight)
{
    // Remembers whether this call succeeded, since only a successful one may be balanced by
    // CoUninitialize at the end.
    const bool bCom = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    const std::vector<std::wstring> items = {kEnable, kDisable, kThird};
    struct Step {
        WPARAM nKey;
        int nHighlighted;  // afterwards; the highlight started on the selection, 1
    };
    // Starting from row 1, the second Down, the Up after Home and the Right after End hit a limit
    // and must change nothing. With three rows, a page key goes from one end to the other. The
    // sequence ends on row 0, away from the selection, so that the final Escape really changes the
    // face's value.
    const Step steps[] = {
        {VK_DOWN, 2}, {VK_DOWN, 2}, {VK_HOME, 0}, {VK_UP, 0},   {VK_END, 2},   {VK_RIGHT, 2},
        {VK_LEFT, 1}, {VK_PRIOR, 0}, {VK_NEXT, 2}, {VK_UP, 1}, {VK_UP, 0},
    };
    for (const OpeningKey& opening : kOpeningKeys) {
        SCOPED_TRACE(opening.pszName);
        ASSERT_NO_FATAL_FAILURE(Make(1.0f, {kEnable, kDisable, kThird}));
        ASSERT_TRUE(combo->SetCurSel(1));
        combo->GetFace()->SetFocus();
        // Created after the face has its selection and focus, so the events from that setup are
        // not counted.
        CReaderEars ears;
        ASSERT_TRUE(ears.Hooked());

        PostMessageW(Face(), opening.nMessage, opening.nKey, opening.lParam);
        owner.RunQueuedThroughModalLoop();
        ASSERT_NE(HWND(NULL), List());
        EXPECT_EQ(Face(), GetFocus()) << "while unrolling";
        ASSERT_TRUE(WaitUnrolled(owner.m_hWnd, *combo));
        EXPECT_EQ(Face(), GetFocus()) << "unrolled";
        EXPECT_NE(List(), GetActiveWindow());
        EXPECT_EQ(WS_EX_NOACTIVATE, GetWindowLongW(List(), GWL_EXSTYLE) & WS_EX_NOACTIVATE);
        EXPECT_EQ(1, ears.Count(EVENT_OBJECT_STATECHANGE, Face())) << "the opening is heard";
        // The set and the cleared bit are checked as a pair, so a face that could not be read does
        // not pass.
        EXPECT_NE(0, ReadFace(Face()).nState & STATE_SYSTEM_EXPANDED);
        EXPECT_EQ(0, ReadFace(Face()).nState & STATE_SYSTEM_COLLAPSED);
        ASSERT_NO_FATAL_FAILURE(ExpectListRead(List(), items, 1));

        int nHighlighted = 1;
        for (const Step& step : steps) {
            SCOPED_TRACE(testing::Message() << "step " << (&step - steps));
            // Forgets the events of earlier keys; the counts below belong to this one key.
            ears.Clear();
            PostMessageW(Face(), WM_KEYDOWN, step.nKey, 1);
            owner.RunQueuedThroughModalLoop();
            // Compared before nHighlighted is updated. A key stopped at a limit leaves the row as
            // it was and must then raise no event, so a reader does not repeat the value.
            const bool bMoved = step.nHighlighted != nHighlighted;
            nHighlighted = step.nHighlighted;
            EXPECT_EQ(Face(), GetFocus());
            EXPECT_TRUE(IsWindowVisible(List()));
            EXPECT_EQ(nHighlighted, ListObject()->GetHover());
            const ReaderView face = ReadFace(Face());
            EXPECT_EQ(ROLE_SYSTEM_COMBOBOX, face.nRole);
            EXPECT_EQ(items[static_cast<size_t>(nHighlighted)], face.value) << "the value follows the highlight";
            EXPECT_EQ(bMoved ? 1 : 0, ears.Count(EVENT_OBJECT_VALUECHANGE, Face()));
            EXPECT_EQ(bMoved ? 1 : 0, ears.Count(EVENT_OBJECT_SELECTION, List(), nHighlighted + 1));
            ASSERT_NO_FATAL_FAILURE(ExpectListRead(List(), items, nHighlighted));
            EXPECT_EQ(1, combo->GetCurSel()) << "chosen only when the list closes";
        }
        EXPECT_TRUE(owner.notices.empty());
        EXPECT_TRUE(owner.keys.empty());

        ears.Clear();
        PostMessageW(Face(), WM_KEYDOWN, VK_ESCAPE, 1);
        owner.RunQueuedThroughModalLoop();
        ExpectClosed();
        EXPECT_EQ(1, combo->GetCurSel());
        const ReaderView face = ReadFace(Face());
        EXPECT_EQ(std::wstring(kDisable), face.value) << "Escape gives the old value back";
        EXPECT_NE(0, face.nState & STATE_SYSTEM_COLLAPSED);
        // Row 0 was highlighted last and the selection is row 1, so giving the old value back is a
        // change and is heard exactly once.
        EXPECT_EQ(1, ears.Count(EVENT_OBJECT_VALUECHANGE, Face()));
        EXPECT_EQ(1, ears.Count(EVENT_OBJECT_STATECHANGE, Face())) << "the closing is heard";
        EXPECT_TRUE(owner.notices.empty());
        combo.reset();
    }
    if (bCom)
        CoUninitialize();
}

// Every way of closing the opened list from the keyboard: Enter, F4,
// Alt+Up, Alt+Down and Tab take the highlighted row as the user's choice,
// Escape gives back what the face showed. The focus is on the face
// throughout (Tab's move onwards is the dialog's).
TEST_F(ComboKeyboardList, ClosingKeysTakeTheHighlightedRowOrGiveTheOldValueBack)
{
    // One key that closes the list; bTaken tells whether it accepts the highlighted row or
    // discards it.
    struct Case {
        const char* pszName;
        UINT nMessage;
        WPARAM nKey;
        LPARAM lParam;
        bool bTaken;
    };
    const Case cases[] = {
        {"Enter", WM_KEYDOWN, VK_RETURN, 1, true},       {"F4", WM_KEYDOWN, VK_F4, 1, true},
        {"Alt+Up", WM_SYSKEYDOWN, VK_UP, 1 | (1 << 29), true},
        {"Alt+Down", WM_SYSKEYDOWN, VK_DOWN, 1 | (1 << 29), true},
        {"Tab", WM_KEYDOWN, VK_TAB, 1, true},            {"Esc", WM_KEYDOWN, VK_ESCAPE, 1, false},
    };
    // Every way of opening is combined with every way of closing, twelve combo boxes in all, each
    // freshly made.
    for (const OpeningKey& opening : kOpeningKeys) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << opening.pszName << ", then Down and " << c.pszName);
            ASSERT_NO_FATAL_FAILURE(Make(1.0f, {kEnable, kDisable, kThird}));
            combo->GetFace()->SetFocus();
            owner.notices.clear();
            PostMessageW(Face(), opening.nMessage, opening.nKey, opening.lParam);
            owner.RunQueuedThroughModalLoop();
            ASSERT_TRUE(WaitUnrolled(owner.m_hWnd, *combo));
            // Both keys are queued before the loop runs, so the closing key meets the highlight
            // that Down has just moved from row 0 to row 1.
            PostMessageW(Face(), WM_KEYDOWN, VK_DOWN, 1);
            PostMessageW(Face(), c.nMessage, c.nKey, c.lParam);
            owner.RunQueuedThroughModalLoop();
            ExpectClosed();
            const int nExpected = c.bTaken ? 1 : 0;
            EXPECT_EQ(nExpected, combo->GetCurSel());
            EXPECT_STREQ(c.bTaken ? kDisable : kEnable, combo->GetFace()->GetText());
            if (c.bTaken) {
                ASSERT_EQ(1u, owner.notices.size());
                // Checked by index, which together with the single notice shows that the closing
                // key made one choice, of row 1.
                EXPECT_EQ(1, owner.notices[0].nIndex);
            } else {
                EXPECT_TRUE(owner.notices.empty());
            }
            // Neither Down nor the closing key may arrive at the owner as well; Escape there could
            // cancel the dialog.
            EXPECT_TRUE(owner.keys.empty());
            combo.reset();
        }
    }
}
