#include "EventSignal.h"

void SignalServiceEvent(LPCWSTR pszEventName)
{
    HANDLE hEvent = OpenEventW(EVENT_MODIFY_STATE, FALSE, pszEventName);
    if (!hEvent)
        return;
    SetEvent(hEvent);
    CloseHandle(hEvent);
}
