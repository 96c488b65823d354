#include "DisplayScale.h"

#include "ManagerPlatform.h"

float g_fDisplayScale = 1.0f;
float g_fTextScale = 1.0f;

BOOL ComputeDisplayScale()
{
    int nDpiX = 0;
    int nDpiY = 0;
    if (!g_managerPlatform.pfnReadScreenDpi(&nDpiX, &nDpiY)) {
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
