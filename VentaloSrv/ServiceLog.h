// The service's entries in the Application log, under the source the
// installer registers with this program's message table (ServiceMessages.mc).
// A handful a day in normal use: starts and stops, reminders and the user's
// decisions, and failures that stop the service from doing its work.
#pragma once

#include <windows.h>

#include "ServiceMessages.h"

// Characters of a usage time as the entries show it, "4294967295:59".
const size_t kLogTimeChars = 16;

// "hours:minutes", the minutes in two digits.
void FormatLogTime(DWORD dwHours, DWORD dwMinutes, WCHAR (&szTime)[kLogTimeChars]);

// Writes one entry; its type follows the severity of the message id. At most
// two inserted strings. Nothing happens when the log cannot be reached.
void ReportServiceEvent(DWORD dwMessageId, LPCWSTR pszFirst = nullptr, LPCWSTR pszSecond = nullptr);

// The entries that carry usage times or numbers.
void ReportTimeEvent(DWORD dwMessageId, DWORD dwHours, DWORD dwMinutes);
void ReportStarted(DWORD dwPassedHours, DWORD dwPassedMinutes, DWORD dwCheckedHours, DWORD dwCheckedMinutes);
void ReportReminderShown(DWORD dwSessionId);
void ReportManagerNotStarted(DWORD dwSessionId, DWORD dwError);
void ReportPolicyApplied(LPCWSTR pszPolicy, DWORD dwValue);

// A value that could not be written is reported once; the next failure after
// a value was written again is reported again.
void ReportValueWrite(LPCWSTR pszValueName, LONG lResult);
