/*
 * Checks how the skin's texts are drawn, measured and fitted, mostly by drawing on DIB targets of
 * one dark colour and looking for changed pixels. Draw and DrawCaption make a text context on a
 * target and call the routine under test; FindInk then sums up the changed pixels as a bounding
 * box, a count and a brightest colour. The face asked for cannot be seen in pixels, so
 * SkinTextFaceTest puts a recorder into g_managerPlatform and restores the table afterwards. The
 * fixtures set a text scale and language class first, and tests that need others set them
 * themselves.
 */
#include "SkinTestSupport.h"

#include "DisplayScale.h"
#include "LangClass.h"
#include "ManagerPlatform.h"
#include "SkinText.h"
#include "TestStrings.h"
#include "Texts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

namespace {

const DWORD kDark = 0x00202020;  // a dark grey, like the pictures under the texts
// A marker value for output boxes: if it is still there after a call, the call did not write the
// box.
const RectF kUntouchedBox(1.0f, 2.0f, 3.0f, 4.0f);

bool SameBox(const RectF& a, const RectF& b)
{
    // Exact comparison is intended: the boxes compared come from the same calculation or were
    // never written.
    return a.X == b.X && a.Y == b.Y && a.Width == b.Width && a.Height == b.Height;
}

// Where the drawing left pixels that differ from the background.
struct Ink {
    // The edges start reversed, so the first differing pixel sets all four. While nCount is 0, the
    // edges and centres mean nothing, so tests check the count first.
    int nLeft = INT_MAX;
    int nTop = INT_MAX;
    int nRight = -1;   // exclusive
    int nBottom = -1;  // exclusive
    int nCount = 0;
    DWORD dwBrightest = 0;
    int nNotGrey = 0;  // pixels whose channels differ by more than 3

    // With the exclusive right edge, ink in columns 10 to 19 has nLeft 10 and nRight 20, which
    // puts its centre at 15.
    double CentreX() const { return (nLeft + nRight) / 2.0; }
    double CentreY() const { return (nTop + nBottom) / 2.0; }
};

Ink FindInk(const Pixels& pixels, DWORD dwBackground)
{
    Ink ink;
    for (int y = 0; y < pixels.nHeight; ++y) {
        for (int x = 0; x < pixels.nWidth; ++x) {
            const DWORD c = pixels.At(x, y) & 0xFFFFFF;
            if (c == (dwBackground & 0xFFFFFF))
                continue;
            ++ink.nCount;
            ink.nLeft = std::min(ink.nLeft, x);
            ink.nTop = std::min(ink.nTop, y);
            ink.nRight = std::max(ink.nRight, x + 1);
            ink.nBottom = std::max(ink.nBottom, y + 1);
            // Brightness is the plain sum of the channels, and on a tie the pixel found first is
            // kept.
            if (Red(c) + Green(c) + Blue(c) > Red(ink.dwBrightest) + Green(ink.dwBrightest) + Blue(ink.dwBrightest))
                ink.dwBrightest = c;
            // The BYTE values are promoted to int before the subtraction, so a negative difference
            // reaches std::abs intact.
            if (std::abs(Red(c) - Green(c)) > 3 || std::abs(Green(c) - Blue(c)) > 3)
                ++ink.nNotGrey;
        }
    }
    return ink;
}

// DrawSkinTextF on a text drawing context made on the target.
BOOL Draw(DibTarget& target, LPCWSTR pszText, RectF layout, int nAlign, int nStyle, RectF* pMeasured = nullptr,
          bool bMeasureOnly = false)
{
    // The context lives only for this call, so it is gone before the caller reads the target's
    // pixels.
    CTextGraphics graphics(target.Dc());
    EXPECT_NE(nullptr, graphics.Get());
    return DrawSkinTextF(graphics.Get(), pszText, layout.X, layout.Y, layout.Width, layout.Height, pMeasured,
                         bMeasureOnly, nAlign, nStyle);
}

// The measured box of a text laid out in a large rectangle: its natural size.
RectF Natural(LPCWSTR pszText)
{
    // Measuring draws nothing, so a tiny target will do although the layout is 2000 x 1000. That
    // layout is large enough to keep the short texts used here on one line.
    DibTarget target(8, 8, kDark);
    RectF box;
    EXPECT_TRUE(Draw(target, pszText, RectF(0, 0, 2000, 1000), 0, 31, &box, true));
    return box;
}

std::wstring SansSerifName()
{
    // Calls GDI+ directly and not through the platform table, so the face recorder neither sees
    // nor refuses this lookup.
    GpFontFamily* pFamily = nullptr;
    if (GdipGetGenericFontFamilySansSerif(&pFamily) != Ok)
        return L"";
    std::wstring name = FamilyName(pFamily);
    GdipDeleteFontFamily(pFamily);
    return name;
}

// The installed family that a face name opens, or "" when it is not installed.
std::wstring InstalledFamily(LPCWSTR pszFace)
{
    // The null collection means the fonts installed on the system.
    GpFontFamily* pFamily = nullptr;
    if (GdipCreateFontFamilyFromName(pszFace, nullptr, &pFamily) != Ok)
        return L"";
    std::wstring name = FamilyName(pFamily);
    GdipDeleteFontFamily(pFamily);
    return name;
}

// The faces asked for through the platform table's font entry, in order.
std::vector<std::wstring> g_facesAskedFor;
// Whether the recorder answers every face as not installed.
bool g_bFacesMissing = false;

GpStatus WINGDIPAPI RecordFontFamilyFromName(const WCHAR* pszName, GpFontCollection* pCollection,
                                             GpFontFamily** ppFamily)
{
    // Recorded before the answer is chosen, so a face counts as asked for even when it is then
    // reported missing. A null name gets a text of its own, because a wstring cannot be made from
    // a null pointer.
    g_facesAskedFor.push_back(pszName ? pszName : L"(null)");
    if (g_bFacesMissing)
        return FontFamilyNotFound;
    return GdipCreateFontFamilyFromName(pszName, pCollection, ppFamily);
}

// Every language class, and values outside them, with a section and the face
// its texts must ask for, spelt out here apart from the product's table.
const struct {
    int nLangClass;
    LPCWSTR pszSection;
    LPCWSTR pszFace;
} kClassFaces[] = {
    {LangClassDefault, L"GERMAN", L"Arial"},
    {LangClassDefault, L"", L"Arial"},
    {LangClassChineseTraditional, L"CHINESE_TRADITIONAL", L"\u5FAE\u8EDF\u6B63\u9ED1\u9AD4"},
    {LangClassKoreanOrChineseSimplified, L"KOREAN", L"Malgun Gothic"},
    {LangClassKoreanOrChineseSimplified, L"CHINESE_SIMPLIFIED", L"Microsoft YaHei"},
    {LangClassJapanese, L"JAPANESE", L"Segoe UI"},
    // The section chooses only within class 2.
    {LangClassDefault, L"KOREAN", L"Arial"},
    {LangClassJapanese, L"KOREAN", L"Segoe UI"},
    {-1, L"", L"Arial"},
    {4, L"", L"Arial"},
    {99, L"KOREAN", L"Arial"},
};

// Makes a case's class and section the current language.
void UseLanguage(int nLangClass, LPCWSTR pszSection)
{
    // Nothing has to be put back by the caller: GdiplusTest::TearDown restores both globals.
    g_nLangClass = nLangClass;
    g_strLangSection = pszSection;
}

}  // namespace

class SkinTextTest : public GdiplusTest {
protected:
    void SetUp() override
    {
        // The base has to run first, because it saves the globals that the next lines overwrite.
        // In the other order the test's own values would be saved and later restored. The language
        // section is saved but not reset here.
        GdiplusTest::SetUp();
        g_fTextScale = 1.0f;
        g_nLangClass = LangClassDefault;
    }
};

// Wine opens one font for every face, so the face a text was drawn in cannot
// be told from its pixels: these tests record the face asked for.
class SkinTextFaceTest : public SkinTextTest {
protected:
    void SetUp() override
    {
        SkinTextTest::SetUp();
        // The recorder's state is global and outlives a test, so each test begins with an empty
        // list and with faces being found.
        g_facesAskedFor.clear();
        g_bFacesMissing = false;
        g_managerPlatform.pfnGdipCreateFontFamilyFromName = RecordFontFamilyFromName;
    }
    void TearDown() override
    {
        // Copies the whole table back, so a test may replace further entries without undoing them
        // itself.
        g_managerPlatform = g_systemManagerPlatform;
        g_bFacesMissing = false;
        SkinTextTest::TearDown();
    }

    // The faces asked for since the last call, one per call to a text routine.
    std::vector<std::wstring> TakeFacesAskedFor()
    {
        std::vector<std::wstring> faces;
        // The swap leaves the global list empty, so the next call returns just what was asked for
        // in between.
        faces.swap(g_facesAskedFor);
        return faces;
    }
};

TEST_F(SkinTextTest, StyleCodesDrawOpaqueWhiteOrSilverInGreyScale)
{
    g_fTextScale = 2.0f;  // 30-pixel letters, whose stems have fully covered pixels
    const struct {
        int nStyle;
        BYTE grey;
    } cases[] = {{14, 0xFF}, {17, 0xFF}, {23, 0xFF}, {31, 0xFF}, {24, 0xC0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nStyle);
        DibTarget target(400, 100, kDark);
        // Letters with straight stems, so that some pixels are fully covered and show the text's
        // own colour instead of a blend with the background.
        ASSERT_TRUE(Draw(target, L"HIM LITH", RectF(10, 10, 380, 80), 0, c.nStyle));
        const Ink ink = FindInk(target.Read(), kDark);
        ASSERT_GT(ink.nCount, 100);
        EXPECT_NEAR(c.grey, Red(ink.dwBrightest), 2);
        EXPECT_NEAR(c.grey, Green(ink.dwBrightest), 2);
        EXPECT_NEAR(c.grey, Blue(ink.dwBrightest), 2);
        // Anti-aliased in grey only: no coloured fringes.
        EXPECT_EQ(0, ink.nNotGrey);
    }
}

TEST_F(SkinTextTest, OtherStyleCodesDrawAndMeasureNothing)
{
    // The values 13, 15, 16, 22, 25, 30 and 32 are neighbours of the codes that draw (14, 17, 23,
    // 24 and 31), so a range test in place of exact matching would be noticed.
    for (int nStyle : {0, 25, -1, 1, 13, 15, 16, 22, 30, 32, 1000}) {
        for (bool bMeasureOnly : {false, true}) {
            SCOPED_TRACE(testing::Message() << nStyle << (bMeasureOnly ? " measuring" : " drawing"));
            DibTarget target(200, 50, kDark);
            RectF box = kUntouchedBox;
            EXPECT_FALSE(Draw(target, L"Cancel", RectF(0, 0, 200, 50), 0, nStyle, &box, bMeasureOnly));
            EXPECT_EQ(0, FindInk(target.Read(), kDark).nCount);
            // A refused style must leave the caller's box alone in both modes, not clear it.
            EXPECT_TRUE(SameBox(kUntouchedBox, box));
        }
    }
}

TEST_F(SkinTextTest, MeasuringOnlyDrawsNothingButGivesTheSameBox)
{
    const RectF layout(20, 10, 300, 60);
    DibTarget measured(360, 90, kDark);
    RectF box = kUntouchedBox;
    ASSERT_TRUE(Draw(measured, L"Reset the usage time.", layout, 0, 17, &box, true));
    EXPECT_EQ(0, FindInk(measured.Read(), kDark).nCount);

    DibTarget drawn(360, 90, kDark);
    RectF drawnBox = kUntouchedBox;
    ASSERT_TRUE(Draw(drawn, L"Reset the usage time.", layout, 0, 17, &drawnBox));
    EXPECT_TRUE(SameBox(box, drawnBox));
    // Had neither call written its box, both would still hold kUntouchedBox and compare equal. Its
    // size of 3 x 4 fails these two checks.
    EXPECT_GT(box.Width, 50.0f);
    EXPECT_GT(box.Height, 10.0f);

    // The box holds what was drawn.
    const Ink ink = FindInk(drawn.Read(), kDark);
    ASSERT_GT(ink.nCount, 0);
    // Anti-aliasing can spill over a fractional edge, so the box is widened to whole pixels and by
    // one more on each side.
    EXPECT_GE(ink.nLeft, std::floor(box.X) - 1);
    EXPECT_LE(ink.nRight, std::ceil(box.X + box.Width) + 1);
    EXPECT_GE(ink.nTop, std::floor(box.Y) - 1);
    EXPECT_LE(ink.nBottom, std::ceil(box.Y + box.Height) + 1);

    // Drawing without a box to fill draws the same.
    DibTarget unmeasured(360, 90, kDark);
    EXPECT_TRUE(Draw(unmeasured, L"Reset the usage time.", layout, 0, 17));
    // Compares all 32 bits of every pixel. EXPECT_TRUE around the comparison keeps a failure from
    // printing the pixel vectors.
    EXPECT_TRUE(unmeasured.Read().argb == drawn.Read().argb);
}

TEST_F(SkinTextTest, AlignmentCodesPlaceTheTextInItsRectangle)
{
    const RectF layout(50, 40, 300, 120);
    // The layout spans 50 to 350 across and 40 to 160 down, so its centre is (200, 100).
    const double fCentreX = layout.X + layout.Width / 2;
    const double fCentreY = layout.Y + layout.Height / 2;
    const double fRight = layout.X + layout.Width;
    const double fBottom = layout.Y + layout.Height;
    RectF referenceBox;
    // A code is three times the row plus the column. Code 5 has 5 % 3 = 2, flush right, and 5 / 3
    // = 1, centred vertically.
    for (int nAlign = 0; nAlign <= 8; ++nAlign) {
        SCOPED_TRACE(nAlign);
        DibTarget target(400, 200, kDark);
        RectF box;
        ASSERT_TRUE(Draw(target, L"OK Cancel", layout, nAlign, 23, &box));
        const Ink ink = FindInk(target.Read(), kDark);
        ASSERT_GT(ink.nCount, 0);
        // Glyphs keep a pixel or two of side bearing; above the capitals lie
        // the line's internal leading, below them its descent.
        switch (nAlign % 3) {
        case 0:
            EXPECT_NEAR(layout.X, ink.nLeft, 3.0);
            break;
        case 1:
            EXPECT_NEAR(fCentreX, ink.CentreX(), 3.0);
            break;
        default:
            EXPECT_NEAR(fRight, ink.nRight, 3.0);
            break;
        }
        switch (nAlign / 3) {
        case 0:
            EXPECT_GE(ink.nTop, layout.Y);
            EXPECT_LE(ink.nTop, layout.Y + 6);
            break;
        case 1:
            EXPECT_NEAR(fCentreY, ink.CentreY(), 3.0);
            break;
        default:
            // The descent below the capitals keeps the ink off the bottom edge, hence a range that
            // ends at the edge and reaches 8 pixels up.
            EXPECT_LE(ink.nBottom, fBottom);
            EXPECT_GE(ink.nBottom, fBottom - 8);
            break;
        }
        // The measured size does not depend on the placement.
        if (nAlign == 0)
            referenceBox = box;
        // Only the size is compared, since the box's position moves with the code. The reference
        // comes from the first pass, code 0.
        EXPECT_EQ(referenceBox.Width, box.Width);
        EXPECT_EQ(referenceBox.Height, box.Height);
    }
}

TEST_F(SkinTextTest, CodeFourCentresACaptionAndCodeThreeKeepsItLeftAndCentred)
{
    const RectF layout(40, 30, 144, 49);  // a standard button at scale 1.25
    DibTarget centred(240, 120, kDark);
    ASSERT_TRUE(Draw(centred, L"Cancel", layout, 4, 23));
    const Ink ink4 = FindInk(centred.Read(), kDark);
    ASSERT_GT(ink4.nCount, 0);
    EXPECT_NEAR(layout.X + layout.Width / 2, ink4.CentreX(), 3.0);
    EXPECT_NEAR(layout.Y + layout.Height / 2, ink4.CentreY(), 3.0);

    DibTarget left(240, 120, kDark);
    ASSERT_TRUE(Draw(left, L"Cancel", layout, 3, 23));
    const Ink ink3 = FindInk(left.Read(), kDark);
    ASSERT_GT(ink3.nCount, 0);
    EXPECT_NEAR(layout.X, ink3.nLeft, 3.0);
    EXPECT_NEAR(layout.Y + layout.Height / 2, ink3.CentreY(), 3.0);
    // The same text with the same vertical centring has to sit at the same height, whatever its
    // horizontal place.
    EXPECT_NEAR(ink4.CentreY(), ink3.CentreY(), 0.5);
}

TEST_F(SkinTextTest, CodesOutsideTheTableLeaveTheTextLeftAndTop)
{
    const RectF layout(50, 40, 300, 120);
    DibTarget reference(400, 200, kDark);
    RectF referenceBox;
    ASSERT_TRUE(Draw(reference, L"OK Cancel", layout, 0, 31, &referenceBox));
    // Splitting these codes without a range check would go wrong: 10 % 3 = 1 would centre the
    // text, and -4 % 3 is -1, which is no alignment at all.
    for (int nAlign : {-1, -4, 9, 10, 42}) {
        SCOPED_TRACE(nAlign);
        DibTarget target(400, 200, kDark);
        RectF box;
        ASSERT_TRUE(Draw(target, L"OK Cancel", layout, nAlign, 31, &box));
        EXPECT_TRUE(SameBox(referenceBox, box));
        EXPECT_TRUE(reference.Read().argb == target.Read().argb);
    }
}

TEST_F(SkinTextTest, TheFormatWrapsAtWordsAndTrimsWithAnEllipsis)
{
    for (int nAlign : {-1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9}) {
        SCOPED_TRACE(nAlign);
        GpStringFormat* pFormat = nullptr;
        ASSERT_TRUE(CreateSkinTextFormat(nAlign, &pFormat));
        // The flags and the trimming start at values that the checks below reject, so a getter
        // that wrote nothing would be noticed.
        INT nFlags = -1;
        StringTrimming trimming = StringTrimmingNone;
        StringAlignment align = StringAlignmentFar;
        StringAlignment lineAlign = StringAlignmentFar;
        EXPECT_EQ(Ok, GdipGetStringFormatFlags(pFormat, &nFlags));
        EXPECT_EQ(Ok, GdipGetStringFormatTrimming(pFormat, &trimming));
        EXPECT_EQ(Ok, GdipGetStringFormatAlign(pFormat, &align));
        EXPECT_EQ(Ok, GdipGetStringFormatLineAlign(pFormat, &lineAlign));
        // No flags means in particular that StringFormatFlagsNoWrap is not set, so long texts may
        // run over several lines.
        EXPECT_EQ(0, nFlags);
        EXPECT_EQ(StringTrimmingEllipsisCharacter, trimming);
        const bool bInTable = nAlign >= 0 && nAlign <= 8;
        // GDI+ numbers its alignments near 0, centre 1 and far 2, so the column and row of the
        // code compare directly.
        EXPECT_EQ(bInTable ? nAlign % 3 : 0, static_cast<int>(align));
        EXPECT_EQ(bInTable ? nAlign / 3 : 0, static_cast<int>(lineAlign));
        GdipDeleteStringFormat(pFormat);
    }
}

TEST_F(SkinTextTest, ALongTextWrapsAtWordBoundaries)
{
    // Wide enough for "notebook filt" but not for "notebook filters": wrapping
    // at characters would fill the width, wrapping at words leaves the first
    // line at "notebook".
    const RectF first = Natural(L"notebook");
    const RectF line = Natural(L"notebook filt");
    // One pixel of room, so that rounding in the layout does not decide whether the measured text
    // fits.
    const float fWidth = line.Width + 1;
    // A condition on the font in use, not on the drawing: if the longer text fitted as well, the
    // case would prove nothing about word wrapping.
    ASSERT_LT(fWidth, Natural(L"notebook filters").Width);

    DibTarget target(400, 200, kDark);
    RectF box;
    ASSERT_TRUE(Draw(target, L"notebook filters cooling", RectF(10, 10, fWidth, 180), 0, 31, &box));
    // One word is expected on each of three lines, so the widest single word limits the box, and
    // its height is about three natural line heights.
    EXPECT_LE(box.Width, std::max({first.Width, Natural(L"filters").Width, Natural(L"cooling").Width}) + 1);
    EXPECT_NEAR(3 * first.Height, box.Height, first.Height / 2);
    const Ink ink = FindInk(target.Read(), kDark);
    EXPECT_LE(ink.nRight, 10 + fWidth + 1);
    // The ink lacks the leading above the first line and the descent below the last, so only two
    // full line heights are asked for.
    EXPECT_GE(ink.nBottom - ink.nTop, 2 * first.Height);
}

TEST_F(SkinTextTest, ATextTallerThanItsRectangleIsCutToIt)
{
    const CString text(L"Your notebook has been working great for a while now. It's time to check and clean the fan "
                       L"filters to ensure your notebook's optimized cooling and system performance.");
    // The 200 x 40 layout has room for a few lines at most, while the target is 200 high, so text
    // that ran on would have somewhere to show.
    const RectF layout(10, 10, 200, 40);
    DibTarget target(240, 200, kDark);
    RectF box;
    ASSERT_TRUE(Draw(target, text, layout, 0, 31, &box));
    EXPECT_LE(box.Width, layout.Width);
    EXPECT_LE(box.Height, layout.Height);
    EXPECT_GT(box.Height, Natural(L"Your").Height);  // more than one line shows

    // Laid out with the texts' own font and format, fewer characters fit than
    // the text has.
    CTextGraphics graphics(target.Dc());
    GpFont* pFont = nullptr;
    GpStringFormat* pFormat = nullptr;
    ASSERT_TRUE(CreateSkinTextFont(&pFont));
    ASSERT_TRUE(CreateSkinTextFormat(0, &pFormat));
    INT nFitted = 0;
    INT nLines = 0;
    RectF fitted;
    // nFitted receives the number of characters that were laid out, which falls short of the
    // text's length when the rectangle cuts it off.
    EXPECT_EQ(Ok, GdipMeasureString(graphics.Get(), text, text.GetLength(), pFont, &layout, pFormat, &fitted, &nFitted,
                                    &nLines));
    EXPECT_GT(nFitted, 0);
    EXPECT_LT(nFitted, text.GetLength());
    // Exact agreement ties DrawSkinTextF to this very font and format.
    EXPECT_TRUE(SameBox(box, fitted));
    GdipDeleteStringFormat(pFormat);
    GdipDeleteFont(pFont);
}

TEST_F(SkinTextTest, TheFontIsFifteenPixelsTimesTheTextScale)
{
    // The size is not rounded to whole pixels: 15 x 1.25 = 18.75, which a float holds exactly, so
    // the sizes can be compared for equality.
    const struct {
        float fTextScale;
        REAL fEmSize;
    } cases[] = {{1.0f, 15.0f}, {1.25f, 18.75f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fTextScale);
        g_fTextScale = c.fTextScale;
        GpFont* pFont = nullptr;
        ASSERT_TRUE(CreateSkinTextFont(&pFont));
        REAL fSize = 0;
        // Starts as a unit other than the expected one, so that a call which wrote nothing would
        // not pass.
        Unit unit = UnitWorld;
        INT nStyle = -1;
        EXPECT_EQ(Ok, GdipGetFontSize(pFont, &fSize));
        EXPECT_EQ(Ok, GdipGetFontUnit(pFont, &unit));
        EXPECT_EQ(Ok, GdipGetFontStyle(pFont, &nStyle));
        EXPECT_EQ(c.fEmSize, fSize);
        EXPECT_EQ(UnitPixel, unit);
        EXPECT_EQ(FontStyleRegular, nStyle);
        GdipDeleteFont(pFont);
    }

    // And the laid-out text grows with it.
    g_fTextScale = 1.0f;
    const RectF small = Natural(L"Estimated fan filter usage time:");
    g_fTextScale = 1.25f;
    const RectF large = Natural(L"Estimated fan filter usage time:");
    // Glyph widths and line heights may be fitted to whole pixels, so the ratio need not be
    // exactly 1.25; 1.17 to 1.33 is accepted.
    EXPECT_NEAR(1.25, large.Height / small.Height, 0.08);
    EXPECT_NEAR(1.25, large.Width / small.Width, 0.08);
}

TEST_F(SkinTextTest, FacesFollowTheLanguageClass)
{
    for (const auto& c : kClassFaces) {
        SCOPED_TRACE(c.nLangClass);
        SCOPED_TRACE(Narrow(c.pszSection));
        // The same row tests the rule with explicit arguments and, once UseLanguage has run, the
        // version that takes its input from the globals.
        EXPECT_STREQ(c.pszFace, SkinFontFace(c.nLangClass, c.pszSection));
        UseLanguage(c.nLangClass, c.pszSection);
        EXPECT_STREQ(c.pszFace, CurrentSkinFontFace());
    }
}

TEST_F(SkinTextTest, TheTextFontIsTheClasssFaceOrElseSansSerif)
{
    const std::wstring sansSerif = SansSerifName();
    ASSERT_FALSE(sansSerif.empty());
    for (const auto& c : kClassFaces) {
        SCOPED_TRACE(c.pszFace);
        UseLanguage(c.nLangClass, c.pszSection);
        // A face name may open a family that reports another name, so the font is compared with
        // the family actually opened and not with the name in the table.
        const std::wstring installed = InstalledFamily(c.pszFace);
        GpFont* pFont = nullptr;
        ASSERT_TRUE(CreateSkinTextFont(&pFont));
        const std::wstring used = FontFamilyName(pFont);
        GdipDeleteFont(pFont);
        EXPECT_EQ(installed.empty() ? sansSerif : installed, used);
        std::printf("class %d, section %s: face %s opens %s, the texts use %s\n", c.nLangClass,
                    Narrow(c.pszSection).c_str(), Narrow(c.pszFace).c_str(),
                    installed.empty() ? "nothing" : Narrow(installed.c_str()).c_str(), Narrow(used.c_str()).c_str());
    }
}

TEST_F(SkinTextTest, AFaceThatIsNotInstalledFallsBackToSansSerifAndStillDraws)
{
    // A precondition: if this name opened a family, the fallback would never be reached.
    ASSERT_TRUE(InstalledFamily(L"Ventalo Missing Face").empty());
    GpFont* pFont = nullptr;
    ASSERT_TRUE(CreateSkinFont(L"Ventalo Missing Face", 15.0f, &pFont));
    EXPECT_EQ(SansSerifName(), FontFamilyName(pFont));
    REAL fSize = 0;
    GdipGetFontSize(pFont, &fSize);
    EXPECT_EQ(15.0f, fSize);
    GdipDeleteFont(pFont);
}

TEST_F(SkinTextFaceTest, TheTextsAskForTheFaceOfTheLanguageClass)
{
    for (const auto& c : kClassFaces) {
        SCOPED_TRACE(c.pszFace);
        UseLanguage(c.nLangClass, c.pszSection);
        // A list of exactly one face, so a second lookup fails the test just as a missing one
        // does.
        const std::vector<std::wstring> expected = {c.pszFace};

        GpFont* pFont = nullptr;
        ASSERT_TRUE(CreateSkinTextFont(&pFont));
        GdipDeleteFont(pFont);
        EXPECT_EQ(expected, TakeFacesAskedFor()) << "CreateSkinTextFont";

        DibTarget target(300, 60, kDark);
        CTextGraphics graphics(target.Dc());
        ASSERT_TRUE(DrawSkinText(false, nullptr, graphics.Get(), L"OK Cancel", 10, 10, 280, 40, 3, 31));
        EXPECT_EQ(expected, TakeFacesAskedFor()) << "DrawSkinText";

        RectF box;
        // Measuring has to choose its face as drawing does, or the box would describe a different
        // font.
        ASSERT_TRUE(DrawSkinTextF(graphics.Get(), L"OK Cancel", 10, 10, 280, 40, &box, true, 3, 31));
        EXPECT_EQ(expected, TakeFacesAskedFor()) << "DrawSkinTextF measuring";
    }
}

TEST_F(SkinTextFaceTest, AFaceThatIsNotFoundFallsBackToSansSerifAndTheTextsStillShow)
{
    g_bFacesMissing = true;
    // Still gets an answer while faces are reported missing, because it does not go through the
    // replaced table entry.
    const std::wstring sansSerif = SansSerifName();
    ASSERT_FALSE(sansSerif.empty());
    for (const auto& c : kClassFaces) {
        SCOPED_TRACE(c.pszFace);
        UseLanguage(c.nLangClass, c.pszSection);
        const std::vector<std::wstring> expected = {c.pszFace};

        GpFont* pFont = nullptr;
        ASSERT_TRUE(CreateSkinTextFont(&pFont));
        EXPECT_EQ(sansSerif, FontFamilyName(pFont));
        REAL fSize = 0;
        EXPECT_EQ(Ok, GdipGetFontSize(pFont, &fSize));
        EXPECT_EQ(15.0f, fSize);
        GdipDeleteFont(pFont);
        // Still a single request: the fallback must not ask for another face by name through the
        // table.
        EXPECT_EQ(expected, TakeFacesAskedFor()) << "CreateSkinTextFont";

        DibTarget target(300, 60, kDark);
        RectF box = kUntouchedBox;
        {
            // The context closes with this block, before the pixels are read.
            CTextGraphics graphics(target.Dc());
            ASSERT_TRUE(DrawSkinText(false, &box, graphics.Get(), L"OK Cancel", 10, 10, 280, 40, 3, 31));
        }
        EXPECT_EQ(expected, TakeFacesAskedFor()) << "DrawSkinText";
        EXPECT_GT(FindInk(target.Read(), kDark).nCount, 50);
        // The box started as kUntouchedBox, 3 wide, so this also shows that it was written.
        EXPECT_GT(box.Width, 20.0f);
    }
}

namespace {

// DrawSkinCaption on a text drawing context made on the target.
BOOL DrawCaption(DibTarget& target, LPCWSTR pszText, bool bShowAccessKey)
{
    CTextGraphics graphics(target.Dc());
    EXPECT_NE(nullptr, graphics.Get());
    // Rectangle, alignment and style have to match those in TextPixels, as the two results are
    // compared pixel by pixel.
    return DrawSkinCaption(graphics.Get(), pszText, 10, 5, 300, 40, 4, 23, bShowAccessKey);
}

Pixels CaptionPixels(LPCWSTR pszText, bool bShowAccessKey)
{
    // Every call gets a fresh target of the same size and colour, so two results differ only
    // through what was drawn.
    DibTarget target(320, 50, kDark);
    EXPECT_TRUE(DrawCaption(target, pszText, bShowAccessKey));
    return target.Read();
}

Pixels TextPixels(LPCWSTR pszText)
{
    DibTarget target(320, 50, kDark);
    EXPECT_TRUE(Draw(target, pszText, RectF(10, 5, 300, 40), 4, 23));
    return target.Read();
}

}  // namespace

// Without keyboard cues a caption with an access key is drawn as the text
// without its mark always was; with them, the key's letter gets an underline
// below the text and the letters stay where they were. A caption without a
// mark draws the same either way.
TEST_F(SkinTextTest, ACaptionsKeyIsUnderlinedOnlyWithCuesAndATextWithoutMarkNeverChanges)
{
    // In a caption a doubled ampersand stands for one visible ampersand and a single one marks the
    // next letter, so in the last case the key is the R of Reset. The plain texts go through
    // DrawSkinTextF, where an ampersand has no such meaning.
    struct Case {
        LPCWSTR pszCaption;
        LPCWSTR pszWithoutMark;
    } const cases[] = {
        {L"Remind me &later", L"Remind me later"},
        {L"&Do not show this message again.", L"Do not show this message again."},
        {L"R&&D &Reset", L"R&D Reset"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.pszCaption));
        const Pixels before = TextPixels(c.pszWithoutMark);
        EXPECT_TRUE(CaptionPixels(c.pszCaption, false).argb == before.argb) << "hidden: as before the mark";

        const Pixels cued = CaptionPixels(c.pszCaption, true);
        // The ink of the text without cues gives the height of its line. If it ran from row 10 to
        // row 30, changes in rows above 20 would count as changed letters.
        const Ink ink = FindInk(before, kDark);
        ASSERT_GT(ink.nCount, 0);
        int nChanged = 0;
        int nChangedAbove = 0;
        for (int y = 0; y < cued.nHeight; ++y) {
            for (int x = 0; x < cued.nWidth; ++x) {
                if ((cued.At(x, y) & 0xFFFFFF) == (before.At(x, y) & 0xFFFFFF))
                    continue;
                ++nChanged;
                // The underline lies in the lower part of the text's line.
                nChangedAbove += y < (ink.nTop + ink.nBottom) / 2 ? 1 : 0;
            }
        }
        EXPECT_GT(nChanged, 2) << "the key is underlined";
        EXPECT_EQ(0, nChangedAbove) << "and the letters stay as they were";
    }
    // The ampersand in the second text is followed by a space, so it marks no key and has to stay
    // visible.
    for (LPCWSTR pszPlain : {L"Remind me later", L"Fish & Chips", L"OK"}) {
        SCOPED_TRACE(Narrow(pszPlain));
        const Pixels before = TextPixels(pszPlain);
        EXPECT_TRUE(CaptionPixels(pszPlain, false).argb == before.argb);
        EXPECT_TRUE(CaptionPixels(pszPlain, true).argb == before.argb);
    }
}
