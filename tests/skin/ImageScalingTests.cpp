/*
 * Checks resizing of GDI+ bitmaps and their conversion to scaled GDI bitmaps with premultiplied
 * alpha. Sources come from LoadPicture or from the drawn QuadrantPicture; ResizeBitmap is tested
 * on its own, and ScalePicture runs a named picture through CreateScaledHBitmap. Results are read
 * back as pixel arrays and compared with the picture files, the table's sizes or known colours.
 * The failure tests preset the out-arguments to odd values to see that they are left alone.
 */
#include "SkinTestSupport.h"

#include "ImageResources.h"
#include "ImageScaling.h"

#include <memory>

using namespace Gdiplus;

namespace {

// The caller owns the result. A failed load is recorded here but does not end the test, so callers
// must check for null before using the pointer.
std::unique_ptr<Bitmap> LoadPicture(const wchar_t* pszName)
{
    Bitmap* pBitmap = nullptr;
    EXPECT_TRUE(LoadImageBitmap(pszName, NULL, &pBitmap));
    return std::unique_ptr<Bitmap>(pBitmap);
}

// A 40 x 20 picture of four opaque quadrants: red, green / blue, white.
std::unique_ptr<Bitmap> QuadrantPicture()
{
    std::unique_ptr<Bitmap> pBitmap(new Bitmap(40, 20, PixelFormat32bppARGB));
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 40; ++x) {
            const ARGB colours[2][2] = {{0xFFFF0000, 0xFF00FF00}, {0xFF0000FF, 0xFFFFFFFF}};
            // The divisions pick the quadrant: x = 25, y = 5 gives colours[0][1], green.
            pBitmap->SetPixel(x, y, Color(colours[y / 10][x / 20]));
        }
    }
    return pBitmap;
}

typedef CGdiObjectHandle<HBITMAP> ScaledBitmap;

// The named picture through CreateScaledHBitmap, with the size it reports.
bool ScalePicture(const wchar_t* pszName, float fScale, ScaledBitmap* pScaled, int* pnWidth = nullptr,
                  int* pnHeight = nullptr)
{
    std::unique_ptr<Bitmap> pSource = LoadPicture(pszName);
    // A failed load stops here, before a null source reaches the scaler. The source is deleted on
    // return, so the scaled bitmap must not depend on it.
    return pSource && CreateScaledHBitmap(pSource.get(), fScale, pScaled->receive(), pnWidth, pnHeight);
}

}  // namespace

class ImageScalingTest : public GdiplusTest {};

TEST_F(ImageScalingTest, ResizeToTheOwnSizeCopiesExactly)
{
    for (const wchar_t* pszName : {L"BKGND_SMALL", L"BTN_CLOSE_NORMAL", L"CBX_NORMAL", L"CHX_CHECK"}) {
        SCOPED_TRACE(Narrow(pszName));
        std::unique_ptr<Bitmap> pSource = LoadPicture(pszName);
        ASSERT_TRUE(pSource);
        CGdiplusBitmap copied;
        ASSERT_TRUE(ResizeBitmap(pSource.get(), pSource->GetWidth(), pSource->GetHeight(), copied.receive()));
        ASSERT_TRUE(copied);
        // Both owners delete their bitmap, so handing back the source itself would delete it
        // twice.
        ASSERT_NE(pSource.get(), copied.get());
        EXPECT_EQ(pSource->GetPixelFormat(), copied.get()->GetPixelFormat());
        Pixels source;
        Pixels copy;
        ASSERT_TRUE(ReadBitmap(pSource.get(), &source));
        ASSERT_TRUE(ReadBitmap(copied.get(), &copy));
        EXPECT_TRUE(source.argb == copy.argb);
    }
}

TEST_F(ImageScalingTest, ResizeToANonPositiveSizeFailsAndStoresNothing)
{
    std::unique_ptr<Bitmap> pSource = LoadPicture(L"BTN_STANDARD_NORMAL");
    ASSERT_TRUE(pSource);
    // Zero and negative values appear on each axis alone and on both, so checking only one side,
    // or only the product of the two, is not enough: -5 * -5 is positive.
    const struct {
        int nWidth;
        int nHeight;
    } sizes[] = {{0, 39}, {115, 0}, {0, 0}, {-1, 39}, {115, -39}, {-5, -5}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(testing::Message() << size.nWidth << " x " << size.nHeight);
        // A marker address that is only compared. A raw pointer is used because an owning holder
        // would try to delete it.
        Bitmap* pResult = reinterpret_cast<Bitmap*>(0x4321);
        EXPECT_FALSE(ResizeBitmap(pSource.get(), size.nWidth, size.nHeight, &pResult));
        EXPECT_EQ(reinterpret_cast<Bitmap*>(0x4321), pResult);
    }
}

TEST_F(ImageScalingTest, ResizeShowsTheWholeSourceAtTheExactSize)
{
    std::unique_ptr<Bitmap> pSource = QuadrantPicture();
    // The source is 40 x 20, so the sizes enlarge by 1.25, shrink to 0.75, and double the width
    // alone; the last shows that the axes scale independently.
    const struct {
        int nWidth;
        int nHeight;
    } sizes[] = {{50, 25}, {30, 15}, {80, 20}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(testing::Message() << size.nWidth << " x " << size.nHeight);
        CGdiplusBitmap result;
        ASSERT_TRUE(ResizeBitmap(pSource.get(), size.nWidth, size.nHeight, result.receive()));
        Pixels pixels;
        ASSERT_TRUE(ReadBitmap(result.get(), &pixels));
        EXPECT_EQ(size.nWidth, pixels.nWidth);
        EXPECT_EQ(size.nHeight, pixels.nHeight);
        // The middle of each quadrant keeps its colour, so nothing is cropped
        // or shifted; the far edges are still (nearly) opaque, not faded out.
        const int w = size.nWidth;
        const int h = size.nHeight;
        // At 50 x 25 the sample points are x = 12 and 37, y = 6 and 18, well away from the colour
        // borders near x = 25 and y = 12.5, where blending is expected.
        EXPECT_LE(ChannelDistance(0xFFFF0000, pixels.At(w / 4, h / 4)), 8);
        EXPECT_LE(ChannelDistance(0xFF00FF00, pixels.At(3 * w / 4, h / 4)), 8);
        EXPECT_LE(ChannelDistance(0xFF0000FF, pixels.At(w / 4, 3 * h / 4)), 8);
        EXPECT_LE(ChannelDistance(0xFFFFFFFF, pixels.At(3 * w / 4, 3 * h / 4)), 8);
        // The right and bottom edges are where a filter that mixes in empty pixels from outside
        // the source would lower the alpha.
        EXPECT_GE(Alpha(pixels.At(w - 1, h - 1)), 240);
        EXPECT_GE(Alpha(pixels.At(w - 1, h / 4)), 240);
        EXPECT_GE(Alpha(pixels.At(w / 4, h - 1)), 240);
        // Forcing alpha to 255 after premultiplying leaves only the colour to compare. White at
        // alpha 240 becomes 240 in each channel, 15 away from 255 and just within the limit.
        EXPECT_LE(ChannelDistance(0xFFFFFFFF, Premultiply(pixels.At(w - 1, h - 1)) | 0xFF000000), 16);
    }
}

TEST_F(ImageScalingTest, ScaledBitmapsHaveTheScaledSizeOfEveryPicture)
{
    for (const PictureCase& picture : ManagerPictures()) {
        SCOPED_TRACE(Narrow(picture.pszName));
        ScaledBitmap scaled;
        int nWidth = 0;
        int nHeight = 0;
        ASSERT_TRUE(ScalePicture(picture.pszName, 1.25f, &scaled, &nWidth, &nHeight));
        EXPECT_EQ(picture.nScaledWidth, nWidth);
        EXPECT_EQ(picture.nScaledHeight, nHeight);
        Pixels pixels;
        // Reads the size from the bitmap itself, so a wrong surface cannot hide behind correctly
        // reported numbers.
        ASSERT_TRUE(ReadDibSection(scaled.get(), &pixels));
        EXPECT_EQ(picture.nScaledWidth, pixels.nWidth);
        EXPECT_EQ(picture.nScaledHeight, pixels.nHeight);
        // Premultiplied: no channel exceeds alpha, and transparent is black.
        int nBadPixels = 0;
        int nTransparent = 0;
        for (DWORD c : pixels.argb) {
            // With premultiplied alpha, a pixel at alpha 112 can have no channel above 112. At
            // alpha 0 the same test forces all three channels to 0.
            if (Red(c) > Alpha(c) || Green(c) > Alpha(c) || Blue(c) > Alpha(c))
                ++nBadPixels;
            if (Alpha(c) == 0)
                ++nTransparent;
        }
        EXPECT_EQ(0, nBadPixels);
        // Scaling must not make holes in an opaque picture, nor fill the clear areas of the
        // others.
        if (picture.bOpaque)
            EXPECT_EQ(0, nTransparent);
        else
            EXPECT_GT(nTransparent, 0);
    }
}

TEST_F(ImageScalingTest, AtScaleOneThePixelsArriveUnchangedAndPremultiplied)
{
    for (const PictureCase& picture : ManagerPictures()) {
        SCOPED_TRACE(Narrow(picture.pszName));
        ScaledBitmap scaled;
        int nWidth = 0;
        int nHeight = 0;
        ASSERT_TRUE(ScalePicture(picture.pszName, 1.0f, &scaled, &nWidth, &nHeight));
        EXPECT_EQ(picture.nWidth, nWidth);
        EXPECT_EQ(picture.nHeight, nHeight);

        Pixels file;
        Pixels surface;
        ASSERT_TRUE(ReadPictureFile(picture.pszName, &file));
        ASSERT_TRUE(ReadDibSection(scaled.get(), &surface));
        // Equal sizes must be certain before the loop, which uses one index for both arrays.
        ASSERT_EQ(file.nWidth, surface.nWidth);
        ASSERT_EQ(file.nHeight, surface.nHeight);
        int nMismatches = 0;
        int nTransparentNotBlack = 0;
        for (size_t i = 0; i < file.argb.size(); ++i) {
            const DWORD expected = Premultiply(file.argb[i]);
            // Alpha must match exactly; the colour may be one step off, which leaves room for
            // different rounding when premultiplying.
            if (Alpha(surface.argb[i]) != Alpha(expected) || ChannelDistance(expected, surface.argb[i]) > 1)
                ++nMismatches;
            // Stricter than the check above: 0x00010101 would pass its tolerance of one, but a
            // clear pixel must be exactly zero.
            if (Alpha(file.argb[i]) == 0 && surface.argb[i] != 0)
                ++nTransparentNotBlack;
        }
        EXPECT_EQ(0, nMismatches);
        EXPECT_EQ(0, nTransparentNotBlack);
    }
}

TEST_F(ImageScalingTest, HalfTransparentPixelsCarryPremultipliedColours)
{
    // A pixel of the close glyph at alpha 112 has the grey 120 of the file:
    // premultiplied it is 120 * 112 / 255 = 53.
    Pixels file;
    ASSERT_TRUE(ReadPictureFile(L"BTN_CLOSE_NORMAL", &file));
    ScaledBitmap scaled;
    ASSERT_TRUE(ScalePicture(L"BTN_CLOSE_NORMAL", 1.0f, &scaled));
    Pixels surface;
    ASSERT_TRUE(ReadDibSection(scaled.get(), &surface));
    int nChecked = 0;
    for (size_t i = 0; i < file.argb.size(); ++i) {
        // The file stores straight colour: alpha 0x70 is 112 and each channel 0x78 is 120. The
        // exact product is 52.7, so rounding gives 53, or 0x35, and cutting off the fraction would
        // fail.
        if (file.argb[i] != 0x70787878)
            continue;
        ++nChecked;
        EXPECT_EQ(0x70353535u, surface.argb[i]);
    }
    // Without this the test would pass if the picture no longer had a pixel of that value.
    EXPECT_GT(nChecked, 0);
}

TEST_F(ImageScalingTest, AScaleThatLeavesNoPixelsFallsBackToTheSource)
{
    std::unique_ptr<Bitmap> pSource = LoadPicture(L"BTN_MIN_NORMAL");
    ASSERT_TRUE(pSource);
    ScaledBitmap scaled;
    int nWidth = 0;
    int nHeight = 0;
    // 34 x 25 at 0.01 rounds to 0 x 0, which cannot be made.
    ASSERT_TRUE(CreateScaledHBitmap(pSource.get(), 0.01f, scaled.receive(), &nWidth, &nHeight));
    // The reported size is the one really delivered, not the 0 x 0 that was asked for, so callers
    // can lay out with it.
    EXPECT_EQ(34, nWidth);
    EXPECT_EQ(25, nHeight);
    Pixels pixels;
    ASSERT_TRUE(ReadDibSection(scaled.get(), &pixels));
    EXPECT_EQ(34, pixels.nWidth);
    EXPECT_EQ(25, pixels.nHeight);
}

TEST_F(ImageScalingTest, WithoutASourceNothingIsMade)
{
    // Neither preset is a value a real result would have, so any write on the failure path shows.
    HBITMAP hBitmap = reinterpret_cast<HBITMAP>(0x77);
    int nWidth = -3;
    EXPECT_FALSE(CreateScaledHBitmap(nullptr, 1.25f, &hBitmap, &nWidth));
    EXPECT_EQ(reinterpret_cast<HBITMAP>(0x77), hBitmap);
    EXPECT_EQ(-3, nWidth);
}
