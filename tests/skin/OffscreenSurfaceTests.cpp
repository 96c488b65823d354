/*
 * Checks that CreateImageDCPair turns one GDI+ bitmap into two surfaces of the same scaled size,
 * one a 32-bit DIB section and one in the screen's format. Tests that expect a certain size set
 * g_fDisplayScale before making the pair, and the fixture restores it. The other tests fix the
 * contract around the call: sizes may be left out, a failed call changes nothing it was given, and
 * a repeated call frees what it replaces. Ownership is checked through plain handles noted while
 * the surfaces live and queried once they are gone.
 */
#include "SkinTestSupport.h"

#include "DisplayScale.h"
#include "ImageResources.h"
#include "OffscreenSurface.h"
#include "ResourceCounters.h"


using namespace Gdiplus;

namespace {

// Returns the bitmap selected into the context. The surface goes on owning it, so the caller must
// not delete it, and the handle is dead once the surface goes.
HBITMAP SurfaceBitmap(HDC hDC)
{
    return static_cast<HBITMAP>(GetCurrentObject(hDC, OBJ_BITMAP));
}

}  // namespace

class OffscreenSurfaceTest : public GdiplusTest {};

TEST_F(OffscreenSurfaceTest, ThePairHoldsTheScaledPictureTwice)
{
    // Both scales are exact in binary, so the comparisons of fScale with 1.0f below are reliable.
    for (float fScale : {1.0f, 1.25f}) {
        g_fDisplayScale = fScale;
        for (const PictureCase& picture : ManagerPictures()) {
            SCOPED_TRACE(testing::Message() << Narrow(picture.pszName) << " at " << fScale);
            CGdiplusBitmap source;
            ASSERT_TRUE(LoadBitmapResource(source.receive(), picture.pszName, L"IMAGE", GetModuleHandleW(NULL)));
            int nWidth = 0;
            int nHeight = 0;
            // Declared outside the inner block so that the handle values outlast the surfaces.
            HDC hImageDC = NULL;
            HBITMAP hImage = NULL;
            HBITMAP hBack = NULL;
            {
                CSurfaceDC image;
                CSurfaceDC back;
                ASSERT_TRUE(CreateImageDCPair(source.get(), &nWidth, &nHeight, &image, &back));
                EXPECT_EQ(fScale == 1.0f ? picture.nWidth : picture.nScaledWidth, nWidth);
                EXPECT_EQ(fScale == 1.0f ? picture.nHeight : picture.nScaledHeight, nHeight);
                EXPECT_EQ(nWidth, image.Width());
                EXPECT_EQ(nHeight, back.Height());

                // The image surface is the 32-bit premultiplied picture itself.
                Pixels imagePixels;
                // ReadDibSection refuses a bitmap that is not a 32-bit DIB section, so its success
                // already proves the format.
                ASSERT_TRUE(ReadDibSection(SurfaceBitmap(image), &imagePixels));
                EXPECT_EQ(nWidth, imagePixels.nWidth);
                EXPECT_EQ(nHeight, imagePixels.nHeight);
                // The back buffer, in the screen's format, holds the same colours.
                BITMAP backInfo = {};
                ASSERT_EQ(static_cast<int>(sizeof(backInfo)),
                          GetObjectW(SurfaceBitmap(back), sizeof(backInfo), &backInfo));
                EXPECT_EQ(nWidth, backInfo.bmWidth);
                EXPECT_EQ(nHeight, backInfo.bmHeight);
                // Read through a BitBlt copy, because a bitmap in the screen's format need not
                // offer its bits directly.
                const Pixels backPixels = ReadSurface(back, nWidth, nHeight);
                int nDifferent = 0;
                for (size_t i = 0; i < imagePixels.argb.size(); ++i) {
                    // Both vectors run row by row from the top, so one index means the same pixel
                    // in each. The top byte is left out, as the screen's format need not keep
                    // alpha.
                    if ((imagePixels.argb[i] & 0xFFFFFF) != (backPixels.argb[i] & 0xFFFFFF))
                        ++nDifferent;
                }
                EXPECT_EQ(0, nDifferent);
                hImageDC = image;
                hImage = SurfaceBitmap(image);
                hBack = SurfaceBitmap(back);
            }
            // A surface going frees its bitmap as well as its context.
            EXPECT_EQ(0u, GetObjectType(hImage));
            // GetObjectType answers 0 for a handle that names no object. Making new GDI objects
            // before these checks could reuse a handle and spoil the answer.
            EXPECT_EQ(0u, GetObjectType(hBack));
            EXPECT_EQ(0u, GetObjectType(hImageDC));
        }
    }
}

TEST_F(OffscreenSurfaceTest, SizesAreOptional)
{
    g_fDisplayScale = 1.25f;
    CGdiplusBitmap source;
    ASSERT_TRUE(LoadImageBitmap(L"BTN_LONG_NORMAL", NULL, source.receive()));
    CSurfaceDC image;
    CSurfaceDC back;
    ASSERT_TRUE(CreateImageDCPair(source.get(), nullptr, nullptr, &image, &back));
    Pixels imagePixels;
    ASSERT_TRUE(ReadDibSection(SurfaceBitmap(image), &imagePixels));
    // With halves rounded up, this is the size a 178 x 40 picture gets at 1.25: 222.5 becomes 223,
    // and 40 becomes 50.
    EXPECT_EQ(223, imagePixels.nWidth);
    EXPECT_EQ(50, imagePixels.nHeight);
}

// A failure leaves both surfaces as they were (a window keeps its old page)
// and reports no size.
TEST_F(OffscreenSurfaceTest, MissingArgumentsMakeNothingAndKeepWhatTheSurfacesHeld)
{
    CGdiplusBitmap source;
    ASSERT_TRUE(LoadImageBitmap(L"CBX_CON_BG", NULL, source.receive()));
    struct Case {
        const char* pszDescription;
        Bitmap* pSource;
        bool bImage;
        bool bBack;
    };
    // Each case withholds exactly one of the three required arguments, so a failure points at one
    // missing check.
    const Case cases[] = {
        {"no image surface argument", source.get(), false, true},
        {"no back buffer argument", source.get(), true, false},
        {"no source", nullptr, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszDescription);
        CSurfaceDC image;
        CSurfaceDC back;
        // The two surfaces differ in size, so swapped or remade ones would show in the widths
        // below.
        ASSERT_TRUE(image.Create32(3, 2));
        ASSERT_TRUE(back.Create(nullptr, 5, 4));
        const HDC hImage = image;
        const HDC hBack = back;
        // No size can be -1, so an output that was written to is recognised.
        int nWidth = -1;
        int nHeight = -1;
        EXPECT_FALSE(CreateImageDCPair(c.pSource, &nWidth, &nHeight, c.bImage ? &image : nullptr,
                                       c.bBack ? &back : nullptr));
        EXPECT_EQ(hImage, static_cast<HDC>(image));
        EXPECT_EQ(3, image.Width());
        EXPECT_EQ(hBack, static_cast<HDC>(back));
        EXPECT_EQ(5, back.Width());
        EXPECT_EQ(-1, nWidth);
        EXPECT_EQ(-1, nHeight);
    }
}

// Making the pair again over held surfaces replaces them and leaks nothing.
TEST_F(OffscreenSurfaceTest, MakingThePairAgainFreesThePreviousOne)
{
    g_fDisplayScale = 1.25f;
    CGdiplusBitmap source;
    ASSERT_TRUE(LoadBitmapResource(source.receive(), L"BKGND_SMALL", L"IMAGE", GetModuleHandleW(NULL)));
    CSurfaceDC image;
    CSurfaceDC back;
    ASSERT_TRUE(CreateImageDCPair(source.get(), nullptr, nullptr, &image, &back));
    // Counted with one pair held, so every later call has to free as many objects as it makes. One
    // object leaked per call would end three too high.
    const int nObjects = CountGdiObjects();
    const HBITMAP hFirstImage = SurfaceBitmap(image);
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(CreateImageDCPair(source.get(), nullptr, nullptr, &image, &back));
    EXPECT_EQ(0u, GetObjectType(hFirstImage));
    // A 700 x 300 picture times 1.25.
    EXPECT_EQ(875, back.Width());
    EXPECT_EQ(375, back.Height());
    EXPECT_EQ(nObjects, CountGdiObjects());
}
