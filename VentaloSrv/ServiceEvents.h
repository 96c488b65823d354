// The six machine-wide events the service owns.
#pragma once

#include <windows.h>

struct ServiceEvents {
    HANDLE hFuncEnable;
    HANDLE hFuncDisable;
    HANDLE hRemindLater;
    HANDLE hTimeReset;
    HANDLE hTimeUpdate;
    HANDLE hConfigUpdate;
};

// Creates every event whose handle is still null, with a security descriptor
// that lets every user open them to set and to wait on them, and no more.
// No event is created when the descriptor cannot be built. Returns whether the
// descriptor's access list could be set.
BOOL CreateServiceEvents(ServiceEvents* pEvents);

// Closes the handles that are open and clears them.
void CloseServiceEvents(ServiceEvents* pEvents);
