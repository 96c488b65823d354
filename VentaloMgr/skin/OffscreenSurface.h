// The image surface and back buffer of a skinned window, made in one step.
#pragma once

#include "DisplayScale.h"
#include "SkinGdiplus.h"
#include "WfxGdi.h"

// Puts the source at fScale (the display scale, or what is left of it for a
// picture from a larger set, PictureSets.h) into the image surface (32-bit DIB
// section, premultiplied alpha) and makes the back buffer, of the screen's
// format and the same size, a copy of it; reports the size where asked. The
// surfaces free their contexts and bitmaps themselves; the source stays the
// caller's. On failure both surfaces keep what they held and no size is
// reported.
BOOL CreateImageDCPair(Gdiplus::Bitmap* pSource, int* pnWidth, int* pnHeight, CSurfaceDC* pImage,
                       CSurfaceDC* pBack, float fScale = g_fDisplayScale);
