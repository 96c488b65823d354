// The pages and result messages with high contrast on (forced through the
// platform table, ForcedSchemes.h): drawn in the system's colours instead of
// the skin's pictures, in the same places, and following a change of theme
// while open.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DialogLayoutSupport.h"
#include "ForcedSchemes.h"
#include "resource.h"

namespace {

const ForcedScheme& kBlack = kForcedBlack;
const ForcedScheme& kWhite = kForcedWhite;
const ForcedScheme& kDistinct = kForcedDistinct;

int CountColour(const Pixels& picture, const Area& area, COLORREF colour)
{
    // Calls the function of ForcedSchemes.h, whose clipping to the picture therefore applies to
    // areas passed here too.
    return ::CountColour(picture, area.x, area.y, area.width, area.height, colour);
}

bool Same(DWORD pixel, COLORREF colour)
{
    return SameColour(pixel, colour);
}

class HighContrastTest : public DialogTest {
protected:
    void TearDown() override
    {
        // Goes before the base's cleanup, so that neither it nor a later test runs with the forced
        // colours.
        RestoreScheme();
        DialogTest::TearDown();
    }

    static void Force(const ForcedScheme* pScheme) { ForceScheme(pScheme); }
};

// What every page and message shows in a scheme: only its colours, the
// window's outline, the texts in the window-text colour, and the buttons in
// theirs, at the size the pictures give.
void CheckSchemePicture(const Pixels& picture, const ForcedScheme& s, int nState, float fScale, HWND hDialog)
{
    // The size checks are fatal because the areas below are worked out from the expected layout
    // and read straight from the picture. They end this function, not the test that called it.
    const SIZE size = WindowSize(nState, fScale);
    ASSERT_EQ(size.cx, picture.nWidth) << "the layout moved";
    ASSERT_EQ(size.cy, picture.nHeight);

    std::string first;
    EXPECT_EQ(0, CountForeign(picture, s, &first)) << "a pixel outside the scheme, the first at " << first;

    // The one-pixel outline, and the page inside it.
    EXPECT_EQ(picture.nHeight, CountColour(picture, {0, 0, 1, picture.nHeight}, s.windowText)) << "left edge";
    EXPECT_EQ(picture.nHeight, CountColour(picture, {picture.nWidth - 1, 0, 1, picture.nHeight}, s.windowText))
        << "right edge";
    EXPECT_EQ(picture.nWidth, CountColour(picture, {0, picture.nHeight - 1, picture.nWidth, 1}, s.windowText))
        << "bottom edge";
    // One pixel in from the left at half height must already be window colour, which shows that
    // the outline there is a single pixel wide.
    EXPECT_TRUE(Same(picture.At(1, picture.nHeight / 2), s.window));

    const PageContent content = ExpectedContent(nState, fScale);
    for (const NamedArea& text : content.texts) {
        SCOPED_TRACE(text.name);
        EXPECT_GE(CountColour(picture, text.area, s.windowText), 20) << "no text in the window-text colour";
        // The count above proves that there is text. This pass proves that nothing else is there:
        // a pixel off the line between the two colours, such as one of a leftover picture, is
        // counted.
        int nOther = 0;
        for (int y = text.area.y; y < text.area.y + text.area.height; ++y) {
            for (int x = text.area.x; x < text.area.x + text.area.width; ++x)
                nOther += Between(picture.At(x, y), s.windowText, s.window) ? 0 : 1;
        }
        EXPECT_EQ(0, nOther) << "text not drawn in the window-text colour on the window colour";
    }
    for (const NamedArea& empty : content.empty) {
        SCOPED_TRACE(empty.name);
        // Inside the outline, which the margins reach.
        Area inside = empty.area;
        // An area starting at x = 0 with width 40 becomes x = 1 with width 39, so its right end
        // stays put. This comes before the right side is cut, which relies on the corrected x.
        if (inside.x < 1) {
            inside.width -= 1 - inside.x;
            inside.x = 1;
        }
        // In a picture 700 wide, an area from 670 with width 30 would reach the outline in column
        // 699, so its width becomes 29. The height is cut in the same way at the bottom.
        inside.width = inside.x + inside.width > picture.nWidth - 1 ? picture.nWidth - 1 - inside.x : inside.width;
        inside.height = inside.y + inside.height > picture.nHeight - 1 ? picture.nHeight - 1 - inside.y : inside.height;
        EXPECT_EQ(inside.width * inside.height, CountColour(picture, inside, s.window)) << "not the plain window";
    }

    for (const ButtonPlace& button : VisibleButtons(nState)) {
        SCOPED_TRACE(button.pszName);
        const Area at = ButtonArea(button, fScale);
        // Asked of the live window, so the dialog must still be open and its buttons in the state
        // that the picture shows.
        const bool bDisabled = !IsWindowEnabled(GetDlgItem(hDialog, button.nId));
        EXPECT_GE(CountColour(picture, at, s.buttonFace), at.width * at.height / 4) << "no button face";
        // The edge's pixels must at least equal the button's width, as much as one full row along
        // it.
        EXPECT_GE(CountColour(picture, at, s.windowText), at.width) << "no edge in the window-text colour";
        if (bDisabled) {
            EXPECT_GE(CountColour(picture, at, s.grayText), 10) << "the disabled caption is not grey text";
            // The edge takes the window-text colour, which may be the button text's.
            if (s.buttonText != s.windowText) {
                EXPECT_EQ(0, CountColour(picture, at, s.buttonText)) << "button text on a disabled button";
            }
        } else {
            // The caption, or the close or minimise glyph.
            EXPECT_GE(CountColour(picture, at, s.buttonText), 8) << "no caption or glyph in button text";
        }
    }

    if (nState == 2 || nState == 3) {
        const Area face = ChildArea(hDialog, FindComboFace(hDialog));
        EXPECT_GE(CountColour(picture, face, s.window), face.width * face.height / 3) << "combo face not the window";
        EXPECT_GE(CountColour(picture, face, s.windowText), face.width) << "combo item or edge";
    }
    if (nState == 1 || nState == 2) {
        // The places are those at scale 1, which PxArea converts. The check box stands elsewhere
        // on each of the two pages.
        const Area box = nState == 1 ? PxArea(12, 271, 18, 28, fScale) : PxArea(56, 242, 18, 28, fScale);
        EXPECT_GE(CountColour(picture, box, s.windowText), 20) << "no check box outline";
    }
}

struct SchemePageCase {
    const ForcedScheme* pScheme;
    int nState;
    float fScale;
};

// Gives names such as "black_state1_100". The scale is written in per cent because a test name
// cannot hold the point of 1.25.
std::string CaseName(const ::testing::TestParamInfo<SchemePageCase>& info)
{
    return std::string(info.param.pScheme->pszName) + "_state" + std::to_string(info.param.nState) + "_"
           + ScaleSuffix(info.param.fScale);
}

// Three schemes, two scales and five states make 30 cases. They hold pointers to the global
// schemes, which outlive the list.
std::vector<SchemePageCase> EveryPageInEveryScheme()
{
    std::vector<SchemePageCase> cases;
    for (const ForcedScheme* pScheme : {&kBlack, &kWhite, &kDistinct}) {
        for (float fScale : {1.0f, 1.25f}) {
            for (int nState : {1, 2, 3, 5, 6})
                cases.push_back({pScheme, nState, fScale});
        }
    }
    return cases;
}

class HighContrastPageTest : public HighContrastTest, public ::testing::WithParamInterface<SchemePageCase> {};

TEST_P(HighContrastPageTest, DrawsInTheSchemeColoursOnly)
{
    const SchemePageCase& c = GetParam();
    // Scale and scheme are set before the dialog opens, because its own thread reads them while
    // composing. Setting them later would leave the first picture in the old look.
    UseScale(c.fScale);
    Force(c.pScheme);
    ParkedPointer parked;
    OpenedDialog dialog(c.nState);
    ASSERT_NE(HWND(nullptr), dialog.Hwnd());
    const Pixels picture = CaptureSettled(dialog.Hwnd());
    // Saved before the checks, so a failing case leaves its picture too, under a name such as
    // "contrast-black-page1-100".
    SaveScreenshot(picture, std::string("contrast-") + c.pScheme->pszName + "-" + (IsPage(c.nState) ? "page" : "message")
                                + std::to_string(c.nState) + "-" + ScaleSuffix(c.fScale));
    CheckSchemePicture(picture, *c.pScheme, c.nState, c.fScale, dialog.Hwnd());
}

INSTANTIATE_TEST_SUITE_P(Schemes, HighContrastPageTest, ::testing::ValuesIn(EveryPageInEveryScheme()), CaseName);

// A button hovered, then pressed, takes the highlight colours.
TEST_F(HighContrastTest, HoveredAndPressedButtonsTakeTheHighlight)
{
    for (const ForcedScheme* pScheme : {&kBlack, &kWhite, &kDistinct}) {
        SCOPED_TRACE(pScheme->pszName);
        Force(pScheme);
        ParkedPointer parked;
        OpenedDialog dialog(1);
        const HWND hDialog = dialog.Hwnd();
        ASSERT_NE(HWND(nullptr), hDialog);
        // The picture is dropped: the call is made to let the dialog settle before the pointer
        // moves.
        CaptureSettled(hDialog);
        // The third visible button of page 1 must be the one with the id IDC_BTN_LATER, since the
        // area comes from this entry and the window handle from the id.
        const ButtonPlace later = VisibleButtons(1)[2];
        const Area at = ButtonArea(later, 1.0f);
        const HWND hButton = GetDlgItem(hDialog, IDC_BTN_LATER);
        POINT pt = {at.width / 2, at.height / 2};
        // SetCursorPos takes screen coordinates, the message client ones. The real cursor and the
        // posted move then name the same point, the middle of the button.
        ClientToScreen(hButton, &pt);
        SetCursorPos(pt.x, pt.y);
        PostMessageW(hButton, WM_MOUSEMOVE, 0, MAKELPARAM(at.width / 2, at.height / 2));
        const Pixels hovered = CaptureSettled(hDialog);
        EXPECT_GE(CountColour(hovered, at, pScheme->highlight), at.width * at.height / 4) << "hovered";
        EXPECT_GE(CountColour(hovered, at, pScheme->highlightText), 10) << "hovered caption";
        std::string first;
        EXPECT_EQ(0, CountForeign(hovered, *pScheme, &first)) << first;

        // No release follows yet, so the picture is taken while the button is held down.
        PostMessageW(hButton, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.width / 2, at.height / 2));
        const Pixels pressed = CaptureSettled(hDialog);
        EXPECT_GE(CountColour(pressed, at, pScheme->highlight), at.width * at.height / 4) << "pressed";
        EXPECT_GE(CountColour(pressed, at, pScheme->highlightText), 10) << "pressed caption";
        // Let go away from the button, so that it is not clicked.
        PostMessageW(hButton, WM_MOUSELEAVE, 0, 0);
        SetCursorPos(2, 2);
        // MAKELPARAM keeps 16 bits of each number: -5000 becomes 0xEC78, which reads as -5000
        // again when taken as signed. The release therefore lies far outside the button.
        PostMessageW(hButton, WM_LBUTTONUP, 0, MAKELPARAM(-5000, -5000));
        // Lets the dialog work off the posted messages before it goes out of scope and the next
        // scheme is forced.
        CaptureSettled(hDialog);
    }
}

// The focus ring of a control is drawn in the window-text colour.
TEST_F(HighContrastTest, TheFocusRingIsInTheWindowTextColour)
{
    Force(&kDistinct);
    ParkedPointer parked;
    OpenedDialog dialog(2);
    const HWND hDialog = dialog.Hwnd();
    ASSERT_NE(HWND(nullptr), hDialog);
    const HWND hFace = FindComboFace(hDialog);
    ASSERT_NE(HWND(nullptr), hFace);
    // Windows can hide focus cues until the keyboard is used. Clearing that flag lets the ring
    // appear although no key was pressed.
    SendMessageW(hDialog, WM_UPDATEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
    // The dialog runs on a thread of its own, where SetFocus from here would not reach, so the
    // dialog is asked to move the focus. TRUE says that wParam is a window handle.
    PostMessageW(hDialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(hFace), TRUE);
    const Pixels picture = CaptureSettled(hDialog);
    const Area face = ChildArea(hDialog, hFace);
    // The strip begins two pixels inside the ring's corner and ends two before the other one. On a
    // face 100 wide it starts at 5 and is 90 long, and all 90 pixels must be window text.
    const int nInset = Px(3, 1.0f);
    // The ring's top row runs across the face, inside its edge.
    EXPECT_GE(CountColour(picture, {face.x + nInset + 2, face.y + nInset, face.width - 2 * nInset - 4, 1},
                          kDistinct.windowText),
              face.width - 2 * nInset - 4);
    std::string first;
    EXPECT_EQ(0, CountForeign(picture, kDistinct, &first)) << first;
}

// A change of theme while the dialog is open draws it anew in the new
// scheme, and a change back brings the skin's very pixels back.
struct SwitchCase {
    int nState;
    UINT nMessage;  // how the system tells of the change
    WPARAM wParam;
};

TEST_F(HighContrastTest, AThemeChangeWhileOpenRedrawsThePage)
{
    const SwitchCase cases[] = {
        {1, WM_SETTINGCHANGE, SPI_SETHIGHCONTRAST},
        {2, WM_SYSCOLORCHANGE, 0},
        {5, WM_SETTINGCHANGE, SPI_SETHIGHCONTRAST},
    };
    for (const SwitchCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "state " << c.nState);
        // Null leaves the forced functions installed and makes them answer that high contrast is
        // off, so the system's own setting has no influence on the skin's picture.
        Force(nullptr);
        ParkedPointer parked;
        OpenedDialog dialog(c.nState);
        const HWND hDialog = dialog.Hwnd();
        ASSERT_NE(HWND(nullptr), hDialog);
        const Pixels skin = CaptureSettled(hDialog);

        for (const ForcedScheme* pScheme : {&kBlack, &kWhite}) {
            SCOPED_TRACE(pScheme->pszName);
            // The scheme is changed before the message is sent, because the dialog reads it while
            // handling the message. The second pass goes straight from black to white, so a switch
            // between two schemes is covered as well.
            Force(pScheme);
            SendMessageW(hDialog, c.nMessage, c.wParam, 0);
            const Pixels switched = CaptureSettled(hDialog);
            CheckSchemePicture(switched, *pScheme, c.nState, 1.0f, hDialog);
        }

        Force(nullptr);
        SendMessageW(hDialog, c.nMessage, c.wParam, 0);
        const Pixels back = CaptureSettled(hDialog);
        // Fatal, because the loop below uses the first picture's length to index both.
        ASSERT_EQ(skin.argb.size(), back.argb.size());
        int nDiffering = 0;
        // Alpha is masked out, so the colours alone decide whether the skin came back.
        for (size_t i = 0; i < skin.argb.size(); ++i)
            nDiffering += (skin.argb[i] & 0xFFFFFF) != (back.argb[i] & 0xFFFFFF) ? 1 : 0;
        EXPECT_EQ(0, nDiffering) << "the skin did not come back as it was";
    }
}

// Another setting's change leaves the page as it is: nothing is composed.
TEST_F(HighContrastTest, OtherSettingsLeaveThePageAlone)
{
    Force(nullptr);
    ParkedPointer parked;
    OpenedDialog dialog(2);
    const HWND hDialog = dialog.Hwnd();
    ASSERT_NE(HWND(nullptr), hDialog);
    const Pixels before = CaptureSettled(hDialog);
    // The scheme really changes here, although the message names the work area. A page composed
    // anew by mistake would turn black and differ from the first picture, whereas with an
    // unchanged scheme it could go unnoticed.
    Force(&kBlack);
    SendMessageW(hDialog, WM_SETTINGCHANGE, SPI_SETWORKAREA, 0);
    const Pixels after = CaptureSettled(hDialog);
    EXPECT_TRUE(before.argb == after.argb);
}

}  // namespace
