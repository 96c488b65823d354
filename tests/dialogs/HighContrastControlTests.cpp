// The check box and the combo box in the system's colours (high contrast
// forced through the platform table, ForcedSchemes.h), read from the page as
// the dialog composes it: every look of the box, the combo box's face at
// rest and hovered, and its open list, in the scheme's colours only.
#include "SkinTestSupport.h"

#include <cstring>
#include <string>

#include "ComboBoxBtn3.h"
#include "ComboBoxList3.h"
#include "ComposedPage.h"
#include "DialogHost.h"
#include "DialogState.h"
#include "DisplayScale.h"
#include "ForcedSchemes.h"
#include "TestSettings.h"

namespace {

class HighContrastControlTest : public GdiplusTest, public ::testing::WithParamInterface<const ForcedScheme*> {
protected:
    // The base goes first, and the scheme is forced before a test composes its page, because the
    // page takes its colours while it is composed.
    void SetUp() override
    {
        GdiplusTest::SetUp();
        InitDialogTexts(L"");
        m_settings.SetDword(L"PassedHours", 37);
        ForceScheme(GetParam());
    }
    void TearDown() override
    {
        // The platform table and the dialog state are globals that outlive the fixture, so both
        // are put back before the base cleans up and the next test starts.
        RestoreScheme();
        g_nDialogState = DialogStateNone;
        GdiplusTest::TearDown();
    }

    // As a member it is constructed before SetUp writes PassedHours and destroyed after TearDown
    // has run.
    ScopedSettingsRoot m_settings;
};

// The colours a box may show: exactly the scheme's, never blended.
bool BoxColour(DWORD pixel, const ForcedScheme& s)
{
    // The highlight text and the grey text are left out, so a box using either fails wherever that
    // colour differs from these five.
    return SameColour(pixel, s.window) || SameColour(pixel, s.windowText) || SameColour(pixel, s.highlight)
           || SameColour(pixel, s.buttonFace) || SameColour(pixel, s.buttonText);
}

TEST_P(HighContrastControlTest, EveryLookOfTheCheckBoxIsDrawnInTheSchemeColours)
{
    const ForcedScheme& s = *GetParam();
    for (int nPage : {DialogStateRemind, DialogStateSettingsOn}) {
        SCOPED_TRACE(::testing::Message() << "page " << nPage);
        CComposedPage page;
        ASSERT_TRUE(page.Compose(nPage));
        const int x = page.m_checkBox.BoxX();
        const int y = page.m_checkBox.BoxY();
        const int nWidth = page.m_checkBox.CellWidth();
        const int nHeight = page.m_checkBox.CellHeight();
        // Fatal, because a cell without size would slip through the checks below: the pixel loops
        // would not run, and the outline's lower bound would be -4.
        ASSERT_GT(nWidth, 0) << "the box keeps the strip's size";
        int nTickInk[2] = {0, 0};
        for (int nState = 0; nState < 6; ++nState) {
            SCOPED_TRACE(::testing::Message() << "state " << nState);
            page.m_checkBox.ChangeState(nState, false);
            // Read again after each ChangeState, so that the checks see the box as it was just
            // drawn.
            const Pixels box = ReadSurface(page.BackBuffer(), page.BackBuffer().Width(), page.BackBuffer().Height());
            int nForeign = 0;
            for (int row = y; row < y + nHeight; ++row) {
                for (int column = x; column < x + nWidth; ++column)
                    nForeign += BoxColour(box.At(column, row), s) ? 0 : 1;
            }
            EXPECT_EQ(0, nForeign);
            // The state number holds two facts: half of it is the look (0 at rest, 1 hovered, 2
            // pressed) and its remainder is the tick. State 3 is hovered and ticked.
            const bool bHovered = nState / 2 == 1;
            const bool bPressed = nState / 2 == 2;
            // The outline: the window-text colour, the highlight while hovered.
            const COLORREF outline = bHovered ? s.highlight : s.windowText;
            const int nSide = nWidth < nHeight ? nWidth : nHeight;
            // A one-pixel ring around a square of side n has 4n - 4 pixels, 68 for a side of 18.
            // The shorter side of the cell is used, so a cell taller than its box does not raise
            // the bound.
            EXPECT_GE(CountColour(box, x, y, nWidth, nHeight, outline), 4 * nSide - 4) << "outline";
            // In the black and white schemes the button face equals the window colour, so finding
            // it would prove nothing. Of the three schemes, the distinct one gets this check.
            if (bPressed && s.buttonFace != s.window) {
                EXPECT_GT(CountColour(box, x + 2, y + 2, nWidth - 4, nHeight - 4, s.buttonFace), 0) << "pressed";
            }
            // The inset of two pixels keeps the outline, which shares the tick's colour at rest,
            // out of the count. The unticked and the ticked result go to separate entries and are
            // compared after the loop.
            if (!bHovered && !bPressed)
                nTickInk[nState % 2] = CountColour(box, x + 2, y + 2, nSide - 4, nSide - 4, s.windowText);
        }
        EXPECT_EQ(0, nTickInk[0]) << "an unticked box is empty inside";
        EXPECT_GE(nTickInk[1], 8) << "a ticked box shows its tick in the window-text colour";
        // The label beside it: window text on the window colour.
        const CCheckBoxSkin::Area& label = page.m_checkBox.LabelRect();
        // The loop leaves the box in state 5, pressed and ticked, so the check of the whole page
        // covers it in that look.
        const Pixels back = ReadSurface(page.BackBuffer(), page.BackBuffer().Width(), page.BackBuffer().Height());
        EXPECT_GE(CountColour(back, label.x, label.y, label.width, label.height, s.windowText), 20);
        std::string first;
        EXPECT_EQ(0, CountForeign(back, s, &first)) << first;
    }
}

TEST_P(HighContrastControlTest, TheComboBoxFaceAndListTakeTheWindowAndHighlightColours)
{
    const ForcedScheme& s = *GetParam();
    CComposedPage page;
    ASSERT_TRUE(page.Compose(DialogStateSettingsOn));
    ASSERT_TRUE(page.m_pCombo);
    CComboBoxBtn3* pFace = page.m_pCombo->GetFace();
    ASSERT_NE(nullptr, pFace);
    std::string first;

    // The reference is kept across the hover below, where reading the same surface again gives the
    // redrawn face.
    const CSurfaceDC& facePicture = pFace->FacePicture();
    const Pixels face = ReadSurface(facePicture, facePicture.Width(), facePicture.Height());
    EXPECT_EQ(0, CountForeign(face, s, &first)) << "at rest: " << first;
    EXPECT_GE(CountColour(face, 0, 0, face.nWidth, face.nHeight, s.window), face.nWidth * face.nHeight / 3);
    EXPECT_GE(CountColour(face, 0, 0, face.nWidth, face.nHeight, s.windowText), face.nWidth) << "edge and item";
    // The highlight differs from the other colours in all three schemes, so one such pixel at rest
    // means that the hovered look was drawn.
    EXPECT_EQ(0, CountColour(face, 0, 0, face.nWidth, face.nHeight, s.highlight));

    // SendMessage returns after the face has handled the move, so its state can be checked at
    // once. The check is fatal because the counts below would otherwise judge the face at rest.
    pFace->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    ASSERT_EQ(CComboBoxBtn3::StateHovered, pFace->GetState());
    const Pixels hovered = ReadSurface(facePicture, facePicture.Width(), facePicture.Height());
    EXPECT_EQ(0, CountForeign(hovered, s, &first)) << "hovered: " << first;
    EXPECT_GE(CountColour(hovered, 0, 0, hovered.nWidth, hovered.nHeight, s.highlight),
              hovered.nWidth * hovered.nHeight / 3);
    EXPECT_GE(CountColour(hovered, 0, 0, hovered.nWidth, hovered.nHeight, s.highlightText), 10) << "item, arrow";

    ASSERT_TRUE(page.m_pCombo->OpenList());
    CComboBoxList3* pList = page.m_pCombo->GetList();
    ASSERT_NE(nullptr, pList);
    const CSurfaceDC& listPicture = pList->ListPicture();
    const Pixels list = ReadSurface(listPicture, listPicture.Width(), listPicture.Height());
    EXPECT_EQ(0, CountForeign(list, s, &first)) << "list: " << first;
    // The list is taken as two rows of equal height. With a height of 64, nRow is 30: the rows
    // cover 0 to 29 and 30 to 59, and the edge checked below is row 63.
    const int nRow = (list.nHeight - 4) / 2;
    // The selection is highlighted, with its text in the highlight text.
    EXPECT_GE(CountColour(list, 0, 0, list.nWidth, nRow, s.highlight), list.nWidth * nRow / 3);
    EXPECT_GE(CountColour(list, 0, 0, list.nWidth, nRow, s.highlightText), 10);
    // The other row: window text on the window colour.
    EXPECT_GE(CountColour(list, 0, nRow, list.nWidth, nRow, s.window), list.nWidth * nRow / 3);
    EXPECT_GE(CountColour(list, 0, nRow, list.nWidth, nRow, s.windowText), 10);
    EXPECT_EQ(0, CountColour(list, 0, nRow, list.nWidth, nRow, s.highlight));
    // The edge under the last row.
    EXPECT_EQ(list.nWidth, CountColour(list, 0, list.nHeight - 1, list.nWidth, 1, s.windowText));
    // The colour checks above disregard alpha, so a transparent pixel of the right colour would
    // pass them. Opacity needs this check of its own.
    for (DWORD pixel : list.argb)
        EXPECT_EQ(0xFFu, Alpha(pixel)) << "the layered list is opaque everywhere";
}

// Where a page puts things, to compare the schemes' layouts.
struct Placement {
    int nWidth;
    int nHeight;
    int nComboX;
    CCheckBoxSkin::Area box;
    CCheckBoxSkin::Area label;
    RECT buttons[3];
};

Placement PlacementOf(CComposedPage& page)
{
    Placement placed = {};
    placed.nWidth = page.BackBuffer().Width();
    placed.nHeight = page.BackBuffer().Height();
    placed.nComboX = page.ComboX();
    placed.box = {page.m_checkBox.BoxX(), page.m_checkBox.BoxY(), page.m_checkBox.CellWidth(),
                  page.m_checkBox.CellHeight()};
    placed.label = page.m_checkBox.LabelRect();
    CGdipButton* buttons[3] = {&page.m_btnOK, &page.m_btnCancel, &page.m_btnClose};
    // GetWindowRect answers in screen coordinates. Mapping both corners into the page's client
    // area makes two pages comparable wherever their windows stand.
    for (int i = 0; i < 3; ++i) {
        ::GetWindowRect(buttons[i]->m_hWnd, &placed.buttons[i]);
        ::MapWindowPoints(nullptr, page.m_hWnd, reinterpret_cast<POINT*>(&placed.buttons[i]), 2);
    }
    return placed;
}

// Nothing moves: the page, the check box, the combo box and the buttons
// take the very places the pictures give them, at every scale.
TEST_P(HighContrastControlTest, ThePageKeepsItsLayoutAtEveryScale)
{
    for (float fScale : {1.0f, 1.25f, 2.0f}) {
        SCOPED_TRACE(::testing::Message() << "scale " << fScale);
        SetDialogScale(fScale);
        // SetUp has already forced the scheme, so it is switched off for the page drawn from
        // pictures. That page's placement is taken before the scheme comes back, and the second
        // page is then composed at the same scale.
        ForceScheme(nullptr);
        CComposedPage skin;
        ASSERT_TRUE(skin.Compose(DialogStateSettingsOn));
        const Placement pictures = PlacementOf(skin);
        ForceScheme(GetParam());
        CComposedPage scheme;
        ASSERT_TRUE(scheme.Compose(DialogStateSettingsOn));
        const Placement colours = PlacementOf(scheme);
        // Comparing the two pages with each other would miss an error they share, so the size is
        // also held against 700 by 350 at the scale.
        EXPECT_EQ(ScaledSize(700, fScale), colours.nWidth);
        EXPECT_EQ(ScaledSize(350, fScale), colours.nHeight);
        EXPECT_EQ(pictures.nWidth, colours.nWidth);
        EXPECT_EQ(pictures.nHeight, colours.nHeight);
        EXPECT_EQ(pictures.nComboX, colours.nComboX);
        EXPECT_EQ(0, memcmp(&pictures.box, &colours.box, sizeof(pictures.box)));
        EXPECT_EQ(0, memcmp(&pictures.label, &colours.label, sizeof(pictures.label)));
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(EqualRect(&pictures.buttons[i], &colours.buttons[i])) << "button " << i;
        std::string first;
        const Pixels back =
            ReadSurface(scheme.BackBuffer(), scheme.BackBuffer().Width(), scheme.BackBuffer().Height());
        EXPECT_EQ(0, CountForeign(back, *GetParam(), &first)) << first;
    }
}

// The name becomes part of the test's name, so pszName must be unique among the schemes and made
// of letters, digits or underscores.
std::string SchemeName(const ::testing::TestParamInfo<const ForcedScheme*>& info)
{
    return info.param->pszName;
}

INSTANTIATE_TEST_SUITE_P(Schemes, HighContrastControlTest,
                         ::testing::Values(&kForcedBlack, &kForcedWhite, &kForcedDistinct), SchemeName);

}  // namespace
