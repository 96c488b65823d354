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

const ManagerPlatform g_systemManagerPlatform = {
    ReadScreenDpi,    Gdiplus::DllExports::GdipCreateFontFamilyFromName,
    Gdiplus::DllExports::GdipDrawString, Gdiplus::DllExports::GdipMeasureString,
    GetUserDefaultUILanguage, CreateThread, ExitProcess, SetForegroundWindow, FlashWindowEx,
    SystemParametersInfoW,
};

ManagerPlatform g_managerPlatform = g_systemManagerPlatform;
