// The product's service as the setup handles it over an earlier installation:
// stopped and started again in place, never deleted and re-created, so that
// another program holding a handle to it (a services console, a monitoring
// agent) cannot make the service vanish once that handle is closed.
#pragma once

#include <windows.h>

#include "HelperResult.h"

// Stops the service and waits until its process has ended, so that its
// program file can be replaced. Done when no such service exists.
HelperResult StopProductService();

// Points the service at "<directory>\VentaloSrv.exe" (directory without a
// trailing backslash) as an automatic service, starts it and checks that it
// runs from there. HELPER_SERVICE_MISSING when it is not registered at all.
HelperResult StartProductService(LPCWSTR pszDirectory);

// Whether the uninstaller's removal took: done when no such service exists,
// HELPER_SERVICE_MARKED_FOR_DELETION when it goes once another program lets
// go of it (at the latest at the next restart), else
// HELPER_SERVICE_STILL_PRESENT.
HelperResult CheckProductServiceRemoved();
