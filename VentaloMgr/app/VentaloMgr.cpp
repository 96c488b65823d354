// Entry of the manager: the one application object runs it.
#include <windows.h>

#include "DllSearch.h"
#include "VentaloMgrApp.h"

namespace {

CVentaloMgrApp theApp;

}  // namespace

int WINAPI wWinMain(HINSTANCE hInstance, HINSTANCE, LPWSTR lpCmdLine, int nCmdShow)
{
    SearchSystemDirectoryForDlls();
    return ManagerWinMain(hInstance, lpCmdLine, nCmdShow);
}
