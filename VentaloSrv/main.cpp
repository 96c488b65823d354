#include "DllSearch.h"
#include "ServiceHost.h"

int wmain()
{
    SearchSystemDirectoryForDlls();
    // Started from a command line instead of by the service control manager,
    // the dispatcher fails at once and the process simply ends.
    RunServiceDispatcher();
    return 0;
}
