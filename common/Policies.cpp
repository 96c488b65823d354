/*
 * Reads the policy values into a snapshot of flags and numbers, and answers questions about such
 * snapshots. PolicyIndex ties the parts together: one index picks a value's row in the definition
 * table and its slot in both arrays of Policies.
 */
#include "Policies.h"

#include "ScopedHandles.h"
#include "SettingsStore.h"

// Rows stand in PolicyIndex order; a row out of place would store one policy under another's
// index.
const PolicyDefinition kPolicyDefinitions[kPolicyCount] = {
    { L"ReminderHours", 1, 100000 },
    { L"PostponeHours", 1, 100000 },
    { L"RemindersEnabled", 0, 1 },
    { L"UsersMayTurnOff", 0, 1 },
};

namespace {

BOOL ReadPolicyDword(HKEY hKey, LPCWSTR pszName, DWORD* pValue)
{
    DWORD dwType = REG_NONE;
    DWORD dwValue = 0;
    DWORD cbData = sizeof(dwValue);
    // Data longer than four bytes makes the query itself fail; shorter data is caught by the size
    // check.
    if (RegQueryValueExW(hKey, pszName, NULL, &dwType, reinterpret_cast<BYTE*>(&dwValue), &cbData) !=
            ERROR_SUCCESS ||
        dwType != REG_DWORD || cbData != sizeof(dwValue))
        return FALSE;
    *pValue = dwValue;
    return TRUE;
}

}  // namespace

void ReadPolicies(Policies* pPolicies)
{
    *pPolicies = Policies{};
    CRegistryKey key;
    if (RegOpenKeyExW(g_hSettingsRoot, VENTALO_POLICY_KEY_PATH, 0, KEY_QUERY_VALUE, key.receive()) !=
        ERROR_SUCCESS) {
        key.release();
        return;
    }
    for (int n = 0; n < kPolicyCount; ++n) {
        const PolicyDefinition& definition = kPolicyDefinitions[n];
        DWORD dwValue;
        if (ReadPolicyDword(key.get(), definition.pszValueName, &dwValue) && dwValue >= definition.dwMinimum &&
            dwValue <= definition.dwMaximum) {
            pPolicies->bSet[n] = TRUE;
            pPolicies->dwValue[n] = dwValue;
        }
    }
}

BOOL SamePolicies(const Policies& a, const Policies& b)
{
    for (int n = 0; n < kPolicyCount; ++n) {
        // Numbers are compared only where both sides are set.
        if (a.bSet[n] != b.bSet[n] || (a.bSet[n] && a.dwValue[n] != b.dwValue[n]))
            return FALSE;
    }
    return TRUE;
}

BOOL MayTurnRemindersOff(const Policies& policies)
{
    // Either value of this policy fixes the setting, so even 1 gives FALSE.
    if (policies.bSet[PolicyRemindersEnabled])
        return FALSE;
    return !(policies.bSet[PolicyUsersMayTurnOff] && policies.dwValue[PolicyUsersMayTurnOff] == 0);
}

BOOL AnyPolicySet(const Policies& policies)
{
    for (int n = 0; n < kPolicyCount; ++n) {
        if (policies.bSet[n])
            return TRUE;
    }
    return FALSE;
}
