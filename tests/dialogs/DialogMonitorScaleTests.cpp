// The dialogs on a monitor scaled otherwise than the screen as a whole, and
// moved to one: they open at their monitor's scale and, told of another
// (WM_DPICHANGED), compose their page anew at it, keeping what the user has
// done on it. The system's dots per inch come through the manager's platform
// table, since the test machine has one monitor and never sends the message.
#include <gtest/gtest.h>

#include "DialogLayoutSupport.h"
#include "DisplayScale.h"
#include "ManagerPlatform.h"
#include "resource.h"

namespace {

int g_nScreenDpi = 96;
int g_nMonitorDpi = 96;

BOOL ReadFakeScreenDpi(int* pnDpiX, int* pnDpiY)
{
    *pnDpiX = g_nScreenDpi;
    *pnDpiY = g_nScreenDpi;
    return TRUE;
}

BOOL ReadFakeMonitorDpi(HWND, int* pnDpi)
{
    *pnDpi = g_nMonitorDpi;
    return TRUE;
}

class DialogMonitorScaleTest : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        g_managerPlatform.pfnReadScreenDpi = ReadFakeScreenDpi;
        g_managerPlatform.pfnReadWindowDpi = ReadFakeMonitorDpi;
    }
    void TearDown() override
    {
        g_managerPlatform = g_systemManagerPlatform;
        DialogTest::TearDown();
    }

    // The frame took the screen's scale; the dialog opens on a monitor of
    // its own.
    static void UseDisplays(int nScreenDpi, int nMonitorDpi)
    {
        g_nScreenDpi = nScreenDpi;
        g_nMonitorDpi = nMonitorDpi;
        SetDialogScale(DisplayScaleForDpi(nScreenDpi));
    }
};

SIZE ClientSize(HWND hWnd)
{
    RECT rc = {};
    GetClientRect(hWnd, &rc);
    return {rc.right, rc.bottom};
}

HWND FocusOf(HWND hDialog)
{
    GUITHREADINFO info = {};
    info.cbSize = sizeof(info);
    return GetGUIThreadInfo(GetWindowThreadProcessId(hDialog, nullptr), &info) ? info.hwndFocus : nullptr;
}

// What the system sends when the window reaches a monitor of nDpi.
void MoveToMonitor(HWND hDialog, int nDpi, const RECT& rcSuggested)
{
    SendMessageW(hDialog, WM_DPICHANGED, MAKEWPARAM(nDpi, nDpi), reinterpret_cast<LPARAM>(&rcSuggested));
}

void ExpectButtonsAt(HWND hDialog, int nState, float fScale)
{
    for (const ButtonPlace& button : VisibleButtons(nState)) {
        SCOPED_TRACE(button.pszName);
        const Area expected = ButtonArea(button, fScale);
        const Area actual = ChildArea(hDialog, GetDlgItem(hDialog, button.nId));
        EXPECT_EQ(expected.x, actual.x);
        EXPECT_EQ(expected.y, actual.y);
        EXPECT_EQ(expected.width, actual.width);
        EXPECT_EQ(expected.height, actual.height);
    }
}

}  // namespace

TEST_F(DialogMonitorScaleTest, ADialogOpensAtTheScaleOfTheMonitorItIsOn)
{
    const struct {
        int nScreenDpi;
        int nMonitorDpi;
        float fExpected;
    } cases[] = {
        {96, 192, 2.0f},  // a dense monitor beside a normal one
        {96, 168, 1.75f},
        {96, 288, 3.0f},
        {192, 96, 1.0f},  // the other way round
        {144, 144, 1.25f},  // a monitor as the screen: the frame's scale
        {96, 130, 1.25f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "screen " << c.nScreenDpi << ", monitor " << c.nMonitorDpi);
        UseDisplays(c.nScreenDpi, c.nMonitorDpi);
        for (int nState : {2, 7}) {
            OpenedDialog dialog(nState);
            ASSERT_NE(HWND(nullptr), dialog.Hwnd());
            const SIZE size = ClientSize(dialog.Hwnd());
            EXPECT_EQ(WindowSize(nState, c.fExpected).cx, size.cx);
            EXPECT_EQ(WindowSize(nState, c.fExpected).cy, size.cy);
            ExpectButtonsAt(dialog.Hwnd(), nState, c.fExpected);
        }
    }
}

// Moved to a monitor of twice the scale and back, the settings page takes
// the new size at the suggested place, its controls their places at the new
// scale, and keeps the ticked box, OK made usable by it, and the focus.
TEST_F(DialogMonitorScaleTest, MovedToAnotherMonitorThePageIsComposedAnewAndKeepsWhatTheUserDid)
{
    UseDisplays(96, 96);
    ParkedPointer parked;
    OpenedDialog dialog(2);
    const HWND hDialog = dialog.Hwnd();
    ASSERT_NE(HWND(nullptr), hDialog);
    const HWND hOk = GetDlgItem(hDialog, IDC_BTN_OK);
    const HWND hCheck = GetDlgItem(hDialog, IDC_CHECKBOX);
    ASSERT_NE(HWND(nullptr), hCheck);
    ASSERT_FALSE(IsWindowEnabled(hOk));
    // Space on the check box ticks it, which makes OK usable.
    SendMessageW(hDialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(hCheck), TRUE);
    SendMessageW(hCheck, WM_KEYDOWN, VK_SPACE, 0);
    SendMessageW(hCheck, WM_KEYUP, VK_SPACE, 0xC0000001);
    ASSERT_TRUE(IsWindowEnabled(hOk));
    // The focus on the combo box, whose face is made anew.
    SendMessageW(hDialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(FindComboFace(hDialog)), TRUE);
    ASSERT_EQ(FindComboFace(hDialog), FocusOf(hDialog));

    const struct {
        int nDpi;
        float fScale;
        RECT rcSuggested;
    } moves[] = {
        {192, 2.0f, {40, 30, 1440, 730}},
        {96, 1.0f, {20, 10, 720, 360}},
    };
    for (const auto& move : moves) {
        SCOPED_TRACE(::testing::Message() << "to " << move.nDpi << " dots per inch");
        MoveToMonitor(hDialog, move.nDpi, move.rcSuggested);
        EXPECT_EQ(move.fScale, g_fDisplayScale);
        RECT rcWindow = {};
        GetWindowRect(hDialog, &rcWindow);
        const SIZE size = WindowSize(2, move.fScale);
        EXPECT_EQ(move.rcSuggested.left, rcWindow.left);
        EXPECT_EQ(move.rcSuggested.top, rcWindow.top);
        EXPECT_EQ(size.cx, rcWindow.right - rcWindow.left);
        EXPECT_EQ(size.cy, rcWindow.bottom - rcWindow.top);
        ExpectButtonsAt(hDialog, 2, move.fScale);
        const Area face = ChildArea(hDialog, FindComboFace(hDialog));
        EXPECT_EQ(Px(163, move.fScale), face.width);
        EXPECT_EQ(Px(39, move.fScale), face.height);
        EXPECT_TRUE(IsWindowEnabled(hOk)) << "the ticked box still wants OK";
        EXPECT_EQ(FindComboFace(hDialog), FocusOf(hDialog)) << "the focus stays on the combo box";
        EXPECT_EQ(hCheck, GetDlgItem(hDialog, IDC_CHECKBOX));
    }
}

// Composed anew at a scale, a page shows exactly what it shows when it opens
// at that scale.
TEST_F(DialogMonitorScaleTest, APageComposedAnewLooksAsOneOpenedAtItsScale)
{
    for (int nState : {1, 3, 5}) {
        SCOPED_TRACE(::testing::Message() << "state " << nState);
        UseDisplays(96, 96);
        Pixels moved;
        {
            ParkedPointer parked;
            OpenedDialog dialog(nState);
            ASSERT_NE(HWND(nullptr), dialog.Hwnd());
            MoveToMonitor(dialog.Hwnd(), 192, {0, 0, 1400, 700});
            moved = CaptureSettled(dialog.Hwnd());
        }
        UseDisplays(192, 192);
        Pixels opened;
        {
            ParkedPointer parked;
            OpenedDialog dialog(nState);
            ASSERT_NE(HWND(nullptr), dialog.Hwnd());
            opened = CaptureSettled(dialog.Hwnd());
        }
        SaveScreenshot(moved, "monitor-moved-" + std::to_string(nState));
        SaveScreenshot(opened, "monitor-opened-" + std::to_string(nState));
        ASSERT_EQ(opened.nWidth, moved.nWidth);
        ASSERT_EQ(opened.nHeight, moved.nHeight);
        EXPECT_EQ(0, CountDiffering(moved, opened, {0, 0, opened.nWidth, opened.nHeight}, 0));
    }
}
