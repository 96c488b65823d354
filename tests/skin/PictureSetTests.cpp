// Which of the drawn sets serves a display scale, what its pictures are
// called, and what the check box's strip becomes from each set.
#include <gtest/gtest.h>

#include "CheckBoxSkin.h"
#include "DisplayScale.h"
#include "PictureSets.h"

TEST(PictureSetRule, EachScaleTakesTheSmallestSetAtLeastAsLargeAndUpTo125TheDesignSet)
{
    const struct {
        float fScale;
        int nExpected;
    } cases[] = {
        {1.0f, 1}, {1.25f, 1}, {1.26f, 2}, {1.5f, 2}, {1.75f, 2}, {2.0f, 2},
        {2.01f, 3}, {2.5f, 3}, {3.0f, 3}, {3.5f, 3}, {kLargestDisplayScale, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "scale " << c.fScale);
        EXPECT_EQ(c.nExpected, PictureSetFactor(c.fScale));
    }
}

TEST(PictureSetRule, NoPictureIsEnlargedBeyondAQuarter)
{
    // The largest enlargement any scale asks of its set: 1.25 for the design
    // set, and at most that for the others up to the largest scale.
    for (int nDpi = 96; nDpi <= 480; ++nDpi) {
        const float fScale = DisplayScaleForDpi(nDpi);
        const float fEnlargement = fScale / static_cast<float>(PictureSetFactor(fScale));
        EXPECT_LE(fEnlargement, 1.25f) << nDpi << " dots per inch";
    }
}

TEST(PictureSetRule, TheLargerSetsPicturesAreNamedWithTheirFactor)
{
    EXPECT_EQ(L"CBX_NORMAL", PictureSetName(L"CBX_NORMAL", 1));
    EXPECT_EQ(L"CBX_NORMAL_2X", PictureSetName(L"CBX_NORMAL", 2));
    EXPECT_EQ(L"CHX_CHECK_3X", PictureSetName(L"CHX_CHECK", 3));
}

// From any set the strip becomes six whole cells of the design cell's size
// at the scale, and at a set's own scale it is used as drawn.
TEST(PictureSetRule, TheCheckBoxStripKeepsWholeCellsFromEverySet)
{
    const struct {
        float fScale;
        int nSetFactor;
        int nExpectedWidth;
    } cases[] = {
        {1.0f, 1, 78},   {1.25f, 1, 96},  {1.75f, 2, 138}, {2.0f, 2, 156},
        {2.5f, 3, 198},  {3.0f, 3, 234},  {3.75f, 3, 294},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "scale " << c.fScale);
        const int nStripWidth = 78 * c.nSetFactor;
        const float fFactor = CheckBoxStripScale(c.fScale, nStripWidth, c.nSetFactor);
        if (c.fScale == static_cast<float>(c.nSetFactor)) {
            EXPECT_EQ(1.0f, fFactor);
        }
        const int nWidth = ScaledSize(nStripWidth, fFactor);
        EXPECT_EQ(c.nExpectedWidth, nWidth);
        EXPECT_EQ(0, nWidth % 6);
        EXPECT_EQ(ScaledSize(13, c.fScale), nWidth / 6);
    }
}
