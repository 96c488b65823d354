/*
 * Draws the settings page's texts over its background at two scales and finds by pixel comparison
 * where they landed. CreateImageDCPair delivers the same picture twice; the texts go onto the back
 * buffer, and the image surface stays as the reference. Each differing pixel is credited to the
 * rectangle that holds it or counted as stray. If the environment names a directory, the drawn
 * page is also saved there as a PNG.
 */
#include "SkinTestSupport.h"

#include "DisplayScale.h"
#include "ImageResources.h"
#include "OffscreenSurface.h"
#include "SettingsPageSample.h"
#include "TestPaths.h"

#include <cstdio>

namespace {

// Converts design pixels with the current display scale, so g_fDisplayScale has to be set before
// the rectangles are worked out.
int Px(int n)
{
    return ScaledSize(n, g_fDisplayScale);
}

// Where the samples go for looking at: VENTALO_SKIN_SAMPLE_DIR, a Unix or
// Windows directory; none when it is not set.
std::wstring SampleDirectory()
{
    char szDir[MAX_PATH] = {};
    const DWORD dwLength = GetEnvironmentVariableA("VENTALO_SKIN_SAMPLE_DIR", szDir, MAX_PATH);
    // The call returns 0 for an unset or empty variable, and the size it needs when the buffer is
    // too small, so a value of MAX_PATH or more means szDir holds no usable path.
    if (dwLength == 0 || dwLength >= MAX_PATH)
        return L"";
    if (szDir[0] == '/')
        return WinePathFromUnix(szDir);
    return std::wstring(szDir, szDir + dwLength);
}

}  // namespace

class SettingsPageSampleTest : public GdiplusTest {};

TEST_F(SettingsPageSampleTest, TheTextsLandInTheirRectanglesOfTheBackBufferAtBothScales)
{
    // The scale 1.0 case has to come first: its status width is the divisor in the next pass. At
    // 1.25 the height is 437.5, which rounds up to 438.
    const struct {
        float fScale;
        int nWidth;
        int nHeight;
        const wchar_t* pszFile;
    } cases[] = {{1.0f, 700, 350, L"settings-page-1.00.png"}, {1.25f, 875, 438, L"settings-page-1.25.png"}};
    float fStatusWidthAtOne = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fScale);
        g_fDisplayScale = c.fScale;
        // The display scale sizes the picture and the rectangles, the text scale sizes the font,
        // so both are set alike.
        g_fTextScale = c.fScale;
        Gdiplus::Bitmap* pBackground = nullptr;
        ASSERT_TRUE(LoadBitmapResource(&pBackground, L"BKGND_LARGE", L"IMAGE", GetModuleHandleW(NULL)));
        int nWidth = 0;
        int nHeight = 0;
        HDC hImageDC = NULL;
        HDC hBackDC = NULL;
        ASSERT_TRUE(CreateImageDCPair(pBackground, &nWidth, &nHeight, &hImageDC, &hBackDC));
        delete pBackground;
        EXPECT_EQ(c.nWidth, nWidth);
        EXPECT_EQ(c.nHeight, nHeight);

        const SettingsPageTexts texts = DrawSettingsPageTexts(hBackDC, 1234);
        EXPECT_EQ(5, texts.nDrawn);
        EXPECT_GT(texts.fLabelWidth, 100.0f * c.fScale);
        if (c.fScale == 1.0f)
            fStatusWidthAtOne = texts.fStatusWidth;
        else
            EXPECT_NEAR(1.25, texts.fStatusWidth / fStatusWidthAtOne, 0.08);

        // Every text shows in its own rectangle, and nothing outside them changed.
        const Pixels image = ReadSurface(hImageDC, nWidth, nHeight);
        const Pixels back = ReadSurface(hBackDC, nWidth, nHeight);
        // Position and size are scaled separately and then added. At 1.25 the first bottom edge is
        // 98 + 113 = 211, while scaling 78 + 90 = 168 in one step would give 210.
        const RECT rects[] = {
            {Px(53), Px(78), Px(53) + Px(600), Px(78) + Px(90)},
            {Px(53), Px(186), Px(53) + Px(580), Px(186) + Px(28)},
            {Px(53), Px(214), Px(53) + Px(600), Px(214) + Px(28)},
            {Px(56) + Px(18), Px(242), Px(56) + Px(580), Px(242) + Px(28)},
        };
        int nInk[4] = {};
        int nStray = 0;
        for (int y = 0; y < nHeight; ++y) {
            for (int x = 0; x < nWidth; ++x) {
                if ((image.At(x, y) & 0xFFFFFF) == (back.At(x, y) & 0xFFFFFF))
                    continue;
                bool bInside = false;
                for (int i = 0; i < 4; ++i) {
                    // Right and bottom are exclusive, so rectangles that meet, such as 186 + 28 =
                    // 214, share no pixel.
                    if (x >= rects[i].left && x < rects[i].right && y >= rects[i].top && y < rects[i].bottom) {
                        ++nInk[i];
                        bInside = true;
                    }
                }
                if (!bInside)
                    ++nStray;
            }
        }
        for (int i = 0; i < 4; ++i)
            EXPECT_GT(nInk[i], 100) << "text " << i;
        EXPECT_EQ(0, nStray);

        const std::wstring directory = SampleDirectory();
        if (!directory.empty()) {
            const std::wstring path = directory + L"\\" + c.pszFile;
            EXPECT_TRUE(SavePng(back, path));
            std::printf("saved %s\n", Narrow(path.c_str()).c_str());
        }
        // These are plain handles that free nothing by themselves, so each pass has to give both
        // surfaces back.
        DeleteOffscreenSurface(hImageDC);
        DeleteOffscreenSurface(hBackDC);
    }
}
