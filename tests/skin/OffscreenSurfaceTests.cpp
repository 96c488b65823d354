#include "SkinTestSupport.h"

#include "DisplayScale.h"
#include "ImageResources.h"
#include "OffscreenSurface.h"

#include <memory>

using namespace Gdiplus;

namespace {

HDC const kUntouchedDC = reinterpret_cast<HDC>(0x99);

HBITMAP SurfaceBitmap(HDC hDC)
{
    return static_cast<HBITMAP>(GetCurrentObject(hDC, OBJ_BITMAP));
}

}  // namespace

class OffscreenSurfaceTest : public GdiplusTest {};

TEST_F(OffscreenSurfaceTest, ThePairHoldsTheScaledPictureTwice)
{
    for (float fScale : {1.0f, 1.25f}) {
        g_fDisplayScale = fScale;
        for (const PictureCase& picture : ManagerPictures()) {
            SCOPED_TRACE(testing::Message() << Narrow(picture.pszName) << " at " << fScale);
            Bitmap* pSource = nullptr;
            ASSERT_TRUE(LoadBitmapResource(&pSource, picture.pszName, L"IMAGE", GetModuleHandleW(NULL)));
            int nWidth = 0;
            int nHeight = 0;
            HDC hImageDC = NULL;
            HDC hBackDC = NULL;
            ASSERT_TRUE(CreateImageDCPair(pSource, &nWidth, &nHeight, &hImageDC, &hBackDC));
            delete pSource;
            EXPECT_EQ(fScale == 1.0f ? picture.nWidth : picture.nScaledWidth, nWidth);
            EXPECT_EQ(fScale == 1.0f ? picture.nHeight : picture.nScaledHeight, nHeight);

            // The image surface is the 32-bit premultiplied picture itself.
            Pixels image;
            ASSERT_TRUE(ReadDibSection(SurfaceBitmap(hImageDC), &image));
            EXPECT_EQ(nWidth, image.nWidth);
            EXPECT_EQ(nHeight, image.nHeight);
            // The back buffer, in the screen's format, holds the same colours.
            BITMAP back = {};
            ASSERT_EQ(static_cast<int>(sizeof(back)), GetObjectW(SurfaceBitmap(hBackDC), sizeof(back), &back));
            EXPECT_EQ(nWidth, back.bmWidth);
            EXPECT_EQ(nHeight, back.bmHeight);
            const Pixels backPixels = ReadSurface(hBackDC, nWidth, nHeight);
            int nDifferent = 0;
            for (size_t i = 0; i < image.argb.size(); ++i) {
                if ((image.argb[i] & 0xFFFFFF) != (backPixels.argb[i] & 0xFFFFFF))
                    ++nDifferent;
            }
            EXPECT_EQ(0, nDifferent);

            HBITMAP hImage = SurfaceBitmap(hImageDC);
            HBITMAP hBack = SurfaceBitmap(hBackDC);
            EXPECT_TRUE(DeleteOffscreenSurface(hImageDC));
            EXPECT_TRUE(DeleteOffscreenSurface(hBackDC));
            // Deleting a surface frees its bitmap as well as its context.
            EXPECT_EQ(0u, GetObjectType(hImage));
            EXPECT_EQ(0u, GetObjectType(hBack));
            EXPECT_EQ(0u, GetObjectType(hImageDC));
        }
    }
}

TEST_F(OffscreenSurfaceTest, SizesAreOptional)
{
    g_fDisplayScale = 1.25f;
    Bitmap* pSource = nullptr;
    ASSERT_TRUE(LoadImageBitmap(L"BTN_LONG_NORMAL", NULL, &pSource));
    HDC hImageDC = NULL;
    HDC hBackDC = NULL;
    ASSERT_TRUE(CreateImageDCPair(pSource, nullptr, nullptr, &hImageDC, &hBackDC));
    delete pSource;
    Pixels image;
    ASSERT_TRUE(ReadDibSection(SurfaceBitmap(hImageDC), &image));
    EXPECT_EQ(223, image.nWidth);
    EXPECT_EQ(50, image.nHeight);
    DeleteOffscreenSurface(hImageDC);
    DeleteOffscreenSurface(hBackDC);
}

TEST_F(OffscreenSurfaceTest, MissingArgumentsMakeNothing)
{
    Bitmap* pSource = nullptr;
    ASSERT_TRUE(LoadImageBitmap(L"CBX_CON_BG", NULL, &pSource));
    struct Case {
        const char* pszDescription;
        Bitmap* pSource;
        bool bImage;
        bool bBack;
    };
    const Case cases[] = {
        {"no image surface argument", pSource, false, true},
        {"no back buffer argument", pSource, true, false},
        {"no source", nullptr, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszDescription);
        HDC hImageDC = kUntouchedDC;
        HDC hBackDC = kUntouchedDC;
        int nWidth = -1;
        int nHeight = -1;
        EXPECT_FALSE(CreateImageDCPair(c.pSource, &nWidth, &nHeight, c.bImage ? &hImageDC : nullptr,
                                       c.bBack ? &hBackDC : nullptr));
        EXPECT_EQ(kUntouchedDC, hImageDC);
        EXPECT_EQ(kUntouchedDC, hBackDC);
        EXPECT_EQ(-1, nWidth);
        EXPECT_EQ(-1, nHeight);
    }
    delete pSource;
}

TEST_F(OffscreenSurfaceTest, DeletingNoSurfaceFails)
{
    EXPECT_FALSE(DeleteOffscreenSurface(NULL));
}

// The form windows keep: the same two surfaces, held by their owner type.
TEST_F(OffscreenSurfaceTest, TheSurfacePairMatchesTheHandlePairAndKeepsOldSurfacesOnFailure)
{
    g_fDisplayScale = 1.25f;
    Bitmap* pSource = nullptr;
    ASSERT_TRUE(LoadBitmapResource(&pSource, L"BKGND_SMALL", L"IMAGE", GetModuleHandleW(NULL)));
    std::unique_ptr<Bitmap> source(pSource);
    HDC hImageDC = NULL;
    HDC hBackDC = NULL;
    ASSERT_TRUE(CreateImageDCPair(source.get(), nullptr, nullptr, &hImageDC, &hBackDC));

    CSurfaceDC image;
    CSurfaceDC back;
    ASSERT_TRUE(CreateImageSurfacePair(source.get(), &image, &back));
    EXPECT_EQ(875, image.Width());
    EXPECT_EQ(375, image.Height());
    EXPECT_EQ(875, back.Width());
    const Pixels expected = ReadSurface(hBackDC, 875, 375);
    const Pixels actual = ReadSurface(back, 875, 375);
    EXPECT_EQ(expected.argb, actual.argb);
    Pixels imagePixels;
    ASSERT_TRUE(ReadDibSection(SurfaceBitmap(image), &imagePixels));
    Pixels expectedImage;
    ASSERT_TRUE(ReadDibSection(SurfaceBitmap(hImageDC), &expectedImage));
    EXPECT_EQ(expectedImage.argb, imagePixels.argb);
    DeleteOffscreenSurface(hImageDC);
    DeleteOffscreenSurface(hBackDC);

    const HDC hHeldImage = image;
    EXPECT_FALSE(CreateImageSurfacePair(nullptr, &image, &back));
    EXPECT_EQ(hHeldImage, static_cast<HDC>(image)) << "a failure keeps what the surfaces held";
    EXPECT_FALSE(CreateImageSurfacePair(source.get(), nullptr, &back));
}
