/*
 * Opens an existing event just long enough to set it.
 */
#include "EventSignal.h"

#include "ScopedHandles.h"

BOOL SignalServiceEvent(LPCWSTR pszEventName)
{
    CKernelHandle event(OpenEventW(EVENT_MODIFY_STATE, FALSE, pszEventName));
    return event && SetEvent(event.get());
}
