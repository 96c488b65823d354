// The skinned check box with the manager's own CHX_CHECK strip (from this
// executable's resources), real GDI and GDI+, and a real owner window whose
// timer drives the fades. Every expectation is read back from the owner's
// back buffer and window surface.
#include <gtest/gtest.h>

#include <vector>

#include "CheckBoxSkin.h"
#include "CheckBoxTestSupport.h"
#include "DisplayScale.h"
#include "ImageResources.h"
#include "ImageScaling.h"
#include "ResourceCounters.h"
#include "SkinConstants.h"

namespace {

using Area = CCheckBoxSkin::Area;

// The strip's factor at display scale 1.25: 6 cells of 16 pixels out of 78.
const float kEvenStripScale = 96.0f / 78.0f;

class CheckBoxSkinTest : public GdiplusTest {
protected:
    void SetUp() override
    {
        GdiplusTest::SetUp();
        ASSERT_NE(HWND(NULL), m_owner.Hwnd());
    }

    void SetScale(float fScale)
    {
        g_fDisplayScale = fScale;
        g_fTextScale = fScale;
    }

    CheckBoxOwner m_owner;
};

// Suite names begin with "checkbox", by which these tests are picked out.
using CheckBoxLayoutTest = CheckBoxSkinTest;
using CheckBoxLooksTest = CheckBoxSkinTest;
using CheckBoxFadeTest = CheckBoxSkinTest;
using CheckBoxResourcesTest = CheckBoxSkinTest;

// The CHX_CHECK strip with premultiplied colours, as the check box must cut
// its cells: the decoded picture itself at factor 1.0, else the picture
// resampled by the factor.
Pixels ExpectedStrip(float fStripScale)
{
    Pixels strip;
    if (fStripScale == 1.0f) {
        EXPECT_TRUE(ReadPictureFile(L"CHX_CHECK", &strip));
        for (DWORD& c : strip.argb)
            c = Premultiply(c);
        return strip;
    }
    CGdiplusBitmap picture;
    CGdiObjectHandle<HBITMAP> scaled;
    EXPECT_TRUE(LoadImageBitmap(L"CHX_CHECK", NULL, picture.receive()));
    if (picture && CreateScaledHBitmap(picture.get(), fStripScale, scaled.receive())) {
        EXPECT_TRUE(ReadDibSection(scaled.get(), &strip));
    }
    return strip;
}

// Box image nCell as it must look at (nBoxX, nBoxY) of page nVariant.
Pixels ExpectedBox(const Pixels& strip, int nCell, int nCellWidth, int nCellHeight, int nBoxX, int nBoxY,
                   int nVariant = 0)
{
    Pixels box;
    box.nWidth = nCellWidth;
    box.nHeight = nCellHeight;
    for (int y = 0; y < nCellHeight; ++y) {
        for (int x = 0; x < nCellWidth; ++x)
            box.argb.push_back(
                ComposeOver(strip.At(nCell * nCellWidth + x, y), PagePixel(nBoxX + x, nBoxY + y, nVariant)));
    }
    return box;
}

bool Inside(const Area& area, int x, int y)
{
    return x >= area.x && x < area.x + area.width && y >= area.y && y < area.y + area.height;
}

// Pixels outside the area that are not the window surface's own fill.
int CountTouchedOutside(const Pixels& window, const Area& area)
{
    int nCount = 0;
    for (int y = 0; y < window.nHeight; ++y) {
        for (int x = 0; x < window.nWidth; ++x)
            nCount += !Inside(area, x, y) && window.At(x, y) != kWindowFill;
    }
    return nCount;
}

bool WindowUntouched(const DibTarget& screen)
{
    const Pixels window = screen.Read();
    for (DWORD c : window.argb) {
        if (c != kWindowFill)
            return false;
    }
    return true;
}

}  // namespace

TEST(CheckBoxStripTest, FactorKeepsTheScaledStripAWholeMultipleOfSixCells)
{
    struct Case {
        float fDisplayScale;
        int nCellWidth;  // trunc(s x 13 + 0.5)
    };
    const Case cases[] = {{1.25f, 16}, {1.1f, 14}, {1.5f, 20}, {2.0f, 26}, {0.75f, 10}};
    EXPECT_EQ(1.0f, CheckBoxStripScale(1.0f, 78));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fDisplayScale);
        const float fFactor = CheckBoxStripScale(c.fDisplayScale, 78);
        EXPECT_EQ(static_cast<float>(6 * c.nCellWidth) / 78.0f, fFactor);
        EXPECT_EQ(6 * c.nCellWidth, ScaledSize(78, fFactor));
    }
    EXPECT_EQ(kEvenStripScale, CheckBoxStripScale(1.25f, 78));
    EXPECT_EQ(15, ScaledSize(12, kEvenStripScale));
}

// The rectangle the owner lays out is turned into box, label and whole areas
// by truncation; the box is drawn exactly there, centred vertically, and the
// label only inside its area.
TEST_F(CheckBoxLayoutTest, AreasTruncateTheOwnersLayoutAndTheLooksLandInThem)
{
    struct Case {
        float fScale;
        float fX, fY, fWidth, fHeight;
        int nGap;
        int nCellWidth, nCellHeight;
        int nBoxX, nBoxY;
        Area label;
        Area whole;
    };
    const Case cases[] = {
        // H 28 at scale 1: the 12-pixel box sits 8 pixels below Y.
        {1.0f, 20.0f, 30.0f, 150.0f, 28.0f, 20, 13, 12, 20, 38, {40, 30, 130, 28}, {20, 30, 150, 28}},
        // H 35 at 1.25: the 15-pixel box sits 10 pixels below Y.
        {1.25f, 25.0f, 38.0f, 188.0f, 35.0f, 25, 16, 15, 25, 48, {50, 38, 163, 35}, {25, 38, 188, 35}},
        // Fractions are cut off, never rounded: 30.6 + (29.9 - 12) / 2 = 39.55.
        {1.0f, 20.7f, 30.6f, 150.9f, 29.9f, 20, 13, 12, 20, 39, {40, 30, 130, 29}, {20, 30, 150, 29}},
        // 5.5 + (35.7 - 15) / 2 = 15.85.
        {1.25f, 10.9f, 5.5f, 200.6f, 35.7f, 25, 16, 15, 10, 15, {35, 5, 175, 35}, {10, 5, 200, 35}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "scale " << c.fScale << " at " << c.fX << ", " << c.fY);
        SetScale(c.fScale);
        CheckBoxOwner owner;
        CCheckBoxSkin skin;
        ASSERT_TRUE(owner.CreateSkin(&skin, c.fX, c.fY, c.fWidth, c.fHeight, c.nGap));
        EXPECT_EQ(c.nCellWidth, skin.CellWidth());
        EXPECT_EQ(c.nCellHeight, skin.CellHeight());
        EXPECT_EQ(c.nBoxX, skin.BoxX());
        EXPECT_EQ(c.nBoxY, skin.BoxY());
        EXPECT_EQ(c.label.x, skin.LabelRect().x);
        EXPECT_EQ(c.label.y, skin.LabelRect().y);
        EXPECT_EQ(c.label.width, skin.LabelRect().width);
        EXPECT_EQ(c.label.height, skin.LabelRect().height);
        EXPECT_EQ(c.whole.x, skin.WholeRect().x);
        EXPECT_EQ(c.whole.y, skin.WholeRect().y);
        EXPECT_EQ(c.whole.width, skin.WholeRect().width);
        EXPECT_EQ(c.whole.height, skin.WholeRect().height);

        const Pixels page = owner.back.Read();
        const Pixels label = owner.ReferenceLabel(c.label, kStyleReminderCheckLabel);
        ASSERT_GT(CountDifferentPixels(label, Crop(page, c.label)), 20) << "no text drawn";
        const Pixels strip = ExpectedStrip(c.fScale == 1.0f ? 1.0f : kEvenStripScale);
        const Area box = {c.nBoxX, c.nBoxY, c.nCellWidth, c.nCellHeight};

        skin.ChangeState(5, false);
        const Pixels shown = owner.back.Read();
        EXPECT_LE(MaxColourDistance(ExpectedBox(strip, 5, c.nCellWidth, c.nCellHeight, c.nBoxX, c.nBoxY),
                                    Crop(shown, box)), 2);
        EXPECT_LE(MaxColourDistance(label, Crop(shown, c.label)), 2);
        // Everything else of the page, the ring around the box included, stays.
        int nChangedOutside = 0;
        for (int y = 0; y < kPageHeight; ++y) {
            for (int x = 0; x < kPageWidth; ++x)
                nChangedOutside += !Inside(box, x, y) && !Inside(c.label, x, y) && shown.At(x, y) != page.At(x, y);
        }
        EXPECT_EQ(0, nChangedOutside);
        EXPECT_TRUE(WindowUntouched(owner.screen)) << "a look without animation reached the window";
    }
}

// Each of the six box images is its cell of the strip over the page pixels
// under the box, at both display scales (at 1.25 cut from the strip scaled to
// 96 x 15, so that every cell is 16 pixels wide).
TEST_F(CheckBoxLooksTest, EachBoxImageIsItsStripCellOverThePageBelow)
{
    struct Case {
        float fScale;
        float fHeight;
        float fStripScale;
    };
    const Case cases[] = {{1.0f, 28.0f, 1.0f}, {1.25f, 35.0f, kEvenStripScale}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fScale);
        SetScale(c.fScale);
        CCheckBoxSkin skin;
        ASSERT_TRUE(m_owner.CreateSkin(&skin, 20.0f, 30.0f, 150.0f, c.fHeight, 25));
        const Pixels strip = ExpectedStrip(c.fStripScale);
        ASSERT_EQ(6 * skin.CellWidth(), strip.nWidth);
        ASSERT_EQ(skin.CellHeight(), strip.nHeight);
        const Area box = {skin.BoxX(), skin.BoxY(), skin.CellWidth(), skin.CellHeight()};

        std::vector<Pixels> expected;
        for (int i = 0; i < CCheckBoxSkin::kBoxLooks; ++i)
            expected.push_back(ExpectedBox(strip, i, box.width, box.height, box.x, box.y));
        for (int i = 0; i < CCheckBoxSkin::kBoxLooks; ++i) {
            for (int j = 0; j < i; ++j)
                ASSERT_GT(MaxColourDistance(expected[i], expected[j]), 10) << "cells " << i << " and " << j;
        }
        for (int i = 0; i < CCheckBoxSkin::kBoxLooks; ++i) {
            skin.ChangeState(i, false);
            EXPECT_LE(MaxColourDistance(expected[i], Crop(m_owner.back.Read(), box)), 2) << "box image " << i;
        }
        m_owner.PaintPage();
    }
}

// The pressed cells are opaque: their images are the same over any page. The
// normal and hovered cells are clear inside, where their images show the page
// pixel for pixel.
TEST_F(CheckBoxLooksTest, PressedImagesAreOpaqueAndTheOthersShowThePageInside)
{
    SetScale(1.0f);
    Pixels picture;
    ASSERT_TRUE(ReadPictureFile(L"CHX_CHECK", &picture));
    CheckBoxOwner other;
    other.PaintPage(1);
    CCheckBoxSkin skin;
    CCheckBoxSkin skinOnOther;
    ASSERT_TRUE(m_owner.CreateSkin(&skin, 20.0f, 30.0f, 150.0f, 28.0f, 20));
    ASSERT_TRUE(other.CreateSkin(&skinOnOther, 20.0f, 30.0f, 150.0f, 28.0f, 20));
    const Area box = {20, 38, 13, 12};

    for (int i = 0; i < CCheckBoxSkin::kBoxLooks; ++i) {
        SCOPED_TRACE(testing::Message() << "state " << i);
        skin.ChangeState(i, false);
        skinOnOther.ChangeState(i, false);
        const Pixels image = Crop(m_owner.back.Read(), box);
        const Pixels imageOnOther = Crop(other.back.Read(), box);
        int nClear = 0;
        int nShowingPage = 0;
        for (int y = 0; y < box.height; ++y) {
            for (int x = 0; x < box.width; ++x) {
                if (Alpha(picture.At(i * box.width + x, y)) != 0)
                    continue;
                ++nClear;
                nShowingPage += image.At(x, y) == PagePixel(box.x + x, box.y + y, 0)
                                && imageOnOther.At(x, y) == PagePixel(box.x + x, box.y + y, 1);
            }
        }
        if (i >= 4) {
            EXPECT_EQ(0, nClear);
            EXPECT_EQ(0, MaxColourDistance(image, imageOnOther));
        } else {
            EXPECT_GE(nClear, 9);
            EXPECT_EQ(nClear, nShowingPage);
            EXPECT_GT(MaxColourDistance(image, imageOnOther), 50);
        }
    }
}

// The owner's state index picks box image i and label image i / 2. The three
// label looks are told apart by their style codes: white, silver and none.
TEST_F(CheckBoxLooksTest, StateIndexPicksTheBoxImageAndHalfOfItForTheLabel)
{
    SetScale(1.0f);
    CCheckBoxSkin skin;
    const int styles[CCheckBoxSkin::kLabelLooks] = {kStyleReminderCheckLabel, kStyleButtonCaptionDisabled, 0};
    ASSERT_TRUE(m_owner.CreateSkin(&skin, 20.0f, 30.0f, 150.0f, 28.0f, 20, styles[0], styles[1], styles[2]));
    const Area box = {skin.BoxX(), skin.BoxY(), skin.CellWidth(), skin.CellHeight()};
    const Area labelArea = skin.LabelRect();

    std::vector<Pixels> labels;
    for (int nStyle : styles)
        labels.push_back(m_owner.ReferenceLabel(labelArea, nStyle));
    ASSERT_GT(MaxColourDistance(labels[0], labels[1]), 40);
    ASSERT_GT(MaxColourDistance(labels[1], labels[2]), 40);
    const Pixels strip = ExpectedStrip(1.0f);

    struct Case {
        bool bChecked, bHovered, bPressed;
        int nState;
    };
    const Case cases[] = {
        {false, false, false, 0}, {true, false, false, 1}, {false, true, false, 2}, {true, true, false, 3},
        {false, false, true, 4},  {true, false, true, 5},  {false, true, true, 4},  {true, true, true, 5},
        {false, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "checked " << c.bChecked << " hovered " << c.bHovered << " pressed "
                                        << c.bPressed);
        const int nState = CheckBoxStateIndex(c.bChecked, c.bHovered, c.bPressed);
        EXPECT_EQ(c.nState, nState);
        EXPECT_EQ(c.nState / 2, CheckBoxLabelIndex(nState));
        skin.ChangeState(nState, false);
        const Pixels shown = m_owner.back.Read();
        EXPECT_LE(MaxColourDistance(ExpectedBox(strip, c.nState, box.width, box.height, box.x, box.y),
                                    Crop(shown, box)), 2);
        EXPECT_LE(MaxColourDistance(labels[c.nState / 2], Crop(shown, labelArea)), 2);
        EXPECT_FALSE(skin.IsFading());
    }
    EXPECT_TRUE(WindowUntouched(m_owner.screen));

    // Indexes outside 0 to 5 show nothing.
    const Pixels before = m_owner.back.Read();
    skin.ChangeState(6, false);
    skin.ChangeState(-1, true);
    EXPECT_EQ(0, CountDifferentPixels(before, m_owner.back.Read()));
    EXPECT_FALSE(skin.IsFading());
}

// Frame 1 at ChangeState, frames 2 to 5 on the ticks of timer 65: the target
// at 51, 102, 153 and 204 over the snapshot, then exactly. Only the check
// box's own rectangle reaches the window, and the timer stops after frame 5.
TEST_F(CheckBoxFadeTest, FiveFramesBlendTheSnapshotTowardsTheTargetAndStop)
{
    SetScale(1.0f);
    CCheckBoxSkin skin;
    ASSERT_TRUE(m_owner.CreateSkin(&skin, 20.0f, 30.0f, 150.0f, 28.0f, 20, kStyleReminderCheckLabel,
                                   kStyleButtonCaptionDisabled, 0));
    const Area whole = skin.WholeRect();
    skin.ChangeState(3, false);
    const Pixels to = Crop(m_owner.back.Read(), whole);
    skin.ChangeState(0, false);
    const Pixels from = Crop(m_owner.back.Read(), whole);
    ASSERT_GT(MaxColourDistance(from, to), 40) << "box and label looks must differ";

    const double fStart = NowMs();
    m_owner.StartFade(3);
    EXPECT_TRUE(skin.IsFading());
    ASSERT_TRUE(m_owner.PumpUntilFrames(5));
    EXPECT_FALSE(skin.IsFading());
    PumpMessagesFor(200);
    EXPECT_EQ(5u, m_owner.frames.size());
    EXPECT_EQ(4, m_owner.nTicks) << "timer 65 must stop after the fifth frame";

    for (size_t k = 0; k < m_owner.frames.size(); ++k) {
        SCOPED_TRACE(testing::Message() << "frame " << k + 1);
        const Pixels& frame = m_owner.frames[k];
        const Pixels expected = k < 4 ? BlendPictures(from, to, FadeAlpha(static_cast<int>(k) + 1)) : to;
        EXPECT_LE(MaxColourDistance(expected, Crop(frame, whole)), k < 4 ? 2 : 0);
        EXPECT_EQ(0, CountTouchedOutside(frame, whole));
    }
    EXPECT_EQ(0, MaxColourDistance(to, Crop(m_owner.back.Read(), whole)));
    // The first frame comes at once, the others with the timer's ticks.
    const std::vector<double> ticks(m_owner.frameTimes.begin() + 1, m_owner.frameTimes.end());
    EXPECT_TRUE(TickedEvery(40, fStart, ticks));
}

// A change in the middle of a fade fades on from the pixels showing at that
// moment (no jump back to the old look), with the timer restarted: four more
// ticks, then none.
TEST_F(CheckBoxFadeTest, ARestartFadesFromWhatIsShowingAtThatMoment)
{
    SetScale(1.0f);
    CCheckBoxSkin skin;
    ASSERT_TRUE(m_owner.CreateSkin(&skin, 20.0f, 30.0f, 150.0f, 28.0f, 20, kStyleReminderCheckLabel,
                                   kStyleButtonCaptionDisabled, 0));
    const Area whole = skin.WholeRect();
    skin.ChangeState(1, false);
    const Pixels look1 = Crop(m_owner.back.Read(), whole);
    skin.ChangeState(0, false);
    const Pixels look0 = Crop(m_owner.back.Read(), whole);

    m_owner.StartFade(5);
    ASSERT_TRUE(m_owner.PumpUntilFrames(2));
    const Pixels showing = Crop(m_owner.back.Read(), whole);
    ASSERT_EQ(0, MaxColourDistance(showing, Crop(m_owner.frames[1], whole)));
    ASSERT_GT(MaxColourDistance(showing, look0), 20) << "the first fade must have moved";
    const int nTicksBefore = m_owner.nTicks;

    m_owner.StartFade(1);
    ASSERT_TRUE(m_owner.PumpUntilFrames(7));
    EXPECT_FALSE(skin.IsFading());
    PumpMessagesFor(200);
    EXPECT_EQ(7u, m_owner.frames.size());
    EXPECT_EQ(4, m_owner.nTicks - nTicksBefore);

    for (size_t k = 2; k < m_owner.frames.size(); ++k) {
        SCOPED_TRACE(testing::Message() << "frame " << k - 1 << " of the second fade");
        const int nStep = static_cast<int>(k) - 1;
        const Pixels expected = nStep < 5 ? BlendPictures(showing, look1, FadeAlpha(nStep)) : look1;
        EXPECT_LE(MaxColourDistance(expected, Crop(m_owner.frames[k], whole)), 2);
        EXPECT_EQ(0, CountTouchedOutside(m_owner.frames[k], whole));
    }
}

// Fading to the look already shown still takes five frames, none of which
// changes a pixel.
TEST_F(CheckBoxFadeTest, FadingToTheShownLookRunsFiveUnchangedFrames)
{
    SetScale(1.0f);
    CCheckBoxSkin skin;
    ASSERT_TRUE(m_owner.CreateSkin(&skin, 20.0f, 30.0f, 150.0f, 28.0f, 20));
    const Area whole = skin.WholeRect();
    skin.ChangeState(2, false);
    const Pixels shown = Crop(m_owner.back.Read(), whole);

    m_owner.StartFade(2);
    ASSERT_TRUE(m_owner.PumpUntilFrames(5));
    PumpMessagesFor(200);
    EXPECT_EQ(5u, m_owner.frames.size());
    EXPECT_EQ(4, m_owner.nTicks);
    for (size_t k = 0; k < m_owner.frames.size(); ++k) {
        EXPECT_LE(MaxColourDistance(shown, Crop(m_owner.frames[k], whole)), 1) << "frame " << k + 1;
        EXPECT_EQ(0, CountTouchedOutside(m_owner.frames[k], whole));
    }
}

// A second Create starts over: the running fade stops and the looks are
// those of the new place.
TEST_F(CheckBoxLayoutTest, ASecondCreateStopsTheFadeAndComposesAnew)
{
    SetScale(1.0f);
    CCheckBoxSkin skin;
    ASSERT_TRUE(m_owner.CreateSkin(&skin, 20.0f, 30.0f, 150.0f, 28.0f, 20));
    m_owner.StartFade(3);
    ASSERT_TRUE(skin.IsFading());

    m_owner.PaintPage();
    ASSERT_TRUE(m_owner.CreateSkin(&skin, 30.0f, 50.0f, 150.0f, 28.0f, 20));
    EXPECT_FALSE(skin.IsFading());
    PumpMessagesFor(150);
    EXPECT_EQ(0, m_owner.nTicks);

    skin.ChangeState(4, false);
    const Area box = {30, 58, 13, 12};
    EXPECT_EQ(box.x, skin.BoxX());
    EXPECT_EQ(box.y, skin.BoxY());
    EXPECT_LE(MaxColourDistance(ExpectedBox(ExpectedStrip(1.0f), 4, 13, 12, box.x, box.y),
                                Crop(m_owner.back.Read(), box)), 2);
}

// Creating, fading and destroying 100 check boxes, each created twice and
// destroyed in the middle of a fade, leaves no GDI object behind and no
// timer running.
TEST_F(CheckBoxResourcesTest, HundredCheckBoxesLeaveNoGdiObjectsAndNoTimerBehind)
{
    SetScale(1.25f);
    auto lifeOfOne = [this](bool bCount, int* pnWhileAlive) {
        CCheckBoxSkin skin;
        m_owner.CreateSkin(&skin, 20.0f, 30.0f, 150.0f, 35.0f, 25);
        m_owner.CreateSkin(&skin, 22.0f, 31.0f, 150.0f, 35.0f, 25);
        skin.ChangeState(3, true);
        for (int i = 0; i < 4; ++i)
            skin.OnFadeTimer();
        skin.ChangeState(1, true);
        if (bCount)
            *pnWhileAlive = CountGdiObjects();
        m_owner.Detach();
    };
    int nWhileAlive = 0;
    lifeOfOne(false, &nWhileAlive);  // first use: GDI+ and the font caches settle
    const int nStart = CountGdiObjects();
    ASSERT_GT(nStart, 0);
    lifeOfOne(true, &nWhileAlive);
    // Six box images, three label images and two snapshots, each a context
    // and a bitmap: the count must see them.
    EXPECT_GE(nWhileAlive - nStart, 22);
    for (int n = 0; n < 100; ++n)
        lifeOfOne(false, &nWhileAlive);
    EXPECT_EQ(nStart, CountGdiObjects());

    PumpMessagesFor(150);
    EXPECT_EQ(0, m_owner.nTicks) << "a destroyed check box left its fade timer running";
}

