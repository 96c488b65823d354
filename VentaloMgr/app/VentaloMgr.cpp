// Entry of the manager: the one application object runs it.
#include <windows.h>

#include "VentaloMgrApp.h"

namespace {

CVentaloMgrApp theApp;

}  // namespace

int WINAPI wWinMain(HINSTANCE hInstance, HINSTANCE, LPWSTR lpCmdLine, int nCmdShow)
{
    return ManagerWinMain(hInstance, lpCmdLine, nCmdShow);
}
