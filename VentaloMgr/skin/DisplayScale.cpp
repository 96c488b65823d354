#include "DisplayScale.h"

#include "ScopedHandles.h"

float g_fDisplayScale = 1.0f;
float g_fTextScale = 1.0f;

PFN_READ_SCREEN_DPI g_pfnReadScreenDpi = ReadScreenDpi;

BOOL ReadScreenDpi(int* pnDpiX, int* pnDpiY)
{
    const CWindowDCHandle screen = ScopedGetDC(nullptr);
    if (!screen)
        return FALSE;
    *pnDpiX = GetDeviceCaps(screen.get(), LOGPIXELSX);
    *pnDpiY = GetDeviceCaps(screen.get(), LOGPIXELSY);
    return TRUE;
}

BOOL ComputeDisplayScale()
{
    int nDpiX = 0;
    int nDpiY = 0;
    if (!g_pfnReadScreenDpi(&nDpiX, &nDpiY)) {
        g_fDisplayScale = 1.0f;
        return FALSE;
    }
    const int nDpi = nDpiX < nDpiY ? nDpiX : nDpiY;
    const float fRatio = static_cast<float>(nDpi / 96.0);
    g_fDisplayScale = fRatio > 1.25f ? 1.25f : 1.0f;
    return TRUE;
}

int ScaledSize(int n, float fScale)
{
    return static_cast<int>(n * fScale + 0.5);
}
