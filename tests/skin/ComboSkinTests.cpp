/*
 * Runs the combo box skin's load and release calls against the pictures carried in the test
 * executable and checks the record they fill. LoadRecord passes one fixed set of arguments,
 * ExpectPicture compares a loaded image with its picture file pixel by pixel, and ExpectEmpty
 * checks that the picture fields are null. The tests cover a full load, one picture that is
 * missing, a null module and a null record. Where a record was filled, the test ends by releasing
 * it, because the record owns its images.
 */
#include "SkinTestSupport.h"

#include "ComboSkin.h"
#include "ImageResources.h"

using namespace Gdiplus;

namespace {

// The picture's pixels, drawn one to one into a 32-bit bitmap.
bool RenderImage(Image* pImage, Pixels* pPixels)
{
    const int nWidth = static_cast<int>(pImage->GetWidth());
    const int nHeight = static_cast<int>(pImage->GetHeight());
    Bitmap canvas(nWidth, nHeight, PixelFormat32bppARGB);
    {
        // The inner scope ends the Graphics before ReadBitmap reads the canvas, so drawing is
        // finished and nothing else holds the bitmap.
        Graphics graphics(&canvas);
        // Source copy writes the picture's alpha straight into the canvas; the default mode would
        // blend it with what is there.
        graphics.SetCompositingMode(CompositingModeSourceCopy);
        if (graphics.DrawImage(pImage, 0, 0, nWidth, nHeight) != Ok)
            return false;
    }
    return ReadBitmap(&canvas, pPixels);
}

// Whether the image shows the named picture file.
void ExpectPicture(const wchar_t* pszName, Image* pImage)
{
    SCOPED_TRACE(Narrow(pszName));
    ASSERT_NE(nullptr, pImage);
    Pixels shown;
    Pixels file;
    ASSERT_TRUE(RenderImage(pImage, &shown));
    ASSERT_TRUE(ReadPictureFile(pszName, &file));
    ASSERT_EQ(file.nWidth, shown.nWidth);
    ASSERT_EQ(file.nHeight, shown.nHeight);
    int nDifferent = 0;
    for (size_t i = 0; i < file.argb.size(); ++i) {
        // Comparing premultiplied values weighs colour by alpha, so the hidden colour of a fully
        // transparent pixel cannot count as a difference.
        if (ChannelDistance(Premultiply(file.argb[i]), Premultiply(shown.argb[i])) > 2)
            ++nDifferent;
    }
    EXPECT_EQ(0, nDifferent);
}

// Made-up handle values that differ from each other; the tests only compare them with what the
// record holds.
HWND const kOwner = reinterpret_cast<HWND>(0x1010);
HDC const kBackDC = reinterpret_cast<HDC>(0x2020);

// Position and scales are all different numbers, so two swapped arguments show up in the field
// checks. Only the hover name can be replaced, to make that one picture fail.
BOOL LoadRecord(HMODULE hModule, ComboSkinRecord* pRecord, LPCWSTR pszHover = L"CBX_HOVER")
{
    return LoadComboBoxImages(hModule, pRecord, L"CBX_NORMAL", pszHover, L"CBX_CLICK", L"CBX_CON_BG",
                              L"CBX_CON_HOVER", L"CBX_CON_BOTTOM", L"IMAGE", kOwner, 321, 180, 1.25f, 1.5f, kBackDC);
}

void ExpectEmpty(const ComboSkinRecord& record)
{
    EXPECT_EQ(nullptr, record.m_pNormalImage);
    EXPECT_EQ(nullptr, record.m_pHoverImage);
    EXPECT_EQ(nullptr, record.m_pClickImage);
    EXPECT_EQ(nullptr, record.m_pRowImage);
    EXPECT_EQ(nullptr, record.m_pRowHoverImage);
    EXPECT_EQ(nullptr, record.m_pBottomImage);
}

}  // namespace

class ComboSkinTest : public GdiplusTest {};

TEST_F(ComboSkinTest, EachPictureGoesToItsFieldAndTheRestIsStored)
{
    ComboSkinRecord record = {};
    ASSERT_TRUE(LoadRecord(GetModuleHandleW(NULL), &record));
    ExpectPicture(L"CBX_NORMAL", record.m_pNormalImage);
    ExpectPicture(L"CBX_HOVER", record.m_pHoverImage);
    ExpectPicture(L"CBX_CLICK", record.m_pClickImage);
    ExpectPicture(L"CBX_CON_BG", record.m_pRowImage);
    ExpectPicture(L"CBX_CON_HOVER", record.m_pRowHoverImage);
    ExpectPicture(L"CBX_CON_BOTTOM", record.m_pBottomImage);
    EXPECT_EQ(kOwner, record.m_hOwner);
    EXPECT_EQ(321, record.m_nX);
    EXPECT_EQ(180, record.m_nY);
    EXPECT_EQ(1.25f, record.m_fScale);
    EXPECT_EQ(1.5f, record.m_fFontScale);
    EXPECT_EQ(kBackDC, record.m_hBackDC);

    EXPECT_TRUE(ReleaseComboBoxImages(&record));
    ExpectEmpty(record);
    // Release clears the pictures but leaves the other stored values alone.
    EXPECT_EQ(kOwner, record.m_hOwner);
}

TEST_F(ComboSkinTest, APictureThatFailsToLoadLeavesItsFieldAsItWas)
{
    ComboSkinRecord record = {};
    Image* pKept = nullptr;
    // A real image is needed here, since releasing the record later deletes it.
    ASSERT_TRUE(LoadImageResource(&pKept, L"CBX_CLICK", L"IMAGE", GetModuleHandleW(NULL)));
    record.m_pHoverImage = pKept;
    // One missing picture does not turn the result to FALSE, and the pictures after it still load.
    ASSERT_TRUE(LoadRecord(GetModuleHandleW(NULL), &record, L"NO_SUCH_PICTURE"));
    EXPECT_EQ(pKept, record.m_pHoverImage);
    ExpectPicture(L"CBX_NORMAL", record.m_pNormalImage);
    ExpectPicture(L"CBX_CON_BOTTOM", record.m_pBottomImage);
    // The record owns what it holds, the kept picture too.
    EXPECT_TRUE(ReleaseComboBoxImages(&record));
    ExpectEmpty(record);
}

TEST_F(ComboSkinTest, WithoutAModuleNoPictureLoadsButTheRecordIsFilled)
{
    ComboSkinRecord record = {};
    EXPECT_TRUE(LoadRecord(NULL, &record));
    // The record started zeroed and no load succeeded, so the picture fields are still null.
    ExpectEmpty(record);
    EXPECT_EQ(kOwner, record.m_hOwner);
    EXPECT_EQ(kBackDC, record.m_hBackDC);
    EXPECT_TRUE(ReleaseComboBoxImages(&record));
    ExpectEmpty(record);
}

TEST_F(ComboSkinTest, NoRecordIsAFailure)
{
    EXPECT_FALSE(LoadRecord(GetModuleHandleW(NULL), nullptr));
    EXPECT_FALSE(ReleaseComboBoxImages(nullptr));
}
