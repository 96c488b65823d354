// The recovery actions of the service's registration.
#pragma once

#include <windows.h>

// Asks the service control manager to start the service again after it
// crashed or ended with an error. Done by the service itself at every start,
// because every registration passes there: the installer's, and an earlier
// one that the setup only points at new files. Failures are silent.
void SetServiceRecoveryActions();
