// GDI+ as the skin kit uses it, with the Windows headers it needs first and
// the owners of the objects it makes.
// Whoever draws with it must hold a GDI+ session (StartGdiplus) on the
// thread that runs the dialogs.
#pragma once

#include <windows.h>
#include <objidl.h>

#include <gdiplus.h>

#include "ScopedHandles.h"

// Owners of the GDI+ objects the skin kit makes: pictures made with new, and
// what the flat API creates, each freed by its own delete call.
template <class T>
struct GdiplusNewTraits {
    typedef T* Type;
    static Type Invalid() { return nullptr; }
    static void Close(Type p) { delete p; }
};
template <class T>
using CGdiplusObject = CScopedHandle<GdiplusNewTraits<T>>;
typedef CGdiplusObject<Gdiplus::Bitmap> CGdiplusBitmap;
typedef CGdiplusObject<Gdiplus::Image> CGdiplusImage;

typedef CScopedHandle<NullHandleTraits<Gdiplus::GpGraphics*, Gdiplus::DllExports::GdipDeleteGraphics>>
    CGdiplusGraphics;
typedef CScopedHandle<NullHandleTraits<Gdiplus::GpFont*, Gdiplus::DllExports::GdipDeleteFont>> CGdiplusFont;
typedef CScopedHandle<NullHandleTraits<Gdiplus::GpFontFamily*, Gdiplus::DllExports::GdipDeleteFontFamily>>
    CGdiplusFontFamily;
typedef CScopedHandle<NullHandleTraits<Gdiplus::GpStringFormat*, Gdiplus::DllExports::GdipDeleteStringFormat>>
    CGdiplusStringFormat;
typedef CScopedHandle<NullHandleTraits<Gdiplus::GpSolidFill*, Gdiplus::DllExports::GdipDeleteBrush>>
    CGdiplusSolidFill;

// A GDI+ session: started by StartGdiplus, shut down when its owner goes,
// after every GDI+ object made in it is gone.
struct GdiplusSessionTraits {
    typedef ULONG_PTR Type;
    static Type Invalid() { return 0; }
    static void Close(Type token) { Gdiplus::GdiplusShutdown(token); }
};
typedef CScopedHandle<GdiplusSessionTraits> CGdiplusSession;

// Starts GDI+ for the caller; empty when it cannot be started.
inline CGdiplusSession StartGdiplus()
{
    Gdiplus::GdiplusStartupInput input;
    ULONG_PTR token = 0;
    return Gdiplus::GdiplusStartup(&token, &input, nullptr) == Gdiplus::Ok ? CGdiplusSession(token)
                                                                          : CGdiplusSession();
}
