#include "ServiceLog.h"

#include <strsafe.h>

#include "ScopedHandles.h"
#include "ServicePlatform.h"
#include "SettingsStore.h"
#include "VentaloNames.h"

namespace {

// Through the platform table, as the source is opened.
struct EventSourceTraits {
    typedef HANDLE Type;
    static Type Invalid() { return nullptr; }
    static void Close(Type h) { g_platform.pfnDeregisterEventSource(h); }
};
typedef CScopedHandle<EventSourceTraits> CEventSource;

// Decimal digits of a DWORD and the terminator.
const size_t kNumberChars = 11;

// Whether the last write failed; written by the worker only.
BOOL g_bWriteFailing = FALSE;

WORD EventTypeOf(DWORD dwMessageId)
{
    switch (dwMessageId >> 30) {
    case 3:
        return EVENTLOG_ERROR_TYPE;
    case 2:
        return EVENTLOG_WARNING_TYPE;
    default:
        return EVENTLOG_INFORMATION_TYPE;
    }
}

void FormatNumber(DWORD dwValue, WCHAR (&szNumber)[kNumberChars])
{
    StringCchPrintfW(szNumber, kNumberChars, L"%lu", dwValue);
}

// The usage time as stored: the worker writes it through on every change,
// so the registry is current also for the control handler's thread.
void FormatStoredUsage(WCHAR (&szTime)[kLogTimeChars])
{
    DWORD dwHours = 0;
    DWORD dwMinutes = 0;
    ReadRegistryDword(VALUE_PASSED_HOURS, &dwHours);
    ReadRegistryDword(VALUE_PASSED_MINUTES, &dwMinutes);
    FormatLogTime(dwHours, dwMinutes, szTime);
}

}  // namespace

void FormatLogTime(DWORD dwHours, DWORD dwMinutes, WCHAR (&szTime)[kLogTimeChars])
{
    StringCchPrintfW(szTime, kLogTimeChars, L"%lu:%02lu", dwHours, dwMinutes);
}

// The source is opened for each entry: entries are rare, and no handle is
// shared between the worker and the control handler's thread.
void ReportServiceEvent(DWORD dwMessageId, LPCWSTR pszFirst, LPCWSTR pszSecond)
{
    CEventSource source(g_platform.pfnRegisterEventSource(nullptr, VENTALO_EVENT_SOURCE));
    if (!source)
        return;
    LPCWSTR strings[] = { pszFirst, pszSecond };
    const WORD wCount = pszSecond ? 2 : pszFirst ? 1 : 0;
    g_platform.pfnReportEvent(source.get(), EventTypeOf(dwMessageId), 0, dwMessageId, nullptr, wCount, 0,
                              wCount ? strings : nullptr, nullptr);
}

void ReportTimeEvent(DWORD dwMessageId, DWORD dwHours, DWORD dwMinutes)
{
    WCHAR szTime[kLogTimeChars];
    FormatLogTime(dwHours, dwMinutes, szTime);
    ReportServiceEvent(dwMessageId, szTime);
}

void ReportStarted(DWORD dwPassedHours, DWORD dwPassedMinutes, DWORD dwCheckedHours, DWORD dwCheckedMinutes)
{
    WCHAR szUsage[kLogTimeChars];
    WCHAR szPoint[kLogTimeChars];
    FormatLogTime(dwPassedHours, dwPassedMinutes, szUsage);
    FormatLogTime(dwCheckedHours, dwCheckedMinutes, szPoint);
    ReportServiceEvent(MSG_SERVICE_STARTED, szUsage, szPoint);
}

void ReportReminderShown(DWORD dwSessionId)
{
    WCHAR szSession[kNumberChars];
    WCHAR szUsage[kLogTimeChars];
    FormatNumber(dwSessionId, szSession);
    FormatStoredUsage(szUsage);
    ReportServiceEvent(MSG_REMINDER_SHOWN, szSession, szUsage);
}

void ReportManagerNotStarted(DWORD dwSessionId, DWORD dwError)
{
    WCHAR szSession[kNumberChars];
    WCHAR szError[kNumberChars];
    FormatNumber(dwSessionId, szSession);
    FormatNumber(dwError, szError);
    ReportServiceEvent(MSG_MANAGER_NOT_STARTED, szSession, szError);
}

void ReportPolicyApplied(LPCWSTR pszPolicy, DWORD dwValue)
{
    WCHAR szValue[kNumberChars];
    FormatNumber(dwValue, szValue);
    ReportServiceEvent(MSG_POLICY_APPLIED, pszPolicy, szValue);
}

void ReportValueWrite(LPCWSTR pszValueName, LONG lResult)
{
    if (lResult == ERROR_SUCCESS) {
        g_bWriteFailing = FALSE;
        return;
    }
    if (g_bWriteFailing)
        return;
    g_bWriteFailing = TRUE;
    WCHAR szError[kNumberChars];
    FormatNumber(static_cast<DWORD>(lResult), szError);
    ReportServiceEvent(MSG_VALUE_NOT_WRITTEN, pszValueName, szError);
}
