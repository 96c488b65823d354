#pragma once

#include <windows.h>

// Sets one of the service's named events. When the service is not running the
// event does not exist and nothing happens.
void SignalServiceEvent(LPCWSTR pszEventName);
