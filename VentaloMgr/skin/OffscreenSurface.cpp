/*
 * Makes two surfaces of equal size from one picture, the scaled image and a copy of its pixels,
 * building both in locals first.
 */
#include "OffscreenSurface.h"

#include "ImageScaling.h"

BOOL CreateImageDCPair(Gdiplus::Bitmap* pSource, int* pnWidth, int* pnHeight, CSurfaceDC* pImage,
                       CSurfaceDC* pBack, float fScale)
{
    if (!pImage || !pBack)
        return FALSE;
    HBITMAP hImage = nullptr;
    CSurfaceDC image;
    CSurfaceDC back;
    if (!CreateScaledHBitmap(pSource, fScale, &hImage) || !image.Adopt(hImage)
        || !back.Create(nullptr, image.Width(), image.Height())
        || !back.BitBlt(0, 0, image.Width(), image.Height(), &image, 0, 0, SRCCOPY))
        return FALSE;
    if (pnWidth)
        *pnWidth = image.Width();
    if (pnHeight)
        *pnHeight = image.Height();
    // Swapped in only after every step has worked, so a failure leaves the caller's surfaces
    // alone.
    pImage->Swap(image);
    pBack->Swap(back);
    return TRUE;
}
