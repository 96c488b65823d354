// The platform calls through which the manager meets what a test must choose
// or watch: the screen's and the monitors' resolution, high contrast and the
// system's colours, the fonts, the texts drawn, the user's language, the
// dialog thread and the end of the process. The manager binds the real
// functions; tests replace single entries and restore g_systemManagerPlatform.
// It is the manager's lowest library (with the GDI+ imports), so that every
// part of the manager reads the one table.
#pragma once

#include "SkinGdiplus.h"

// The screen's logical dots per inch, read from a screen context: what
// pfnReadScreenDpi binds.
BOOL ReadScreenDpi(int* pnDpiX, int* pnDpiY);

// The dots per inch of the monitor a window is on, where the system scales
// each monitor on its own (Windows 8.1 and later); else the screen's, the
// smaller of its two values: what pfnReadWindowDpi binds.
BOOL ReadWindowDpi(HWND hWnd, int* pnDpi);

// Whether the user's high-contrast setting is on (SPI_GETHIGHCONTRAST,
// HCF_HIGHCONTRASTON): what pfnReadHighContrast binds.
BOOL ReadHighContrast();

struct ManagerPlatform {
    // The screen's logical dots per inch, horizontally and vertically.
    BOOL (*pfnReadScreenDpi)(int* pnDpiX, int* pnDpiY);
    // The dots per inch of the monitor a window is on.
    BOOL (*pfnReadWindowDpi)(HWND hWnd, int* pnDpi);
    // Whether high contrast is on, and the system's colours (COLOR_WINDOW
    // ...), which the skin draws with while it is.
    BOOL (*pfnReadHighContrast)();
    DWORD(WINAPI* pfnGetSysColor)(int nIndex);
    // Every face the texts ask for is opened through this.
    Gdiplus::GpStatus(WINGDIPAPI* pfnGdipCreateFontFamilyFromName)(const WCHAR* pszName,
                                                                   Gdiplus::GpFontCollection* pCollection,
                                                                   Gdiplus::GpFontFamily** ppFamily);
    // Every text is drawn and measured through these.
    Gdiplus::GpStatus(WINGDIPAPI* pfnGdipDrawString)(Gdiplus::GpGraphics* pGraphics, const WCHAR* pszText, INT nLength,
                                                     const Gdiplus::GpFont* pFont, const Gdiplus::RectF* pLayout,
                                                     const Gdiplus::GpStringFormat* pFormat,
                                                     const Gdiplus::GpBrush* pBrush);
    Gdiplus::GpStatus(WINGDIPAPI* pfnGdipMeasureString)(Gdiplus::GpGraphics* pGraphics, const WCHAR* pszText,
                                                        INT nLength, const Gdiplus::GpFont* pFont,
                                                        const Gdiplus::RectF* pLayout,
                                                        const Gdiplus::GpStringFormat* pFormat,
                                                        Gdiplus::RectF* pBox, INT* pnCodepointsFitted,
                                                        INT* pnLinesFilled);
    LANGID(WINAPI* pfnGetUserDefaultUILanguage)(void);
    // How the frame starts the dialog thread.
    HANDLE(WINAPI* pfnCreateThread)(LPSECURITY_ATTRIBUTES, SIZE_T, LPTHREAD_START_ROUTINE, LPVOID, DWORD, LPDWORD);
    // How the program ends the process when a dialog thread did not end.
    void(WINAPI* pfnExitProcess)(UINT);
    // How an opening dialog asks for the foreground, which the system may
    // refuse a program started from the service, and how it then asks for
    // the user's attention on its taskbar button instead.
    BOOL(WINAPI* pfnSetForegroundWindow)(HWND);
    BOOL(WINAPI* pfnFlashWindowEx)(PFLASHWINFO);
    // The user's settings the skin follows (the focus border's width and
    // height).
    BOOL(WINAPI* pfnSystemParametersInfoW)(UINT, UINT, PVOID, UINT);
};

extern ManagerPlatform g_managerPlatform;

// The real bindings, for tests that restore them.
extern const ManagerPlatform g_systemManagerPlatform;
