#include "ServiceRecovery.h"

#include "ScopedHandles.h"
#include "ServicePlatform.h"
#include "VentaloNames.h"

namespace {

// Handles from the service control manager go back through the seam that
// gave them.
struct PlatformServiceHandleTraits {
    typedef SC_HANDLE Type;
    static Type Invalid() { return NULL; }
    static void Close(Type hService) { g_platform.pfnCloseServiceHandle(hService); }
};
typedef CScopedHandle<PlatformServiceHandleTraits> CPlatformServiceHandle;

// A minute after each of the first two failures, ten minutes after every
// further one; the count starts again after a day without failures.
const DWORD kResetPeriodSeconds = 24 * 60 * 60;
const DWORD kFirstRestartMs = 60 * 1000;
const DWORD kLaterRestartMs = 10 * 60 * 1000;

}  // namespace

void SetServiceRecoveryActions()
{
    CPlatformServiceHandle manager(g_platform.pfnOpenSCManager(NULL, NULL, SC_MANAGER_CONNECT));
    if (!manager)
        return;
    // A restart action needs the right to start the service as well.
    CPlatformServiceHandle service(
        g_platform.pfnOpenService(manager.get(), VENTALO_SERVICE_NAME, SERVICE_CHANGE_CONFIG | SERVICE_START));
    if (!service)
        return;
    SC_ACTION actions[] = {
        { SC_ACTION_RESTART, kFirstRestartMs },
        { SC_ACTION_RESTART, kFirstRestartMs },
        { SC_ACTION_RESTART, kLaterRestartMs },
    };
    SERVICE_FAILURE_ACTIONSW failureActions = { kResetPeriodSeconds, NULL, NULL, ARRAYSIZE(actions), actions };
    g_platform.pfnChangeServiceConfig2(service.get(), SERVICE_CONFIG_FAILURE_ACTIONS, &failureActions);
    // Also when the service reports stopped with an error, not only when its
    // process dies.
    SERVICE_FAILURE_ACTIONS_FLAG onErrors = { TRUE };
    g_platform.pfnChangeServiceConfig2(service.get(), SERVICE_CONFIG_FAILURE_ACTIONS_FLAG, &onErrors);
}
