// ControlGallery [-scale=1.25] [-long] [-missing]: shows the gallery dialog
// until it is closed (Esc or its close button).
#include <windows.h>

#include "CommandLineArgs.h"
#include "DisplayScale.h"
#include "GalleryDialog.h"
#include "SkinGdiplus.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR, int)
{
    GalleryOptions options;
    const CCommandLineArgs args;
    for (int i = 1; i < args.Count(); ++i) {
        if (args.Is(i, L"-scale=1.25"))
            g_fDisplayScale = 1.25f;
        else if (args.Is(i, L"-long"))
            options.bLongCaptions = true;
        else if (args.Is(i, L"-missing"))
            options.bMissingPictures = true;
    }
    g_fTextScale = g_fDisplayScale;

    const CGdiplusSession gdiplus = StartGdiplus();
    if (!gdiplus)
        return 1;
    CGalleryDialog dialog(options);
    return dialog.DoModal() == -1 ? 2 : 0;
}
