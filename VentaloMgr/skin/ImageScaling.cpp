#include "ImageScaling.h"

#include "DisplayScale.h"

using Gdiplus::Bitmap;

namespace {

// Clones the area (0, 0, nWidth, nHeight); null on failure.
Bitmap* CloneArea(Bitmap* pSource, int nWidth, int nHeight, Gdiplus::PixelFormat format)
{
    Bitmap* pCopy = pSource->Clone(0, 0, nWidth, nHeight, format);
    if (pCopy && pCopy->GetLastStatus() != Gdiplus::Ok) {
        delete pCopy;
        pCopy = nullptr;
    }
    return pCopy;
}

}  // namespace

BOOL ResizeBitmap(Bitmap* pSource, int nWidth, int nHeight, Bitmap** ppResult)
{
    if (nWidth <= 0 || nHeight <= 0 || !pSource || !ppResult)
        return FALSE;

    if (pSource->GetWidth() == static_cast<UINT>(nWidth) && pSource->GetHeight() == static_cast<UINT>(nHeight)) {
        Bitmap* pCopy = CloneArea(pSource, nWidth, nHeight, pSource->GetPixelFormat());
        if (!pCopy)
            return FALSE;
        *ppResult = pCopy;
        return TRUE;
    }

    Bitmap* pCanvas = new Bitmap(nWidth, nHeight, PixelFormat32bppARGB);
    if (!pCanvas)
        return FALSE;
    BOOL bDrawn = FALSE;
    if (pCanvas->GetLastStatus() == Gdiplus::Ok) {
        Gdiplus::Graphics graphics(pCanvas);
        // One pixel more than the target each way, so that the interpolation's
        // fade towards the outside of the picture falls beyond the right and
        // bottom edges instead of leaving them half transparent.
        bDrawn = graphics.GetLastStatus() == Gdiplus::Ok
                 && graphics.DrawImage(pSource, 0, 0, nWidth + 1, nHeight + 1) == Gdiplus::Ok;
    }
    Bitmap* pResult = bDrawn ? CloneArea(pCanvas, nWidth, nHeight, PixelFormat32bppARGB) : nullptr;
    delete pCanvas;
    if (!pResult)
        return FALSE;
    *ppResult = pResult;
    return TRUE;
}

BOOL CreateScaledHBitmap(Bitmap* pSource, float fScale, HBITMAP* phBitmap, int* pnWidth, int* pnHeight)
{
    if (!pSource || !phBitmap)
        return FALSE;

    Bitmap* pResized = nullptr;
    if (fScale != 1.0f) {
        const int nWidth = ScaledSize(static_cast<int>(pSource->GetWidth()), fScale);
        const int nHeight = ScaledSize(static_cast<int>(pSource->GetHeight()), fScale);
        if (!ResizeBitmap(pSource, nWidth, nHeight, &pResized))
            pResized = nullptr;
    }
    Bitmap* pPicture = pResized ? pResized : pSource;
    HBITMAP hBitmap = NULL;
    const Gdiplus::Status status = pPicture->GetHBITMAP(Gdiplus::Color(0, 0, 0, 0), &hBitmap);
    const int nWidth = static_cast<int>(pPicture->GetWidth());
    const int nHeight = static_cast<int>(pPicture->GetHeight());
    delete pResized;
    if (status != Gdiplus::Ok || !hBitmap)
        return FALSE;

    if (pnWidth)
        *pnWidth = nWidth;
    if (pnHeight)
        *pnHeight = nHeight;
    *phBitmap = hBitmap;
    return TRUE;
}
