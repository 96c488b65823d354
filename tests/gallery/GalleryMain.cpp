// ControlGallery [-scale=1.25] [-long] [-missing]: shows the gallery dialog
// until it is closed (Esc or its close button).
#include <windows.h>

#include "DisplayScale.h"
#include "GalleryDialog.h"
#include "SkinGdiplus.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR, int)
{
    GalleryOptions options;
    int nArgs = 0;
    LPWSTR* ppArgs = CommandLineToArgvW(GetCommandLineW(), &nArgs);
    for (int i = 1; ppArgs && i < nArgs; ++i) {
        if (wcscmp(ppArgs[i], L"-scale=1.25") == 0)
            g_fDisplayScale = 1.25f;
        else if (wcscmp(ppArgs[i], L"-long") == 0)
            options.bLongCaptions = true;
        else if (wcscmp(ppArgs[i], L"-missing") == 0)
            options.bMissingPictures = true;
    }
    LocalFree(ppArgs);
    g_fTextScale = g_fDisplayScale;

    ULONG_PTR token = 0;
    Gdiplus::GdiplusStartupInput input;
    if (Gdiplus::GdiplusStartup(&token, &input, nullptr) != Gdiplus::Ok)
        return 1;
    int nResult = 0;
    {
        CGalleryDialog dialog(options);
        nResult = static_cast<int>(dialog.DoModal());
    }
    Gdiplus::GdiplusShutdown(token);
    return nResult == -1 ? 2 : 0;
}
