/*
 * Resamples GDI+ bitmaps, converts them to GDI bitmaps and finds where a picture's nearly opaque
 * pixels lie. ResizeBitmap draws the source on an ARGB canvas and hands out a clone of it;
 * CreateScaledHBitmap goes through it for a scale other than 1.0, then converts whichever bitmap
 * it ends up with. SolidBounds works apart from these, on a private canvas that it scans pixel by
 * pixel. Nothing is kept between calls.
 */
#include "ImageScaling.h"

#include "DisplayScale.h"

using Gdiplus::Bitmap;

namespace {

// Clones the area (0, 0, nWidth, nHeight); empty on failure.
CGdiplusBitmap CloneArea(Bitmap* pSource, int nWidth, int nHeight, Gdiplus::PixelFormat format)
{
    CGdiplusBitmap copy(pSource->Clone(0, 0, nWidth, nHeight, format));
    if (copy && copy.get()->GetLastStatus() != Gdiplus::Ok)
        copy.reset();
    return copy;
}

}  // namespace

BOOL ResizeBitmap(Bitmap* pSource, int nWidth, int nHeight, Bitmap** ppResult, bool bHighQuality)
{
    if (nWidth <= 0 || nHeight <= 0 || !pSource || !ppResult)
        return FALSE;

    // At an unchanged size the clone keeps the source's pixel format, whereas a resampled result
    // is 32-bit ARGB, so callers can't count on one format.
    if (pSource->GetWidth() == static_cast<UINT>(nWidth) && pSource->GetHeight() == static_cast<UINT>(nHeight)) {
        CGdiplusBitmap copy = CloneArea(pSource, nWidth, nHeight, pSource->GetPixelFormat());
        if (!copy)
            return FALSE;
        *ppResult = copy.release();
        return TRUE;
    }

    CGdiplusBitmap canvas(new Bitmap(nWidth, nHeight, PixelFormat32bppARGB));
    if (!canvas)
        return FALSE;
    BOOL bDrawn = FALSE;
    if (canvas.get()->GetLastStatus() == Gdiplus::Ok) {
        // Scoped to this block, so that drawing has ended before the canvas is cloned below.
        Gdiplus::Graphics graphics(canvas.get());
        // One pixel more than the target each way, so that the interpolation's
        // fade towards the outside of the picture falls beyond the right and
        // bottom edges instead of leaving them half transparent.
        if (bHighQuality)
            graphics.SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBicubic);
        bDrawn = graphics.GetLastStatus() == Gdiplus::Ok
                 && graphics.DrawImage(pSource, 0, 0, nWidth + 1, nHeight + 1) == Gdiplus::Ok;
    }
    if (!bDrawn)
        return FALSE;
    CGdiplusBitmap result = CloneArea(canvas.get(), nWidth, nHeight, PixelFormat32bppARGB);
    if (!result)
        return FALSE;
    *ppResult = result.release();
    return TRUE;
}

BOOL CreateScaledHBitmap(Bitmap* pSource, float fScale, HBITMAP* phBitmap, int* pnWidth, int* pnHeight,
                         bool bHighQuality)
{
    if (!pSource || !phBitmap)
        return FALSE;

    CGdiplusBitmap resized;
    if (fScale != 1.0f) {
        const int nWidth = ScaledSize(static_cast<int>(pSource->GetWidth()), fScale);
        const int nHeight = ScaledSize(static_cast<int>(pSource->GetHeight()), fScale);
        // The result is ignored on purpose: after a failure resized stays empty and the next step
        // falls back to the source.
        ResizeBitmap(pSource, nWidth, nHeight, resized.receive(), bHighQuality);
    }
    Bitmap* pPicture = resized ? resized.get() : pSource;
    CGdiObjectHandle<HBITMAP> bitmap;
    const Gdiplus::Status status = pPicture->GetHBITMAP(Gdiplus::Color(0, 0, 0, 0), bitmap.receive());
    if (status != Gdiplus::Ok || !bitmap)
        return FALSE;

    // Read from the bitmap that was converted, not from the computed size, so after a failed
    // resize the caller gets the source's dimensions.
    if (pnWidth)
        *pnWidth = static_cast<int>(pPicture->GetWidth());
    if (pnHeight)
        *pnHeight = static_cast<int>(pPicture->GetHeight());
    *phBitmap = bitmap.release();
    return TRUE;
}

RECT SolidBounds(Gdiplus::Image* pPicture, int nWidth, int nHeight)
{
    const RECT whole = {0, 0, nWidth, nHeight};
    if (!pPicture || nWidth <= 0 || nHeight <= 0)
        return whole;
    Bitmap canvas(nWidth, nHeight, PixelFormat32bppARGB);
    if (canvas.GetLastStatus() != Gdiplus::Ok)
        return whole;
    {
        Gdiplus::Graphics graphics(&canvas);
        if (graphics.GetLastStatus() != Gdiplus::Ok
            || graphics.DrawImage(pPicture, 0, 0, nWidth, nHeight) != Gdiplus::Ok)
            return whole;
    }
    // The Graphics is gone by now; the canvas must not be in use for drawing while its bits are
    // locked.
    Gdiplus::BitmapData data = {};
    const Gdiplus::Rect area(0, 0, nWidth, nHeight);
    if (canvas.LockBits(&area, Gdiplus::ImageLockModeRead, PixelFormat32bppARGB, &data) != Gdiplus::Ok)
        return whole;
    // Starts inside out, so the first solid pixel sets all four sides. A lone one at (3, 5) gives
    // {3, 5, 4, 6}: right and bottom are exclusive. With none, right stays 0 and the final test
    // returns the whole rectangle.
    RECT bounds = {nWidth, nHeight, 0, 0};
    for (int y = 0; y < nHeight; ++y) {
        // Stride counts bytes, so the row's offset is added before the cast to DWORD.
        const auto* pRow = reinterpret_cast<const DWORD*>(static_cast<const BYTE*>(data.Scan0) + y * data.Stride);
        for (int x = 0; x < nWidth; ++x) {
            // Alpha is the top byte: 0xE0 (224) counts as solid, 0xDF (223) doesn't.
            if ((pRow[x] >> 24) < 224)
                continue;
            bounds.left = x < bounds.left ? x : bounds.left;
            bounds.top = y < bounds.top ? y : bounds.top;
            bounds.right = x + 1 > bounds.right ? x + 1 : bounds.right;
            bounds.bottom = y + 1 > bounds.bottom ? y + 1 : bounds.bottom;
        }
    }
    canvas.UnlockBits(&data);
    return bounds.right > bounds.left ? bounds : whole;
}
