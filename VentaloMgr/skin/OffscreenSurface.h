// Off-screen surfaces: memory device contexts compatible with the screen, each
// with a bitmap of its own selected into it.
#pragma once

#include "SkinGdiplus.h"
#include "WfxGdi.h"

// Puts the source at g_fDisplayScale into a new image surface (32-bit DIB
// section, premultiplied alpha) and makes a back buffer of the screen's format
// and the same size holding a copy of it; reports the size where asked. The
// caller owns both surfaces and frees each with DeleteOffscreenSurface; the
// source stays the caller's. On failure nothing is stored and nothing is left
// behind.
BOOL CreateImageDCPair(Gdiplus::Bitmap* pSource, int* pnWidth, int* pnHeight, HDC* phImageDC, HDC* phBackDC);

// Deletes a surface: its device context and the bitmap selected into it
// (DeleteDC alone would leave the bitmap behind).
BOOL DeleteOffscreenSurface(HDC hSurfaceDC);

// The same pair held in surfaces, as windows keep them: the image surface and
// the back buffer, each the size of the scaled source. On failure both keep
// what they held.
BOOL CreateImageSurfacePair(Gdiplus::Bitmap* pSource, CSurfaceDC* pImage, CSurfaceDC* pBack);
