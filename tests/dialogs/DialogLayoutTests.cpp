// Where the pages and result messages put their windows, buttons, combo box
// and check box, at display scales 1.0, 1.25 and 2.0, read from the real windows
// the dialogs make when they run as the manager runs them.
#include <gtest/gtest.h>

#include <cmath>

#include "DialogLayoutSupport.h"
#include "SkinConstants.h"
#include "resource.h"

namespace {

using DialogLayoutTest = DialogTest;

const float kScales[] = {1.0f, 1.25f, 2.0f};
const int kAllStates[] = {1, 2, 3, 4, 5, 6, 7};

::testing::AssertionResult SameArea(const Area& expected, const Area& actual)
{
    if (expected.x == actual.x && expected.y == actual.y && expected.width == actual.width
        && expected.height == actual.height)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "expected (" << expected.x << ", " << expected.y << ") "
                                         << expected.width << " x " << expected.height << ", got (" << actual.x
                                         << ", " << actual.y << ") " << actual.width << " x " << actual.height;
}

// The screen position of a point of the dialog's client area.
POINT OnScreen(HWND hDialog, int x, int y)
{
    POINT pt = {x, y};
    ClientToScreen(hDialog, &pt);
    return pt;
}

// The pointer really goes there, so that the system's leave tracking sees it
// over the dialog, and the dialog gets the move at those client coordinates.
void MovePointer(HWND hDialog, int x, int y)
{
    const POINT pt = OnScreen(hDialog, x, y);
    SetCursorPos(pt.x, pt.y);
    PostMessageW(hDialog, WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
    Sleep(100);
}

void ClickAt(HWND hDialog, int x, int y)
{
    MovePointer(hDialog, x, y);
    PostMessageW(hDialog, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    PostMessageW(hDialog, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    Sleep(100);
}

}  // namespace

TEST_F(DialogLayoutTest, WindowSizesAndButtonPlacesOfEveryPageAndMessage)
{
    for (float fScale : kScales) {
        for (int nState : kAllStates) {
            SCOPED_TRACE(::testing::Message() << "state " << nState << " at scale " << fScale);
            UseScale(fScale);
            OpenedDialog dialog(nState);
            const HWND hDialog = dialog.Hwnd();
            ASSERT_NE(HWND(nullptr), hDialog);

            const SIZE size = WindowSize(nState, fScale);
            RECT rcClient = {};
            RECT rcWindow = {};
            GetClientRect(hDialog, &rcClient);
            GetWindowRect(hDialog, &rcWindow);
            EXPECT_EQ(size.cx, rcClient.right);
            EXPECT_EQ(size.cy, rcClient.bottom);
            EXPECT_EQ(size.cx, rcWindow.right - rcWindow.left) << "no border or caption";
            EXPECT_EQ(size.cy, rcWindow.bottom - rcWindow.top);

            for (const ButtonPlace& button : VisibleButtons(nState)) {
                SCOPED_TRACE(button.pszName);
                const HWND hButton = GetDlgItem(hDialog, button.nId);
                ASSERT_NE(HWND(nullptr), hButton);
                EXPECT_TRUE(IsWindowVisible(hButton));
                EXPECT_TRUE(SameArea(ButtonArea(button, fScale), ChildArea(hDialog, hButton)));
            }
            for (int nId : HiddenButtons(nState)) {
                SCOPED_TRACE(::testing::Message() << "unused button " << nId);
                const HWND hButton = GetDlgItem(hDialog, nId);
                ASSERT_NE(HWND(nullptr), hButton) << "the template has it";
                EXPECT_FALSE(IsWindowVisible(hButton));
            }
            // The settings pages open with nothing to confirm yet.
            EXPECT_EQ(nState != 2 && nState != 3, IsWindowEnabled(GetDlgItem(hDialog, IDC_BTN_OK)) != FALSE);
            EXPECT_EQ(nState == 2 || nState == 3, FindComboFace(hDialog) != nullptr);
        }
    }
}

// The combo box stands 10 pixels right of the status label's text and 6
// above its rectangle: trunc(px(53) + w2 + px(10)), px(186) - px(6), with w2
// the label's measured width.
TEST_F(DialogLayoutTest, ComboFaceStandsRightOfTheMeasuredStatusLabel)
{
    for (float fScale : kScales) {
        for (int nState : {2, 3}) {
            SCOPED_TRACE(::testing::Message() << "page " << nState << " at scale " << fScale);
            UseScale(fScale);
            const Gdiplus::RectF label = MeasureText(
                kDefaultStatusLabel, static_cast<float>(Px(53, fScale)), static_cast<float>(Px(186, fScale)),
                static_cast<float>(Px(580, fScale)), static_cast<float>(Px(28, fScale)), kAlignLeftMiddle,
                kStylePageText);
            ASSERT_GT(label.Width, 100.0f);
            const Area expected = {static_cast<int>(Px(53, fScale) + label.Width + Px(10, fScale)),
                                   Px(186, fScale) - Px(6, fScale), Px(163, fScale), Px(39, fScale)};

            OpenedDialog dialog(nState);
            ASSERT_NE(HWND(nullptr), dialog.Hwnd());
            EXPECT_TRUE(SameArea(expected, ChildArea(dialog.Hwnd(), FindComboFace(dialog.Hwnd()))));
        }
    }
}

// The check box's clickable area covers the box, the gap and the label text
// plus 2 pixels: a click 1 pixel inside that end toggles the box, a click on
// the first pixel past it or 3 pixels further on the same line does not.
TEST_F(DialogLayoutTest, CheckBoxAreaEndsTwoPixelsAfterItsLabel)
{
    struct Case {
        int nState;
        const wchar_t* pszLabel;
        int x, y;  // the check box's rectangle, design units
        int nStyle;
    };
    const Case cases[] = {
        {1, kDefaultReminderCheckLabel, 12, 271, kStyleReminderCheckLabel},
        {2, kDefaultSettingsCheckLabel, 56, 242, kStyleSettingsCheckLabel},
    };
    for (float fScale : kScales) {
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << "page " << c.nState << " at scale " << fScale);
            UseScale(fScale);
            const float fX = static_cast<float>(Px(c.x, fScale));
            const Gdiplus::RectF label = MeasureText(c.pszLabel, fX, static_cast<float>(Px(c.y, fScale)),
                                                     static_cast<float>(Px(580, fScale)),
                                                     static_cast<float>(Px(28, fScale)), kAlignLeftMiddle, c.nStyle);
            ASSERT_GT(label.Width, 50.0f);
            const float fWidth = Px(2, fScale) + Px(18, fScale) + label.Width;
            const float fRight = fX + fWidth;
            const int nLastInside = static_cast<int>(std::ceil(fRight)) - 1;
            const int nMidY = Px(c.y, fScale) + Px(28, fScale) / 2;
            const Area box = {Px(c.x, fScale), Px(c.y, fScale), Px(18, fScale), Px(28, fScale)};
            // In the page's text, off every region and button.
            const POINT ptAway = {Px(300, fScale), Px(120, fScale)};

            ParkedPointer parked;
            OpenedDialog dialog(c.nState);
            const HWND hDialog = dialog.Hwnd();
            ASSERT_NE(HWND(nullptr), hDialog);
            const HWND hOk = GetDlgItem(hDialog, IDC_BTN_OK);

            auto boxAfterClickAt = [&](int x) {
                MovePointer(hDialog, ptAway.x, ptAway.y);
                const std::vector<DWORD> before = AreaPixels(CaptureSettled(hDialog), box);
                ClickAt(hDialog, x, nMidY);
                MovePointer(hDialog, ptAway.x, ptAway.y);
                const std::vector<DWORD> after = AreaPixels(CaptureSettled(hDialog), box);
                return before != after;
            };

            for (int x : {nLastInside + 1, nLastInside + 3}) {
                SCOPED_TRACE(::testing::Message() << "click at x " << x << ", area ends at " << fRight);
                EXPECT_FALSE(boxAfterClickAt(x)) << "a click past the area toggled the box";
                if (c.nState == 2) {
                    EXPECT_FALSE(IsWindowEnabled(hOk));
                }
            }
            SCOPED_TRACE(::testing::Message() << "click at x " << nLastInside << ", area ends at " << fRight);
            EXPECT_TRUE(boxAfterClickAt(nLastInside)) << "a click inside the area left the box as it was";
            if (c.nState == 2) {
                EXPECT_TRUE(IsWindowEnabled(hOk)) << "ticking the reset box makes OK usable";
            }
        }
    }
}

// A translation of the first reminder text that needs more lines moves the
// second text down by exactly what the first grew: text 2 starts at
// px(78) + trunc(h1 + 20).
TEST_F(DialogLayoutTest, LongerFirstReminderTextMovesTheSecondDown)
{
    const std::string longText1 =
        "Your notebook has been working great for a while now. It's time to check and clean the fan filters to "
        "ensure your notebook's optimized cooling and system performance. Please set aside a few minutes for this "
        "today, before you go on with your work.";
    const std::wstring longText1Wide(longText1.begin(), longText1.end());

    for (float fScale : kScales) {
        SCOPED_TRACE(::testing::Message() << "scale " << fScale);
        UseScale(fScale);
        // Paragraph starts in the text column: a run of white rows after a
        // gap wider than any gap between two lines of one text.
        const Area column = {Px(53, fScale), Px(78, fScale), Px(600, fScale), Px(120, fScale)};
        const int nMinParagraphGap = Px(14, fScale);
        auto text2Start = [&](const Pixels& page) {
            int nBlank = 0;
            bool bSeenText = false;
            for (int y = column.y; y < column.y + column.height; ++y) {
                const bool bWhite = CountWhite(page, {column.x, y, column.width, 1}) > 0;
                if (bWhite && bSeenText && nBlank >= nMinParagraphGap)
                    return y;
                bSeenText = bSeenText || bWhite;
                nBlank = bWhite ? 0 : nBlank + 1;
            }
            return -1;
        };
        // Under text 2's rectangle and left of the buttons nothing is drawn.
        const Area underText2 = {Px(53, fScale), Px(138, fScale) + Px(60, fScale), Px(320, fScale), Px(18, fScale)};

        InitDialogTexts(L"");
        const int y2Default = ReminderText2Top(kDefaultReminderText1, fScale);
        int nStartDefault = -1;
        {
            ParkedPointer parked;
            OpenedDialog dialog(1);
            ASSERT_NE(HWND(nullptr), dialog.Hwnd());
            const Pixels page = CaptureSettled(dialog.Hwnd());
            nStartDefault = text2Start(page);
            EXPECT_EQ(0, CountWhite(page, underText2));
        }

        ASSERT_NO_FATAL_FAILURE(UseTexts({{"IDS_REMINDPAGE_MESSAGE1", longText1}}));
        const int y2Long = ReminderText2Top(longText1Wide, fScale);
        ASSERT_GE(y2Long - y2Default, Px(14, fScale)) << "the longer text must take one more line";
        int nStartLong = -1;
        {
            ParkedPointer parked;
            OpenedDialog dialog(1);
            ASSERT_NE(HWND(nullptr), dialog.Hwnd());
            const Pixels page = CaptureSettled(dialog.Hwnd());
            nStartLong = text2Start(page);
            EXPECT_EQ(0, CountWhite(page, underText2));
            SaveScreenshot(page, "page1-longtext1-" + ScaleSuffix(fScale));
        }

        ASSERT_NE(-1, nStartDefault);
        ASSERT_NE(-1, nStartLong);
        // Text 2's first white row lies a few pixels under its rectangle's top.
        EXPECT_GE(nStartDefault, y2Default);
        EXPECT_LT(nStartDefault, y2Default + Px(8, fScale));
        EXPECT_EQ(y2Long - y2Default, nStartLong - nStartDefault);
    }
}
