#include "ManagerPlatform.h"

BOOL ReadScreenDpi(int* pnDpiX, int* pnDpiY)
{
    const CWindowDCHandle screen = ScopedGetDC(nullptr);
    if (!screen)
        return FALSE;
    *pnDpiX = GetDeviceCaps(screen.get(), LOGPIXELSX);
    *pnDpiY = GetDeviceCaps(screen.get(), LOGPIXELSY);
    return TRUE;
}

BOOL ReadHighContrast()
{
    HIGHCONTRASTW contrast = {};
    contrast.cbSize = sizeof(contrast);
    return ::SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof(contrast), &contrast, 0)
           && (contrast.dwFlags & HCF_HIGHCONTRASTON) != 0;
}

const ManagerPlatform g_systemManagerPlatform = {
    ReadScreenDpi,    ReadHighContrast, GetSysColor, Gdiplus::DllExports::GdipCreateFontFamilyFromName,
    Gdiplus::DllExports::GdipDrawString, Gdiplus::DllExports::GdipMeasureString,
    GetUserDefaultUILanguage, CreateThread, ExitProcess, SetForegroundWindow, FlashWindowEx,
};

ManagerPlatform g_managerPlatform = g_systemManagerPlatform;
