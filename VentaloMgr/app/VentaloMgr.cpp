// Entry of the manager. The application object that reads the command line
// and runs the dialogs takes over here once it exists; until then the program
// carries its resources and ends at once.
#include <windows.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR, int)
{
    return 0;
}
