// Pictures at another pixel size, and as GDI bitmaps with premultiplied alpha.
#pragma once

#include "SkinGdiplus.h"

// A new Bitmap, owned by the caller, of exactly nWidth x nHeight pixels showing
// the whole source, resampled with GDI+'s default filter, or with its
// high-quality one where bHighQuality. FALSE (and *ppResult untouched) for a
// non-positive size or when GDI+ fails.
BOOL ResizeBitmap(Gdiplus::Bitmap* pSource, int nWidth, int nHeight, Gdiplus::Bitmap** ppResult,
                  bool bHighQuality = false);

// A 32-bit GDI bitmap (DIB section) of the source at fScale, composed over
// transparent black, so its colours are premultiplied by alpha; the caller owns
// it. The source's own pixels are used at scale 1.0, and also when it cannot
// be resized. The size of the result is reported where asked. bHighQuality
// as for ResizeBitmap.
BOOL CreateScaledHBitmap(Gdiplus::Bitmap* pSource, float fScale, HBITMAP* phBitmap, int* pnWidth = nullptr,
                         int* pnHeight = nullptr, bool bHighQuality = false);

// The smallest rectangle around the picture's solid pixels (alpha of 224 or
// more) when it is drawn at nWidth x nHeight: where a picture's plate lies
// inside its transparent margin. The whole rectangle when nothing is solid
// or GDI+ fails.
RECT SolidBounds(Gdiplus::Image* pPicture, int nWidth, int nHeight);
