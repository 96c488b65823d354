// The check box in an executable that carries no IMAGE resources, so that the
// CHX_CHECK strip is missing exactly as in a program built without it. The
// check box then has no box, but its label is composed, shown and faded.
#include <gtest/gtest.h>

#include "CheckBoxSkin.h"
#include "CheckBoxTestSupport.h"
#include "DisplayScale.h"
#include "ImageResources.h"

namespace {

using CheckBoxWithoutStripTest = GdiplusTest;

}  // namespace

TEST_F(CheckBoxWithoutStripTest, CreateSucceedsWithoutABoxAndTheLabelIsShownAndFaded)
{
    Gdiplus::Bitmap* pStrip = nullptr;
    ASSERT_FALSE(LoadImageBitmap(L"CHX_CHECK", NULL, &pStrip)) << "this executable must not carry the strip";

    for (float fScale : {1.0f, 1.25f}) {
        SCOPED_TRACE(fScale);
        g_fDisplayScale = fScale;
        g_fTextScale = fScale;
        CheckBoxOwner owner;
        ASSERT_NE(HWND(NULL), owner.Hwnd());
        CCheckBoxSkin skin;
        ASSERT_TRUE(owner.CreateSkin(&skin, 20.5f, 30.5f, 150.5f, 28.5f, 20));
        EXPECT_EQ(0, skin.CellWidth());
        EXPECT_EQ(0, skin.CellHeight());
        // Without a cell height the box position is the rectangle's middle.
        EXPECT_EQ(20, skin.BoxX());
        EXPECT_EQ(44, skin.BoxY());
        const CCheckBoxSkin::Area label = skin.LabelRect();
        EXPECT_EQ(40, label.x);
        EXPECT_EQ(30, label.y);
        EXPECT_EQ(130, label.width);
        EXPECT_EQ(28, label.height);

        const Pixels page = owner.back.Read();
        const Pixels expectedLabel = owner.ReferenceLabel(label, kStyleReminderCheckLabel);
        ASSERT_GT(CountDifferentPixels(expectedLabel, Crop(page, label)), 20);

        // Every look shows the label and leaves the rest of the page alone.
        for (int nState = 0; nState < CCheckBoxSkin::kBoxLooks; ++nState) {
            skin.ChangeState(nState, false);
            const Pixels shown = owner.back.Read();
            EXPECT_LE(MaxColourDistance(expectedLabel, Crop(shown, label)), 2) << "state " << nState;
            int nChangedOutside = 0;
            for (int y = 0; y < kPageHeight; ++y) {
                for (int x = 0; x < kPageWidth; ++x) {
                    const bool bInLabel = x >= label.x && x < label.x + label.width && y >= label.y
                                          && y < label.y + label.height;
                    nChangedOutside += !bInLabel && shown.At(x, y) != page.At(x, y);
                }
            }
            EXPECT_EQ(0, nChangedOutside) << "state " << nState;
        }

        // A fade still runs its five frames and stops; the window gets the
        // check box's rectangle with the label in it.
        owner.StartFade(1);
        ASSERT_TRUE(owner.PumpUntilFrames(5));
        EXPECT_FALSE(skin.IsFading());
        PumpMessagesFor(150);
        EXPECT_EQ(5u, owner.frames.size());
        EXPECT_EQ(4, owner.nTicks);
        EXPECT_LE(MaxColourDistance(expectedLabel, Crop(owner.frames.back(), label)), 2);
        EXPECT_EQ(0, MaxColourDistance(Crop(page, {20, 30, 20, 28}), Crop(owner.frames.back(), {20, 30, 20, 28})));
    }
}
