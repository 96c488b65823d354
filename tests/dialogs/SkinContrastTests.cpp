// The normal skin's contrast, measured on the pixels the dialogs show, with
// the relative luminance and contrast ratio of the web's accessibility
// guidelines: every caption and combo box text colour against every pixel
// of the plate, face or list row it is drawn on (4.5:1, as for text), in
// every set of the pictures; the unticked check box's outline against the
// page around it on the composed pages (3:1, as for a control's boundary).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ComboFont.h"
#include "ComposedPage.h"
#include "DialogLayoutSupport.h"
#include "ImageResources.h"
#include "SkinConstants.h"
#include "SkinPictureTable.h"
#include "SkinText.h"

namespace {

using SkinContrastTest = DialogTest;

DWORD Opaque(const BYTE (&rgb)[3])
{
    return 0xFF000000u | (static_cast<DWORD>(rgb[0]) << 16) | (static_cast<DWORD>(rgb[1]) << 8) | rgb[2];
}

DWORD StyleColour(int nStyle)
{
    Gdiplus::ARGB colour = 0;
    EXPECT_TRUE(SkinTextColor(nStyle, &colour));
    return colour;
}

// A picture and the area of it a text is drawn over, in design pixels: a
// plate's face inside its one-pixel border and the highlight row under its
// top border (4 pixels of transparent margin left and right, 6 above); the
// combo face only left of its divider; a list row inside its edges.
struct TextGround {
    const wchar_t* pszPicture;
    DWORD textColour;
    Area area;
};

std::vector<TextGround> TextGrounds()
{
    const DWORD caption = StyleColour(kStyleButtonCaption);
    const DWORD disabled = StyleColour(kStyleButtonCaptionDisabled);
    const CComboFont font = MakeComboFont(1.0f);
    const DWORD item = Opaque(font.m_normalColor);
    const DWORD active = Opaque(font.m_activeColor);
    const Area standard = {6, 8, 103, 22};
    const Area longPlate = {6, 8, 166, 23};
    const Area comboFace = {6, 8, 126, 23};
    const Area listRow = {1, 0, 144, 23};
    return {
        {L"BTN_STANDARD_NORMAL", caption, standard},
        {L"BTN_STANDARD_HOVER", caption, standard},
        {L"BTN_STANDARD_DOWN", caption, standard},
        {L"BTN_STANDARD_DISABLE", disabled, standard},
        {L"BTN_LONG_NORMAL", caption, longPlate},
        {L"BTN_LONG_HOVER", caption, longPlate},
        {L"BTN_LONG_DOWN", caption, longPlate},
        {L"CBX_NORMAL", item, comboFace},
        {L"CBX_HOVER", active, comboFace},
        {L"CBX_CLICK", active, comboFace},
        {L"CBX_CON_BG", item, listRow},
        {L"CBX_CON_HOVER", active, listRow},
    };
}

const SkinPicture* FindPicture(const wchar_t* pszName)
{
    for (const SkinPicture& picture : kSkinPictures) {
        if (wcscmp(picture.pszName, pszName) == 0)
            return &picture;
    }
    return nullptr;
}

}  // namespace

TEST_F(SkinContrastTest, TextColoursStandAtFourAndAHalfToOneOnEveryPixelTheirTextIsDrawnOverInEverySet)
{
    for (const TextGround& ground : TextGrounds()) {
        const SkinPicture* pPicture = FindPicture(ground.pszPicture);
        ASSERT_NE(nullptr, pPicture) << Narrow(ground.pszPicture);
        for (size_t nSet = 0; nSet < kSkinPictureSetCount; ++nSet) {
            const int k = kSkinPictureSetFactors[nSet];
            SCOPED_TRACE(Narrow(pPicture->aszSetNames[nSet]));
            CGdiplusBitmap bitmap;
            Pixels pixels;
            ASSERT_TRUE(LoadImageBitmap(pPicture->aszSetNames[nSet], NULL, bitmap.receive()));
            ASSERT_TRUE(ReadBitmap(bitmap.get(), &pixels));
            double fLowest = 100.0;
            int nBelow = 0;
            for (int y = ground.area.y * k; y < (ground.area.y + ground.area.height) * k; ++y) {
                for (int x = ground.area.x * k; x < (ground.area.x + ground.area.width) * k; ++x) {
                    const DWORD pixel = pixels.At(x, y);
                    ASSERT_EQ(255, Alpha(pixel)) << "at " << x << ", " << y;
                    const double fRatio = ContrastRatio(ground.textColour, pixel);
                    fLowest = std::min(fLowest, fRatio);
                    nBelow += fRatio < 4.5;
                }
            }
            EXPECT_EQ(0, nBelow) << "pixels below 4.5:1, the lowest " << fLowest << ":1";
        }
    }
}

TEST_F(SkinContrastTest, TheUntickedCheckBoxOutlineStandsAtThreeToOneAgainstThePageAroundIt)
{
    // The box is 11 x 11 pixels at (1, 1) of its 13 x 12 cell; its outline is
    // the box's outermost ring without the four corner pixels, and the page
    // shows all round it.
    UseScale(1.0f);
    for (int nPage : {1, 2}) {
        SCOPED_TRACE("page " + std::to_string(nPage));
        CComposedPage page;
        ASSERT_TRUE(page.Compose(nPage));
        page.m_checkBox.ChangeState(CheckBoxStateIndex(false, false, false), false);
        ASSERT_EQ(13, page.m_checkBox.CellWidth());
        ASSERT_EQ(12, page.m_checkBox.CellHeight());
        const CSurfaceDC& back = page.BackBuffer();
        const Pixels pixels = ReadSurface(back.GetSafeHdc(), back.Width(), back.Height());
        const int x0 = page.m_checkBox.BoxX() + 1;
        const int y0 = page.m_checkBox.BoxY() + 1;
        const int n = 11;
        std::vector<DWORD> outline;
        std::vector<DWORD> around;
        for (int y = -1; y <= n; ++y) {
            for (int x = -1; x <= n; ++x) {
                const bool bOutside = x < 0 || y < 0 || x >= n || y >= n;
                const bool bEdge = !bOutside && (x == 0 || y == 0 || x == n - 1 || y == n - 1);
                const bool bCorner = (x == 0 || x == n - 1) && (y == 0 || y == n - 1);
                if (bOutside || bCorner)
                    around.push_back(pixels.At(x0 + x, y0 + y));
                else if (bEdge)
                    outline.push_back(pixels.At(x0 + x, y0 + y));
            }
        }
        double fLowest = 100.0;
        for (DWORD line : outline) {
            for (DWORD ground : around)
                fLowest = std::min(fLowest, ContrastRatio(line, ground));
        }
        EXPECT_GE(fLowest, 3.0);
    }
}
