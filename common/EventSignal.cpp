#include "EventSignal.h"

#include "ScopedHandles.h"

void SignalServiceEvent(LPCWSTR pszEventName)
{
    CKernelHandle event(OpenEventW(EVENT_MODIFY_STATE, FALSE, pszEventName));
    if (event)
        SetEvent(event.get());
}
