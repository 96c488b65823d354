#include "OffscreenSurface.h"

#include "DisplayScale.h"
#include "ImageScaling.h"

BOOL CreateImageDCPair(Gdiplus::Bitmap* pSource, int* pnWidth, int* pnHeight, HDC* phImageDC, HDC* phBackDC)
{
    if (!phImageDC || !phBackDC)
        return FALSE;

    HBITMAP hImage = NULL;
    int nWidth = 0;
    int nHeight = 0;
    if (!CreateScaledHBitmap(pSource, g_fDisplayScale, &hImage, &nWidth, &nHeight))
        return FALSE;

    HDC hImageDC = NULL;
    HDC hBackDC = NULL;
    HBITMAP hBack = NULL;
    if (HDC hScreen = GetDC(NULL)) {
        hImageDC = CreateCompatibleDC(hScreen);
        hBackDC = CreateCompatibleDC(hScreen);
        hBack = CreateCompatibleBitmap(hScreen, nWidth, nHeight);
        ReleaseDC(NULL, hScreen);
    }
    const BOOL bReady = hImageDC && hBackDC && hBack && SelectObject(hImageDC, hImage)
                        && SelectObject(hBackDC, hBack)
                        && BitBlt(hBackDC, 0, 0, nWidth, nHeight, hImageDC, 0, 0, SRCCOPY);
    if (!bReady) {
        // Contexts first, so that neither bitmap is still selected when deleted.
        if (hImageDC)
            DeleteDC(hImageDC);
        if (hBackDC)
            DeleteDC(hBackDC);
        DeleteObject(hImage);
        if (hBack)
            DeleteObject(hBack);
        return FALSE;
    }

    if (pnWidth)
        *pnWidth = nWidth;
    if (pnHeight)
        *pnHeight = nHeight;
    *phImageDC = hImageDC;
    *phBackDC = hBackDC;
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
