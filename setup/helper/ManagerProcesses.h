// Ending every process that runs a given program, in any session and on any
// desktop: the setup must free the manager's file whoever runs it, and a
// window search on the setup's own desktop finds only a few of them.
#pragma once

#include <windows.h>

#include "HelperResult.h"

// Asks each process running pszProgram (a full path) to end through its
// manager frame where the frame is on a desktop of the helper's window
// station, waits for it, and ends by force what is still running then.
// HELPER_PROCESS_NOT_ENDED when one of them outlives all that.
HelperResult EndProcessesRunning(LPCWSTR pszProgram);
