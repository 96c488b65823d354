#include "OffscreenSurface.h"

#include "DisplayScale.h"
#include "ImageScaling.h"
#include "ScopedHandles.h"

BOOL CreateImageDCPair(Gdiplus::Bitmap* pSource, int* pnWidth, int* pnHeight, HDC* phImageDC, HDC* phBackDC)
{
    if (!phImageDC || !phBackDC)
        return FALSE;

    // Bitmaps before contexts, so that on failure the contexts go first and
    // neither bitmap is still selected when it is deleted.
    CGdiObjectHandle<HBITMAP> image;
    int nWidth = 0;
    int nHeight = 0;
    if (!CreateScaledHBitmap(pSource, g_fDisplayScale, image.receive(), &nWidth, &nHeight))
        return FALSE;
    CGdiObjectHandle<HBITMAP> back;
    CMemoryDCHandle imageDC;
    CMemoryDCHandle backDC;
    {
        CWindowDCHandle screen(NULL);
        if (screen) {
            imageDC.reset(CreateCompatibleDC(screen.get()));
            backDC.reset(CreateCompatibleDC(screen.get()));
            back.reset(CreateCompatibleBitmap(screen.get(), nWidth, nHeight));
        }
    }
    if (!imageDC || !backDC || !back || !SelectObject(imageDC.get(), image.get())
        || !SelectObject(backDC.get(), back.get())
        || !BitBlt(backDC.get(), 0, 0, nWidth, nHeight, imageDC.get(), 0, 0, SRCCOPY))
        return FALSE;

    if (pnWidth)
        *pnWidth = nWidth;
    if (pnHeight)
        *pnHeight = nHeight;
    // Each bitmap now belongs to its surface, which DeleteOffscreenSurface frees.
    image.release();
    back.release();
    *phImageDC = imageDC.release();
    *phBackDC = backDC.release();
    return TRUE;
}

BOOL DeleteOffscreenSurface(HDC hSurfaceDC)
{
    if (!hSurfaceDC)
        return FALSE;
    HGDIOBJ hBitmap = GetCurrentObject(hSurfaceDC, OBJ_BITMAP);
    if (!DeleteDC(hSurfaceDC))
        return FALSE;
    // A context without a bitmap of its own holds the stock one, which
    // DeleteObject leaves alone.
    if (hBitmap)
        DeleteObject(hBitmap);
    return TRUE;
}

BOOL CreateImageSurfacePair(Gdiplus::Bitmap* pSource, CSurfaceDC* pImage, CSurfaceDC* pBack)
{
    if (!pImage || !pBack)
        return FALSE;
    HBITMAP hImage = nullptr;
    CSurfaceDC image;
    CSurfaceDC back;
    if (!CreateScaledHBitmap(pSource, g_fDisplayScale, &hImage) || !image.Adopt(hImage)
        || !back.Create(nullptr, image.Width(), image.Height())
        || !back.BitBlt(0, 0, image.Width(), image.Height(), &image, 0, 0, SRCCOPY))
        return FALSE;
    pImage->Swap(image);
    pBack->Swap(back);
    return TRUE;
}
