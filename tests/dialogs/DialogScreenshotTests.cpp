// Pictures of every page and result message at both display scales, taken
// from the windows as they show on screen and kept in the build tree
// (tests/dialogs/screenshots/) for people to look at; each is checked for
// its essentials: size, the background, text where the page has text and
// nothing where it has none, the buttons, combo box and check box in place.
#include <gtest/gtest.h>

#include "DialogLayoutSupport.h"
#include "PictureSets.h"
#include "ShippedLanguages.h"
#include "TestPaths.h"

namespace {

using DialogScreenshotTest = DialogTest;

// Background pixels that scaling or blending may leave this far apart.
const int kBackgroundTolerance = 24;

// Caption pixels: white, or silver on a disabled button.
int CountCaptionPixels(const Pixels& picture, const Area& area)
{
    int nCount = 0;
    for (int y = area.y; y < area.y + area.height && y < picture.nHeight; ++y) {
        for (int x = area.x; x < area.x + area.width && x < picture.nWidth; ++x) {
            const DWORD c = picture.At(x, y);
            nCount += Red(c) >= 180 && Green(c) >= 180 && Blue(c) >= 180 ? 1 : 0;
        }
    }
    return nCount;
}

std::string ScreenshotName(int nState, float fScale)
{
    return (IsPage(nState) ? "page" : "message") + std::to_string(nState) + "-" + ScaleSuffix(fScale);
}

void CheckPicture(int nState, float fScale, const Pixels& picture, HWND hDialog)
{
    const SIZE size = WindowSize(nState, fScale);
    ASSERT_EQ(size.cx, picture.nWidth);
    ASSERT_EQ(size.cy, picture.nHeight);
    const Pixels background = ReferenceBackground(nState, fScale);
    const PageContent content = ExpectedContent(nState, fScale);

    for (const NamedArea& text : content.texts) {
        SCOPED_TRACE(text.name);
        EXPECT_GE(CountWhite(picture, text.area), 30) << "no text drawn";
    }
    for (const NamedArea& empty : content.empty) {
        SCOPED_TRACE(empty.name);
        EXPECT_EQ(0, CountWhite(picture, empty.area)) << "something drawn where nothing belongs";
        // There the page shows its background picture.
        const int nPixels = empty.area.width * empty.area.height;
        EXPECT_LE(CountDiffering(picture, background, empty.area, kBackgroundTolerance), nPixels / 50);
        // At a set's own scale, its picture as drawn, pixel for pixel.
        if (fScale == static_cast<float>(PictureSetFactor(fScale))) {
            EXPECT_EQ(0, CountDiffering(picture, background, empty.area, 0)) << "not the set's own picture";
        }
    }
    for (const ButtonPlace& button : VisibleButtons(nState)) {
        SCOPED_TRACE(button.pszName);
        const Area at = ButtonArea(button, fScale);
        EXPECT_GE(CountDiffering(picture, background, at, kBackgroundTolerance), button.nMinDrawn)
            << "the button's picture is not there";
        // The close and minimise buttons have no caption.
        if (button.nMinDrawn > 100) {
            EXPECT_GE(CountCaptionPixels(picture, at), 10) << "no caption";
        }
    }
    if (nState == 2 || nState == 3) {
        const Area face = ChildArea(hDialog, FindComboFace(hDialog));
        EXPECT_GE(CountDiffering(picture, background, face, kBackgroundTolerance), face.width * face.height / 3)
            << "the combo box face is not there";
        // The item's text, left of the face's white arrow.
        EXPECT_GE(CountWhite(picture, {face.x, face.y, face.width * 3 / 4, face.height}), 10)
            << "the face shows no item";
    }
    if (nState == 1 || nState == 2) {
        const Area box = nState == 1 ? PxArea(12, 271, 18, 28, fScale) : PxArea(56, 242, 18, 28, fScale);
        EXPECT_GE(CountDiffering(picture, background, box, kBackgroundTolerance), 20) << "no check box";
    }
}

void ShootEveryPageAndMessage(float fScale)
{
    SetDialogScale(fScale);
    for (int nState = 1; nState <= 7; ++nState) {
        SCOPED_TRACE(ScreenshotName(nState, fScale));
        ParkedPointer parked;
        OpenedDialog dialog(nState);
        ASSERT_NE(HWND(nullptr), dialog.Hwnd());
        const Pixels picture = CaptureSettled(dialog.Hwnd());
        EXPECT_TRUE(SaveScreenshot(picture, ScreenshotName(nState, fScale)));
        CheckPicture(nState, fScale, picture, dialog.Hwnd());
    }
}

}  // namespace

TEST_F(DialogScreenshotTest, EveryPageAndMessageAtScale100)
{
    ShootEveryPageAndMessage(1.0f);
}

TEST_F(DialogScreenshotTest, EveryPageAndMessageAtScale125)
{
    ShootEveryPageAndMessage(1.25f);
}

TEST_F(DialogScreenshotTest, EveryPageAndMessageAtScale200)
{
    ShootEveryPageAndMessage(2.0f);
}

TEST_F(DialogScreenshotTest, EveryPageAndMessageAtScale300)
{
    ShootEveryPageAndMessage(3.0f);
}

// Every page and result message in every shipped language, as its users see
// them: language-<section>-page<N>-100.png and -message<N>-100.png, for
// looking at (the language tests measure that every text fits and has its
// glyphs).
TEST_F(DialogScreenshotTest, EveryLanguageOnEveryPageAndMessage)
{
    UseScale(1.0f);
    const std::vector<ShippedLanguage> languages = ReadShippedLanguages();
    ASSERT_GE(languages.size(), 15u);
    ScopedTempDirectory directory;
    for (const ShippedLanguage& language : languages) {
        ASSERT_EQ(language.section, UseShippedLanguage(directory.Path(), language.id)) << Narrow(language.id);
        for (int nState = 1; nState <= 7; ++nState) {
            const std::string name = "language-" + LowerName(language.section) + "-"
                                     + ScreenshotName(nState, 1.0f);
            SCOPED_TRACE(name);
            ParkedPointer parked;
            OpenedDialog dialog(nState);
            ASSERT_NE(HWND(nullptr), dialog.Hwnd());
            const Pixels picture = CaptureSettled(dialog.Hwnd());
            EXPECT_TRUE(SaveScreenshot(picture, name));
            // Where the texts stand depends on the language; the pages' own
            // size and controls do not.
            const SIZE size = WindowSize(nState, 1.0f);
            EXPECT_EQ(size.cx, picture.nWidth);
            EXPECT_EQ(size.cy, picture.nHeight);
        }
    }
}
