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

// Creates every event whose handle is still null, owned by the service's own
// account (the local system account), with a security descriptor that lets every user open them to set
// and to wait on them, and no more. An event of the name that the service's
// previous run left behind (still held by a page) is opened with set and wait
// rights; an object of the name that is not such an event leaves its handle
// null. No event is created when the descriptor cannot be built. Returns
// whether the descriptor could be built.
BOOL CreateServiceEvents(ServiceEvents* pEvents);

// Whether a handle is still null.
BOOL HasMissingServiceEvents(const ServiceEvents& events);

// The names of the events whose handles are still null, separated by ", ".
void NameMissingServiceEvents(const ServiceEvents& events, LPWSTR pszNames, size_t cchNames);

// Closes the handles that are open and clears them.
void CloseServiceEvents(ServiceEvents* pEvents);
