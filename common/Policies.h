// Settings an organization fixes through Group Policy (or a management tool
// writing the same policy key). A valid policy value takes precedence over
// the stored setting of the same meaning for as long as it is present; an
// invalid one counts as missing. The programs only read the policy key.
#pragma once

#include <windows.h>

// Under HKEY_LOCAL_MACHINE, beside the stored settings' key; not redirected
// for 32-bit programs on 64-bit Windows.
#define VENTALO_POLICY_KEY_PATH L"SOFTWARE\\Policies\\Norvik\\Norvik Ventalo"

enum PolicyIndex {
    PolicyReminderHours,     // the threshold, in whole hours
    PolicyPostponeHours,     // the postponement, in whole hours, not above the threshold in force
    PolicyRemindersEnabled,  // 0 or 1: reminders forced off or on
    PolicyUsersMayTurnOff,   // 0: the settings page cannot switch reminders off
    kPolicyCount
};

// Every policy value with the range the programs accept, REG_DWORD only. The
// administrative template describes the same values.
struct PolicyDefinition {
    LPCWSTR pszValueName;
    DWORD dwMinimum;
    DWORD dwMaximum;
};
extern const PolicyDefinition kPolicyDefinitions[kPolicyCount];

struct Policies {
    BOOL bSet[kPolicyCount];
    DWORD dwValue[kPolicyCount];
};

// Reads the policy values that are present, REG_DWORD and within their
// ranges. A PostponeHours above the threshold in force is left out where the
// threshold is known (LoadUsageTimes).
void ReadPolicies(Policies* pPolicies);

BOOL SamePolicies(const Policies& a, const Policies& b);

// Whether the settings page may switch reminders off, and whether any policy
// is in force (the page then says that some settings are managed).
BOOL MayTurnRemindersOff(const Policies& policies);
BOOL AnyPolicySet(const Policies& policies);
