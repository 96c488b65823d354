// The skin's pictures are drawn at their design size and again at two and
// three times it, so that they stay crisp on dense screens: the larger sets
// are resources named after the picture with "_2X" and "_3X". A display scale
// up to 1.25 takes the design set as it always has; above that, each picture
// comes from the smallest set at least as large as the scale (the largest
// set, for scales beyond it) and is resampled once, with GDI+'s high-quality
// filter, to its size at the scale.
#pragma once

#include <string>

#include "SkinGdiplus.h"
// The sets the build embeds (kSkinPictureSetFactors), from the one list of
// the pictures.
#include "SkinPictureTable.h"

// The set that serves a display scale: 1 up to 1.25, else the smallest factor
// at least as large as the scale, or the largest.
int PictureSetFactor(float fScale);

// The resource name of a picture in a set: the name itself for the design
// set, "NAME_2X" and "NAME_3X" for the others.
std::wstring PictureSetName(LPCWSTR pszName, int nFactor);

// Loads a picture (type "IMAGE"; a null module means the executable) as drawn
// in the set for fScale, whose factor goes to *pnFactor. A set that lacks the
// picture gives way to the next smaller one, down to the design set. The
// caller owns the new Bitmap; FALSE leaves the out-arguments untouched.
BOOL LoadPictureFromSet(LPCWSTR pszName, HMODULE hModule, float fScale, Gdiplus::Bitmap** ppBitmap,
                        int* pnFactor);

// Loads a picture for display scale fScale, with the scale at which it is
// still to be drawn: the design set's picture as it is, to be drawn at fScale
// (*pfDrawScale = fScale), or a larger set's picture already at its size at
// fScale, (int)(design size x fScale + 0.5) each way (*pfDrawScale = 1.0).
BOOL LoadPictureForScale(LPCWSTR pszName, HMODULE hModule, float fScale, Gdiplus::Bitmap** ppBitmap,
                         float* pfDrawScale);
