#pragma once

#include <windows.h>

// Sets one of the service's named events; TRUE when it was delivered (opened
// and set). When the service is not running the event does not exist and
// nothing happens.
BOOL SignalServiceEvent(LPCWSTR pszEventName);
