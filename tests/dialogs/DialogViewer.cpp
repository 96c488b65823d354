// DialogViewer -page=N [-scale=S] [-texts=C:\dir\] (tests only): opens a
// page (1 to 3) or a result message (4 to 7) of the manager, on a thread of
// its own as the manager does, and ends when the dialogs are done.
#include <windows.h>

#include <string>

#include "CommandLineArgs.h"
#include "DialogHost.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR, int)
{
    int nState = 1;
    float fScale = 1.0f;
    std::wstring texts;
    const CCommandLineArgs args;
    for (int i = 1; i < args.Count(); ++i) {
        const std::wstring arg = args[i];
        if (arg.rfind(L"-page=", 0) == 0)
            nState = _wtoi(arg.c_str() + 6);
        else if (arg.rfind(L"-scale=", 0) == 0)
            fScale = static_cast<float>(_wtof(arg.c_str() + 7));
        else if (arg.rfind(L"-texts=", 0) == 0)
            texts = arg.substr(7);
    }
    SetDialogScale(fScale);
    InitDialogTexts(texts);
    CDialogRun run(nState);
    run.WaitForEnd(INFINITE);
    return 0;
}
