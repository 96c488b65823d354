// The tracker's leave requests, observed through the system's own tracking
// state with the real pointer over a real window. These tests move the
// pointer, so they hold the "pointer" lock.
#include <gtest/gtest.h>

#include "ControlsTestSupport.h"
#include "MouseEventCtrl.h"

namespace {

const int kWidth = 300;
const int kHeight = 200;

// Whether the system is waiting to tell hWnd that the pointer has left it.
bool LeaveRequestedFor(HWND hWnd)
{
    TRACKMOUSEEVENT tme = {};
    tme.cbSize = sizeof(tme);
    tme.dwFlags = TME_QUERY;
    return TrackMouseEvent(&tme) && tme.hwndTrack == hWnd && (tme.dwFlags & TME_LEAVE);
}

// Forgets a pending leave request, so that only a new request can bring it back.
void CancelLeaveRequest(HWND hWnd)
{
    TRACKMOUSEEVENT tme = {};
    tme.cbSize = sizeof(tme);
    tme.dwFlags = TME_CANCEL | TME_LEAVE;
    tme.hwndTrack = hWnd;
    TrackMouseEvent(&tme);
}

RECT BottomRightOfTheScreen()
{
    const int nRight = GetSystemMetrics(SM_CXSCREEN) - 20;
    const int nBottom = GetSystemMetrics(SM_CYSCREEN) - 20;
    return RECT{nRight - kWidth, nBottom - kHeight, nRight, nBottom};
}

// A topmost window with the pointer over its middle; its WM_MOUSELEAVE
// handling is the owner's: the tracking flag and the hot region are cleared.
class MouseLeaveTest : public ::testing::Test {
protected:
    MouseLeaveTest() : m_window(BottomRightOfTheScreen(), WS_EX_TOPMOST)
    {
        GetCursorPos(&m_ptSaved);
        m_window.SetHandler([this](UINT nMessage, WPARAM, LPARAM) {
            if (nMessage == WM_MOUSELEAVE) {
                ++m_nLeaves;
                m_mouse.m_bTracking = FALSE;
                m_mouse.m_nHot = -1;
            }
        });
    }
    ~MouseLeaveTest() override { SetCursorPos(m_ptSaved.x, m_ptSaved.y); }

    void SetUp() override
    {
        ASSERT_NE(HWND(NULL), m_window.Hwnd());
        m_mouse.Init(m_window.Hwnd(), kWidth, kHeight);
        const MouseRegion caption = {0.0f, 0.0f, static_cast<float>(kWidth), 42.0f};
        ASSERT_TRUE(m_mouse.SetRegions(&caption, 1));

        const RECT rc = BottomRightOfTheScreen();
        m_ptInside = POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
        SetCursorPos(m_ptInside.x, m_ptInside.y);
        PumpMessagesFor(50);
        POINT pt = {0, 0};
        GetCursorPos(&pt);
        ASSERT_EQ(m_window.Hwnd(), WindowFromPoint(pt)) << "the pointer must be over the window";
    }

    // The pointer over the caption strip, as the window procedure passes it.
    BOOL MoveOverCaption(int* pOld, int* pNew) { return m_mouse.OnMouseMove(POINT{kWidth / 2, 10}, pOld, pNew); }

    TestWindow m_window;
    CMouseEventCtrl m_mouse;
    POINT m_ptSaved = {0, 0};
    POINT m_ptInside = {0, 0};
    int m_nLeaves = 0;
};

}  // namespace

TEST_F(MouseLeaveTest, AsksForTheLeaveNotificationOnlyWhileNoneIsOutstanding)
{
    int nOld = 0;
    int nNew = 0;
    ASSERT_FALSE(LeaveRequestedFor(m_window.Hwnd()));

    EXPECT_TRUE(MoveOverCaption(&nOld, &nNew));
    EXPECT_TRUE(m_mouse.m_bTracking);
    EXPECT_TRUE(LeaveRequestedFor(m_window.Hwnd()));

    // With the flag still set, further moves must not ask again: a request
    // made now would bring the cancelled one back.
    CancelLeaveRequest(m_window.Hwnd());
    ASSERT_FALSE(LeaveRequestedFor(m_window.Hwnd()));
    EXPECT_FALSE(MoveOverCaption(&nOld, &nNew));
    m_mouse.OnMouseMove(POINT{kWidth / 2, 100}, &nOld, &nNew);
    EXPECT_TRUE(m_mouse.m_bTracking);
    EXPECT_FALSE(LeaveRequestedFor(m_window.Hwnd()));

    // Once the owner has cleared the flag, the next move asks again.
    m_mouse.m_bTracking = FALSE;
    m_mouse.OnMouseMove(POINT{kWidth / 2, 100}, &nOld, &nNew);
    EXPECT_TRUE(m_mouse.m_bTracking);
    EXPECT_TRUE(LeaveRequestedFor(m_window.Hwnd()));
}

TEST_F(MouseLeaveTest, OneRequestBringsOneLeaveAndTheNextMoveAsksAgain)
{
    int nOld = 0;
    int nNew = 0;
    EXPECT_TRUE(MoveOverCaption(&nOld, &nNew));
    EXPECT_FALSE(MoveOverCaption(&nOld, &nNew));
    EXPECT_FALSE(MoveOverCaption(&nOld, &nNew));

    const RECT rc = BottomRightOfTheScreen();
    SetCursorPos(rc.left - 50, rc.top - 50);
    EXPECT_TRUE(PumpMessagesUntil([this] { return m_nLeaves >= 1; }, 3000));
    PumpMessagesFor(300);
    EXPECT_EQ(1, m_nLeaves);
    EXPECT_FALSE(m_mouse.m_bTracking);
    EXPECT_EQ(-1, m_mouse.m_nHot);

    // Back in: the caption strip is entered afresh, and a new leave follows
    // the next exit.
    SetCursorPos(m_ptInside.x, m_ptInside.y);
    PumpMessagesFor(50);
    EXPECT_TRUE(MoveOverCaption(&nOld, &nNew));
    EXPECT_EQ(-1, nOld);
    EXPECT_EQ(0, nNew);
    EXPECT_TRUE(LeaveRequestedFor(m_window.Hwnd()));
    SetCursorPos(rc.left - 50, rc.top - 50);
    EXPECT_TRUE(PumpMessagesUntil([this] { return m_nLeaves >= 2; }, 3000));
    PumpMessagesFor(300);
    EXPECT_EQ(2, m_nLeaves);
}
