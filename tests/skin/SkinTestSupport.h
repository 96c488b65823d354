// What the skin tests share: GDI+ started per test, pixel read-back from
// surfaces and GDI+ bitmaps, 32-bit DIB targets to draw on, and the table of
// the manager's pictures.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SkinGdiplus.h"
#include "TestStrings.h"
#include "WfxGdi.h"
#include "WfxString.h"

// Starts GDI+ for each test and restores the skin's globals afterwards.
class GdiplusTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

private:
    CGdiplusSession m_gdiplus;
    float m_fDisplayScale = 1.0f;
    float m_fTextScale = 1.0f;
    int m_nLangClass = 0;
    CString m_strLangSection;
};

// Pixels as 0xAARRGGBB, row by row from the top.
struct Pixels {
    int nWidth = 0;
    int nHeight = 0;
    std::vector<DWORD> argb;

    DWORD At(int x, int y) const { return argb[static_cast<size_t>(y) * nWidth + x]; }
};

inline BYTE Alpha(DWORD c) { return static_cast<BYTE>(c >> 24); }
inline BYTE Red(DWORD c) { return static_cast<BYTE>(c >> 16); }
inline BYTE Green(DWORD c) { return static_cast<BYTE>(c >> 8); }
inline BYTE Blue(DWORD c) { return static_cast<BYTE>(c); }

// Colours premultiplied by alpha, as GDI's alpha blending expects them.
DWORD Premultiply(DWORD argb);
// Largest difference of the four channels.
int ChannelDistance(DWORD a, DWORD b);
// The contrast ratio of two opaque colours (alpha ignored) as the web's
// accessibility guidelines define it, from 1 to 21: (L1 + 0.05) / (L2 +
// 0.05) of their relative luminances, the lighter one's first.
double ContrastRatio(DWORD a, DWORD b);

// The bits of a 32-bit DIB section as they are, without any conversion.
bool ReadDibSection(HBITMAP hBitmap, Pixels* pPixels);
// A surface's pixels copied (all 32 bits) into a DIB section.
Pixels ReadSurface(HDC hDC, int nWidth, int nHeight);
// A GDI+ bitmap's pixels, straight (not premultiplied) ARGB.
bool ReadBitmap(Gdiplus::Bitmap* pBitmap, Pixels* pPixels);
// The file of one of the manager's pictures, by its name.
std::wstring PictureFilePath(const wchar_t* pszName);
// A picture file of the manager's resource directory, decoded by GDI+.
bool ReadPictureFile(const wchar_t* pszName, Pixels* pPixels);

// Saves pixels as a PNG (alpha forced opaque) for looking at.
bool SavePng(const Pixels& pixels, const std::wstring& path);

// A surface of the product's own kind (CSurfaceDC::Create32): a top-down
// 32-bit DIB section filled with one colour, with its pixels at hand.
class DibTarget {
public:
    DibTarget(int nWidth, int nHeight, DWORD dwFill);

    HDC Dc() const { return m_surface; }
    HBITMAP Bitmap() const;
    DWORD At(int x, int y) const;
    Pixels Read() const;
    void Fill(DWORD dwColour);
    // Sets one pixel (premultiplied ARGB, as the surface holds it).
    void Put(int x, int y, DWORD dwColour);

    int nWidth;
    int nHeight;

private:
    CSurfaceDC m_surface;
    DWORD* m_pBits = nullptr;
};

// A picture of the skin's table with its expected size at display scale 1.25.
struct PictureCase {
    const wchar_t* pszName;
    int nWidth;
    int nHeight;
    int nScaledWidth;   // at 1.25
    int nScaledHeight;
    bool bOpaque;       // every pixel fully opaque
};
const std::vector<PictureCase>& ManagerPictures();

// The name of a GDI+ font family, and of the family a font was made from.
std::wstring FamilyName(Gdiplus::GpFontFamily* pFamily);
std::wstring FontFamilyName(Gdiplus::GpFont* pFont);
