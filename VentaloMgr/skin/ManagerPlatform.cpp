/*
 * Supplies the real functions behind the manager's platform table, among them three readers
 * written here. ReadWindowDpi asks for the window's own resolution, then its monitor's, then the
 * screen's, and takes the first answer that isn't zero. The two newer system functions are looked
 * up by name at run time, once each, so a system without them just moves on to the next source.
 */
#include "ManagerPlatform.h"

#include "DllSearch.h"

namespace {

// Null for a missing module as well as a missing export, so callers test one pointer.
template <class Fn>
Fn FindFunction(HMODULE hModule, const char* pszName)
{
    return hModule ? reinterpret_cast<Fn>(reinterpret_cast<void (*)()>(::GetProcAddress(hModule, pszName)))
                   : nullptr;
}

// Windows 10 (1607): the window's own dots per inch.
UINT WindowDpi(HWND hWnd)
{
    typedef UINT(WINAPI * GetDpiForWindowFn)(HWND);
    static const GetDpiForWindowFn s_pfn =
        FindFunction<GetDpiForWindowFn>(::GetModuleHandleW(L"user32.dll"), "GetDpiForWindow");
    return s_pfn ? s_pfn(hWnd) : 0;
}

// Windows 8.1: the effective dots per inch of the window's monitor.
UINT MonitorDpi(HWND hWnd)
{
    typedef HRESULT(WINAPI * GetDpiForMonitorFn)(HMONITOR, int, UINT*, UINT*);
    static const GetDpiForMonitorFn s_pfn =
        FindFunction<GetDpiForMonitorFn>(LoadSystemDll(L"shcore.dll"), "GetDpiForMonitor");
    const int kEffectiveDpi = 0;  // MDT_EFFECTIVE_DPI
    UINT nDpiX = 0;
    UINT nDpiY = 0;
    const HMONITOR hMonitor = ::MonitorFromWindow(hWnd, MONITOR_DEFAULTTONEAREST);
    if (!s_pfn || !hMonitor || FAILED(s_pfn(hMonitor, kEffectiveDpi, &nDpiX, &nDpiY)))
        return 0;
    return nDpiX < nDpiY ? nDpiX : nDpiY;
}

}  // namespace

BOOL ReadScreenDpi(int* pnDpiX, int* pnDpiY)
{
    const CWindowDCHandle screen = ScopedGetDC(nullptr);
    if (!screen)
        return FALSE;
    *pnDpiX = GetDeviceCaps(screen.get(), LOGPIXELSX);
    *pnDpiY = GetDeviceCaps(screen.get(), LOGPIXELSY);
    return TRUE;
}

BOOL ReadWindowDpi(HWND hWnd, int* pnDpi)
{
    if (!pnDpi)
        return FALSE;
    // Zero means no answer; a null window goes straight to the screen's values.
    UINT nDpi = hWnd ? WindowDpi(hWnd) : 0;
    if (!nDpi && hWnd)
        nDpi = MonitorDpi(hWnd);
    if (nDpi) {
        *pnDpi = static_cast<int>(nDpi);
        return TRUE;
    }
    int nDpiX = 0;
    int nDpiY = 0;
    // With 120 across and 96 down, the result is 96.
    if (!ReadScreenDpi(&nDpiX, &nDpiY))
        return FALSE;
    *pnDpi = nDpiX < nDpiY ? nDpiX : nDpiY;
    return TRUE;
}

BOOL ReadHighContrast()
{
    HIGHCONTRASTW contrast = {};
    // The system call requires the size to be filled in beforehand; a failed query reads as high
    // contrast off.
    contrast.cbSize = sizeof(contrast);
    return ::SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof(contrast), &contrast, 0)
           && (contrast.dwFlags & HCF_HIGHCONTRASTON) != 0;
}

// Bound by position: the order must match the fields of ManagerPlatform.
const ManagerPlatform g_systemManagerPlatform = {
    ReadScreenDpi,    ReadWindowDpi, ReadHighContrast, GetSysColor, Gdiplus::DllExports::GdipCreateFontFamilyFromName,
    Gdiplus::DllExports::GdipDrawString, Gdiplus::DllExports::GdipMeasureString,
    GetUserDefaultUILanguage, CreateThread, ExitProcess, SetForegroundWindow, FlashWindowEx,
    SystemParametersInfoW,
};

// Must stay below the table it copies, since objects in one source file are initialised in the
// order of their definitions.
ManagerPlatform g_managerPlatform = g_systemManagerPlatform;
