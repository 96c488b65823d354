// Entry of the manager: the one application object runs it.
#include <windows.h>

#include "VentaloMgrApp.h"

namespace {

CVentaloMgrApp theApp;

}  // namespace

int WINAPI wWinMain(HINSTANCE hInstance, HINSTANCE, LPWSTR lpCmdLine, int nCmdShow)
{
    const int nExitCode = WfxWinMain(hInstance, lpCmdLine, nCmdShow);
    // A dialog thread that did not end when the dialogs were stopped may
    // still use the program's globals: end the process before the runtime
    // destroys them under it.
    if (CMainFrame::DialogThreadAbandoned())
        ::ExitProcess(static_cast<UINT>(nExitCode));
    return nExitCode;
}
