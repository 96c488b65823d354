// The GDI+ functions the manager calls, taken from the system's gdiplus.dll
// when first called instead of through the program's import table. The
// loader resolves a static import before the program's first instruction, and
// for a DLL that is not one of the system's known DLLs it looks beside the
// program first; loaded here, gdiplus.dll comes from the system directory
// only, whatever lies beside the manager.
//
// The definitions stand in for those of the import library: the GDI+ headers
// declare the functions, the wrapper classes call them, and the linker finds
// them here. A function the system's gdiplus.dll lacks fails as GDI+ reports a
// system error (Win32Error), and no object is ever made.
#include <windows.h>

#include <gdiplus.h>

#include "DllSearch.h"

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

namespace {

// Loaded once and kept for the life of the process: GDI+ objects may be
// freed as late as the process's exit, and their code must still be there.
HMODULE GdiplusModule()
{
    static HMODULE volatile s_hModule;
    HMODULE hModule = s_hModule;
    if (!hModule) {
        hModule = LoadSystemDll(L"gdiplus.dll");
        // Two threads may load it at once; the extra reference is harmless.
        if (hModule)
            s_hModule = hModule;
    }
    return hModule;
}

template <class R>
R Failed()
{
    SetLastError(ERROR_PROC_NOT_FOUND);
    return R();
}

template <>
GpStatus Failed<GpStatus>()
{
    SetLastError(ERROR_PROC_NOT_FOUND);
    return Win32Error;
}

template <>
void Failed<void>()
{
}

// Calls the function of that name through *pSlot, looking it up on the first
// call. Pointer-sized stores are atomic, so threads that race to look it up
// store the same address.
template <class R, class... Params, class... Args>
R Forward(R(WINGDIPAPI* volatile& pfn)(Params...), const char* pszName, Args... args)
{
    R(WINGDIPAPI * pfnCall)(Params...) = pfn;
    if (!pfnCall) {
        HMODULE hModule = GdiplusModule();
        if (hModule)
            pfnCall = reinterpret_cast<R(WINGDIPAPI*)(Params...)>(
                reinterpret_cast<void (*)()>(GetProcAddress(hModule, pszName)));
        if (!pfnCall)
            return Failed<R>();
        pfn = pfnCall;
    }
    return pfnCall(args...);
}

}  // namespace

namespace Gdiplus {
namespace DllExports {
extern "C" {

GpStatus WINGDIPAPI GdiplusStartup(ULONG_PTR* a0, const GdiplusStartupInput* a1, GdiplusStartupOutput* a2)
{
    static decltype(&GdiplusStartup) volatile s_pfn;
    return Forward(s_pfn, "GdiplusStartup", a0, a1, a2);
}

void WINGDIPAPI GdiplusShutdown(ULONG_PTR a0)
{
    static decltype(&GdiplusShutdown) volatile s_pfn;
    return Forward(s_pfn, "GdiplusShutdown", a0);
}

void* WINGDIPAPI GdipAlloc(size_t a0)
{
    static decltype(&GdipAlloc) volatile s_pfn;
    return Forward(s_pfn, "GdipAlloc", a0);
}

void WINGDIPAPI GdipFree(void* a0)
{
    static decltype(&GdipFree) volatile s_pfn;
    return Forward(s_pfn, "GdipFree", a0);
}

GpStatus WINGDIPAPI GdipBitmapLockBits(GpBitmap* a0, const GpRect* a1, UINT a2, PixelFormat a3, BitmapData* a4)
{
    static decltype(&GdipBitmapLockBits) volatile s_pfn;
    return Forward(s_pfn, "GdipBitmapLockBits", a0, a1, a2, a3, a4);
}

GpStatus WINGDIPAPI GdipBitmapUnlockBits(GpBitmap* a0, BitmapData* a1)
{
    static decltype(&GdipBitmapUnlockBits) volatile s_pfn;
    return Forward(s_pfn, "GdipBitmapUnlockBits", a0, a1);
}

GpStatus WINGDIPAPI GdipCloneBitmapAreaI(INT a0, INT a1, INT a2, INT a3, PixelFormat a4, GpBitmap* a5, GpBitmap** a6)
{
    static decltype(&GdipCloneBitmapAreaI) volatile s_pfn;
    return Forward(s_pfn, "GdipCloneBitmapAreaI", a0, a1, a2, a3, a4, a5, a6);
}

GpStatus WINGDIPAPI GdipCloneImage(GpImage* a0, GpImage** a1)
{
    static decltype(&GdipCloneImage) volatile s_pfn;
    return Forward(s_pfn, "GdipCloneImage", a0, a1);
}

GpStatus WINGDIPAPI GdipCreateBitmapFromScan0(INT a0, INT a1, INT a2, PixelFormat a3, BYTE* a4, GpBitmap** a5)
{
    static decltype(&GdipCreateBitmapFromScan0) volatile s_pfn;
    return Forward(s_pfn, "GdipCreateBitmapFromScan0", a0, a1, a2, a3, a4, a5);
}

GpStatus WINGDIPAPI GdipCreateBitmapFromStream(IStream* a0, GpBitmap** a1)
{
    static decltype(&GdipCreateBitmapFromStream) volatile s_pfn;
    return Forward(s_pfn, "GdipCreateBitmapFromStream", a0, a1);
}

GpStatus WINGDIPAPI GdipCreateFont(const GpFontFamily* a0, REAL a1, INT a2, Unit a3, GpFont** a4)
{
    static decltype(&GdipCreateFont) volatile s_pfn;
    return Forward(s_pfn, "GdipCreateFont", a0, a1, a2, a3, a4);
}

GpStatus WINGDIPAPI GdipCreateFontFamilyFromName(const WCHAR* a0, GpFontCollection* a1, GpFontFamily** a2)
{
    static decltype(&GdipCreateFontFamilyFromName) volatile s_pfn;
    return Forward(s_pfn, "GdipCreateFontFamilyFromName", a0, a1, a2);
}

GpStatus WINGDIPAPI GdipCreateFromHDC(HDC a0, GpGraphics** a1)
{
    static decltype(&GdipCreateFromHDC) volatile s_pfn;
    return Forward(s_pfn, "GdipCreateFromHDC", a0, a1);
}

GpStatus WINGDIPAPI GdipCreateHBITMAPFromBitmap(GpBitmap* a0, HBITMAP* a1, ARGB a2)
{
    static decltype(&GdipCreateHBITMAPFromBitmap) volatile s_pfn;
    return Forward(s_pfn, "GdipCreateHBITMAPFromBitmap", a0, a1, a2);
}

GpStatus WINGDIPAPI GdipCreateSolidFill(ARGB a0, GpSolidFill** a1)
{
    static decltype(&GdipCreateSolidFill) volatile s_pfn;
    return Forward(s_pfn, "GdipCreateSolidFill", a0, a1);
}

GpStatus WINGDIPAPI GdipCreateStringFormat(INT a0, LANGID a1, GpStringFormat** a2)
{
    static decltype(&GdipCreateStringFormat) volatile s_pfn;
    return Forward(s_pfn, "GdipCreateStringFormat", a0, a1, a2);
}

GpStatus WINGDIPAPI GdipDeleteBrush(GpBrush* a0)
{
    static decltype(&GdipDeleteBrush) volatile s_pfn;
    return Forward(s_pfn, "GdipDeleteBrush", a0);
}

GpStatus WINGDIPAPI GdipDeleteFont(GpFont* a0)
{
    static decltype(&GdipDeleteFont) volatile s_pfn;
    return Forward(s_pfn, "GdipDeleteFont", a0);
}

GpStatus WINGDIPAPI GdipDeleteFontFamily(GpFontFamily* a0)
{
    static decltype(&GdipDeleteFontFamily) volatile s_pfn;
    return Forward(s_pfn, "GdipDeleteFontFamily", a0);
}

GpStatus WINGDIPAPI GdipDeleteGraphics(GpGraphics* a0)
{
    static decltype(&GdipDeleteGraphics) volatile s_pfn;
    return Forward(s_pfn, "GdipDeleteGraphics", a0);
}

GpStatus WINGDIPAPI GdipDeleteStringFormat(GpStringFormat* a0)
{
    static decltype(&GdipDeleteStringFormat) volatile s_pfn;
    return Forward(s_pfn, "GdipDeleteStringFormat", a0);
}

GpStatus WINGDIPAPI GdipDisposeImage(GpImage* a0)
{
    static decltype(&GdipDisposeImage) volatile s_pfn;
    return Forward(s_pfn, "GdipDisposeImage", a0);
}

GpStatus WINGDIPAPI GdipDrawImageRectI(GpGraphics* a0, GpImage* a1, INT a2, INT a3, INT a4, INT a5)
{
    static decltype(&GdipDrawImageRectI) volatile s_pfn;
    return Forward(s_pfn, "GdipDrawImageRectI", a0, a1, a2, a3, a4, a5);
}

GpStatus WINGDIPAPI GdipDrawString(GpGraphics* a0, const WCHAR* a1, INT a2, const GpFont* a3, const RectF* a4, const GpStringFormat* a5, const GpBrush* a6)
{
    static decltype(&GdipDrawString) volatile s_pfn;
    return Forward(s_pfn, "GdipDrawString", a0, a1, a2, a3, a4, a5, a6);
}

GpStatus WINGDIPAPI GdipGetGenericFontFamilySansSerif(GpFontFamily** a0)
{
    static decltype(&GdipGetGenericFontFamilySansSerif) volatile s_pfn;
    return Forward(s_pfn, "GdipGetGenericFontFamilySansSerif", a0);
}

GpStatus WINGDIPAPI GdipGetImageGraphicsContext(GpImage* a0, GpGraphics** a1)
{
    static decltype(&GdipGetImageGraphicsContext) volatile s_pfn;
    return Forward(s_pfn, "GdipGetImageGraphicsContext", a0, a1);
}

GpStatus WINGDIPAPI GdipGetImageHeight(GpImage* a0, UINT* a1)
{
    static decltype(&GdipGetImageHeight) volatile s_pfn;
    return Forward(s_pfn, "GdipGetImageHeight", a0, a1);
}

GpStatus WINGDIPAPI GdipGetImagePixelFormat(GpImage* a0, PixelFormat* a1)
{
    static decltype(&GdipGetImagePixelFormat) volatile s_pfn;
    return Forward(s_pfn, "GdipGetImagePixelFormat", a0, a1);
}

GpStatus WINGDIPAPI GdipGetImageWidth(GpImage* a0, UINT* a1)
{
    static decltype(&GdipGetImageWidth) volatile s_pfn;
    return Forward(s_pfn, "GdipGetImageWidth", a0, a1);
}

GpStatus WINGDIPAPI GdipLoadImageFromStream(IStream* a0, GpImage** a1)
{
    static decltype(&GdipLoadImageFromStream) volatile s_pfn;
    return Forward(s_pfn, "GdipLoadImageFromStream", a0, a1);
}

GpStatus WINGDIPAPI GdipMeasureString(GpGraphics* a0, const WCHAR* a1, INT a2, const GpFont* a3, const RectF* a4, const GpStringFormat* a5, RectF* a6, INT* a7, INT* a8)
{
    static decltype(&GdipMeasureString) volatile s_pfn;
    return Forward(s_pfn, "GdipMeasureString", a0, a1, a2, a3, a4, a5, a6, a7, a8);
}

GpStatus WINGDIPAPI GdipSetStringFormatAlign(GpStringFormat* a0, StringAlignment a1)
{
    static decltype(&GdipSetStringFormatAlign) volatile s_pfn;
    return Forward(s_pfn, "GdipSetStringFormatAlign", a0, a1);
}

GpStatus WINGDIPAPI GdipSetStringFormatHotkeyPrefix(GpStringFormat* a0, INT a1)
{
    static decltype(&GdipSetStringFormatHotkeyPrefix) volatile s_pfn;
    return Forward(s_pfn, "GdipSetStringFormatHotkeyPrefix", a0, a1);
}

GpStatus WINGDIPAPI GdipSetStringFormatLineAlign(GpStringFormat* a0, StringAlignment a1)
{
    static decltype(&GdipSetStringFormatLineAlign) volatile s_pfn;
    return Forward(s_pfn, "GdipSetStringFormatLineAlign", a0, a1);
}

GpStatus WINGDIPAPI GdipSetStringFormatTrimming(GpStringFormat* a0, StringTrimming a1)
{
    static decltype(&GdipSetStringFormatTrimming) volatile s_pfn;
    return Forward(s_pfn, "GdipSetStringFormatTrimming", a0, a1);
}

GpStatus WINGDIPAPI GdipSetInterpolationMode(GpGraphics* a0, InterpolationMode a1)
{
    static decltype(&GdipSetInterpolationMode) volatile s_pfn;
    return Forward(s_pfn, "GdipSetInterpolationMode", a0, a1);
}

GpStatus WINGDIPAPI GdipSetTextContrast(GpGraphics* a0, UINT a1)
{
    static decltype(&GdipSetTextContrast) volatile s_pfn;
    return Forward(s_pfn, "GdipSetTextContrast", a0, a1);
}

GpStatus WINGDIPAPI GdipSetTextRenderingHint(GpGraphics* a0, TextRenderingHint a1)
{
    static decltype(&GdipSetTextRenderingHint) volatile s_pfn;
    return Forward(s_pfn, "GdipSetTextRenderingHint", a0, a1);
}

}  // extern "C"
}  // namespace DllExports
}  // namespace Gdiplus
