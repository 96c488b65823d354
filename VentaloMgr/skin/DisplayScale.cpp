#include "DisplayScale.h"

#include "ManagerPlatform.h"

float g_fDisplayScale = 1.0f;
float g_fTextScale = 1.0f;

float DisplayScaleForDpi(int nDpi)
{
    // Up to 144 dots per inch the two sizes the skin has always had: the
    // pictures at their own size, or enlarged by a quarter.
    if (nDpi <= 120)
        return 1.0f;
    if (nDpi <= 144)
        return 1.25f;
    const float fScale = static_cast<float>(nDpi / 96.0);
    return fScale > kLargestDisplayScale ? kLargestDisplayScale : fScale;
}

BOOL ReadScreenScaleDpi(int* pnDpi)
{
    int nDpiX = 0;
    int nDpiY = 0;
    if (!g_managerPlatform.pfnReadScreenDpi(&nDpiX, &nDpiY))
        return FALSE;
    *pnDpi = nDpiX < nDpiY ? nDpiX : nDpiY;
    return TRUE;
}

BOOL ComputeDisplayScale()
{
    int nDpi = 0;
    if (!ReadScreenScaleDpi(&nDpi)) {
        g_fDisplayScale = 1.0f;
        return FALSE;
    }
    g_fDisplayScale = DisplayScaleForDpi(nDpi);
    return TRUE;
}

int ScaledSize(int n, float fScale)
{
    return static_cast<int>(n * fScale + 0.5);
}
