/*
 * Gives the skin tests their common ground: GDI+ and the saved globals around each test, colour
 * arithmetic, and pixels from DIB sections, drawing contexts and GDI+ bitmaps in one top-down
 * form. ReadSurface copies through a DibTarget, whose bits can be read directly, so contexts of
 * different formats become comparable. The functions that read DIB bits call GdiFlush first,
 * because GDI may still hold batched drawing that has not reached memory.
 */
#include "SkinTestSupport.h"

#include "DisplayScale.h"
#include "LangClass.h"
#include "SkinPictureTable.h"
#include "TestPaths.h"
#include "Texts.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

using namespace Gdiplus;

// If GDI+ does not start, gtest skips the test body but still runs TearDown, which then writes the
// members' default values into the globals.
void GdiplusTest::SetUp()
{
    m_gdiplus = StartGdiplus();
    ASSERT_TRUE(m_gdiplus);
    m_fDisplayScale = g_fDisplayScale;
    m_fTextScale = g_fTextScale;
    m_nLangClass = g_nLangClass;
    m_strLangSection = g_strLangSection;
}

void GdiplusTest::TearDown()
{
    g_fDisplayScale = m_fDisplayScale;
    g_fTextScale = m_fTextScale;
    g_nLangClass = m_nLangClass;
    g_strLangSection = m_strLangSection;
    // GDI+ ends last, so GDI+ objects made by a test must be gone when its body returns.
    m_gdiplus.reset();
}

DWORD Premultiply(DWORD argb)
{
    const DWORD a = Alpha(argb);
    // Adding 127 rounds to the nearest value: 201 at alpha 128 is 25728 / 255 = 100.9, and (25728
    // + 127) / 255 gives 101. Alpha 255 leaves a channel unchanged.
    auto channel = [a](DWORD c) { return (c * a + 127) / 255; };
    return (a << 24) | (channel(Red(argb)) << 16) | (channel(Green(argb)) << 8) | channel(Blue(argb));
}

int ChannelDistance(DWORD a, DWORD b)
{
    int nMax = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        // Both bytes become int before the subtraction, since an unsigned difference would wrap
        // round below zero.
        const int d = std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF));
        if (d > nMax)
            nMax = d;
    }
    return nMax;
}

namespace {

double LinearChannel(BYTE c)
{
    const double v = c / 255.0;
    // Undoes the sRGB curve, which is a straight line near black. The limit 0.04045 is about 10.3
    // / 255, so channel values up to 10 take the straight part.
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

double RelativeLuminance(DWORD argb)
{
    return 0.2126 * LinearChannel(Red(argb)) + 0.7152 * LinearChannel(Green(argb))
           + 0.0722 * LinearChannel(Blue(argb));
}

}  // namespace

double ContrastRatio(DWORD a, DWORD b)
{
    const double la = RelativeLuminance(a);
    const double lb = RelativeLuminance(b);
    // White on black gives 1.05 / 0.05 = 21 and equal colours give 1. Taking the larger luminance
    // first makes the order of the arguments irrelevant.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

bool ReadDibSection(HBITMAP hBitmap, Pixels* pPixels)
{
    DIBSECTION dib = {};
    // GetObjectW fills a whole DIBSECTION only for a DIB section; for a device-dependent bitmap it
    // returns the smaller size of a BITMAP. On refusal pPixels stays as it was.
    if (GetObjectW(hBitmap, sizeof(dib), &dib) != sizeof(dib) || !dib.dsBm.bmBits || dib.dsBm.bmBitsPixel != 32)
        return false;
    GdiFlush();
    const int nWidth = dib.dsBm.bmWidth;
    const int nHeight = dib.dsBm.bmHeight;
    // A positive biHeight means the bottom row comes first in memory. With 50 rows, the top row is
    // then read from memory row 49.
    const bool bBottomUp = dib.dsBmih.biHeight > 0;
    pPixels->nWidth = nWidth;
    pPixels->nHeight = nHeight;
    pPixels->argb.resize(static_cast<size_t>(nWidth) * nHeight);
    const BYTE* pBits = static_cast<const BYTE*>(dib.dsBm.bmBits);
    for (int y = 0; y < nHeight; ++y) {
        const DWORD* pRow = reinterpret_cast<const DWORD*>(pBits + static_cast<size_t>(bBottomUp ? nHeight - 1 - y : y)
                                                                       * dib.dsBm.bmWidthBytes);
        std::copy(pRow, pRow + nWidth, pPixels->argb.begin() + static_cast<size_t>(y) * nWidth);
    }
    return true;
}

Pixels ReadSurface(HDC hDC, int nWidth, int nHeight)
{
    // Filled with zero, so whatever BitBlt does not copy reads as 0.
    DibTarget copy(nWidth, nHeight, 0);
    BitBlt(copy.Dc(), 0, 0, nWidth, nHeight, hDC, 0, 0, SRCCOPY);
    return copy.Read();
}

bool ReadBitmap(Gdiplus::Bitmap* pBitmap, Pixels* pPixels)
{
    const int nWidth = static_cast<int>(pBitmap->GetWidth());
    const int nHeight = static_cast<int>(pBitmap->GetHeight());
    Rect rect(0, 0, nWidth, nHeight);
    BitmapData data = {};
    // Asking for this format makes GDI+ convert from the bitmap's own one. A successful lock must
    // be matched by UnlockBits, so no return may come between them.
    if (pBitmap->LockBits(&rect, ImageLockModeRead, PixelFormat32bppARGB, &data) != Ok)
        return false;
    pPixels->nWidth = nWidth;
    pPixels->nHeight = nHeight;
    pPixels->argb.resize(static_cast<size_t>(nWidth) * nHeight);
    for (int y = 0; y < nHeight; ++y) {
        // Stride is signed and Scan0 is the top row, so this offset also works for a bitmap stored
        // bottom-up, whose stride is negative.
        const DWORD* pRow = reinterpret_cast<const DWORD*>(static_cast<const BYTE*>(data.Scan0) + y * data.Stride);
        std::copy(pRow, pRow + nWidth, pPixels->argb.begin() + static_cast<size_t>(y) * nWidth);
    }
    pBitmap->UnlockBits(&data);
    return true;
}

std::wstring PictureFilePath(const wchar_t* pszName)
{
    return WinePathFromUnix(VENTALO_MGR_RES_DIR) + L"\\" + pszName + L".png";
}

bool ReadPictureFile(const wchar_t* pszName, Pixels* pPixels)
{
    const CGdiplusBitmap bitmap(Bitmap::FromFile(PictureFilePath(pszName).c_str()));
    // FromFile can return an object even when loading failed, so the status is checked as well as
    // the pointer.
    return bitmap && bitmap.get()->GetLastStatus() == Ok && ReadBitmap(bitmap.get(), pPixels);
}

namespace {

bool FindEncoder(const wchar_t* pszMime, CLSID* pClsid)
{
    UINT nCount = 0;
    UINT nSize = 0;
    if (GetImageEncodersSize(&nCount, &nSize) != Ok || nSize == 0)
        return false;
    // GDI+ puts the strings behind the structures in the same block, so the size must be nSize and
    // not nCount structures. The MimeType pointers are valid only while the buffer lives.
    std::vector<BYTE> buffer(nSize);
    ImageCodecInfo* pCodecs = reinterpret_cast<ImageCodecInfo*>(buffer.data());
    if (GetImageEncoders(nCount, nSize, pCodecs) != Ok)
        return false;
    for (UINT i = 0; i < nCount; ++i) {
        if (wcscmp(pCodecs[i].MimeType, pszMime) == 0) {
            *pClsid = pCodecs[i].Clsid;
            return true;
        }
    }
    return false;
}

}  // namespace

bool SavePng(const Pixels& pixels, const std::wstring& path)
{
    // Works on a copy, so the caller's alpha is kept. The Bitmap below uses this memory without
    // copying it, so the vector must outlive it.
    std::vector<DWORD> opaque(pixels.argb);
    for (DWORD& c : opaque)
        c |= 0xFF000000;
    CLSID clsid;
    if (!FindEncoder(L"image/png", &clsid))
        return false;
    Bitmap bitmap(pixels.nWidth, pixels.nHeight, pixels.nWidth * 4, PixelFormat32bppARGB,
                  reinterpret_cast<BYTE*>(opaque.data()));
    return bitmap.GetLastStatus() == Ok && bitmap.Save(path.c_str(), &clsid, nullptr) == Ok;
}

DibTarget::DibTarget(int nWidth_, int nHeight_, DWORD dwFill) : nWidth(nWidth_), nHeight(nHeight_)
{
    // The ASSERT macros cannot be used in a constructor, so a failure is only recorded here. The
    // surface owns the bits that m_pBits points to.
    EXPECT_TRUE(m_surface.Create32(nWidth, nHeight, dwFill, &m_pBits));
}

HBITMAP DibTarget::Bitmap() const
{
    return static_cast<HBITMAP>(GetCurrentObject(m_surface, OBJ_BITMAP));
}

DWORD DibTarget::At(int x, int y) const
{
    GdiFlush();
    // Rows of 32-bit pixels need no padding, so the width is also the row step. The coordinates
    // are not range-checked.
    return m_pBits[static_cast<size_t>(y) * nWidth + x];
}

Pixels DibTarget::Read() const
{
    GdiFlush();
    Pixels pixels;
    pixels.nWidth = nWidth;
    pixels.nHeight = nHeight;
    pixels.argb.assign(m_pBits, m_pBits + static_cast<size_t>(nWidth) * nHeight);
    return pixels;
}

void DibTarget::Fill(DWORD dwColour)
{
    // Drawing still queued would otherwise land after the fill and show on top of it.
    GdiFlush();
    std::fill(m_pBits, m_pBits + static_cast<size_t>(nWidth) * nHeight, dwColour);
}

void DibTarget::Put(int x, int y, DWORD dwColour)
{
    m_pBits[static_cast<size_t>(y) * nWidth + x] = dwColour;
}

namespace {

// n x 1.25 rounded half up, worked out in whole numbers apart from the
// floating-point rule of the code under test.
int AtOneAndAQuarter(int n)
{
    // For n of zero or more: 178 gives 892 / 4 = 223 for 222.5, and 53 gives 267 / 4 = 66 for
    // 66.25.
    return (n * 5 + 2) / 4;
}

}  // namespace

const std::vector<PictureCase>& ManagerPictures()
{
    // Built on the first call and kept, so the returned reference stays valid between tests.
    static const std::vector<PictureCase> pictures = [] {
        std::vector<PictureCase> cases;
        for (const SkinPicture& picture : kSkinPictures) {
            cases.push_back({picture.pszName, picture.nWidth, picture.nHeight, AtOneAndAQuarter(picture.nWidth),
                             AtOneAndAQuarter(picture.nHeight), picture.bOpaque});
        }
        return cases;
    }();
    return pictures;
}

std::wstring FamilyName(GpFontFamily* pFamily)
{
    WCHAR szName[LF_FACESIZE] = {};
    DllExports::GdipGetFamilyName(pFamily, szName, LANG_NEUTRAL);
    return szName;
}

std::wstring FontFamilyName(GpFont* pFont)
{
    GpFontFamily* pFamily = nullptr;
    if (DllExports::GdipGetFamily(pFont, &pFamily) != Ok)
        return L"";
    std::wstring name = FamilyName(pFamily);
    // GdipGetFamily hands out a family object that has to be deleted here; the font stays the
    // caller's.
    DllExports::GdipDeleteFontFamily(pFamily);
    return name;
}
