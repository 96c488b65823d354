#include "UsageStore.h"

#include "ScopedHandles.h"
#include "ServiceLog.h"
#include "SettingsStore.h"
#include "VentaloNames.h"

const UsageTimes kDefaultUsageTimes = { 0, 0, 5, 0, 1500, 0, 1500, 0 };

namespace {

DWORD ClampMinutes(DWORD dwMinutes)
{
    return dwMinutes > kMaxMinutesOfHour ? kMaxMinutesOfHour : dwMinutes;
}

// A pair of 0:00 would make a threshold or postponement of nothing; its
// minutes become 1 when the minutes value itself was stored as 0.
DWORD ClampPairMinutes(DWORD dwHours, DWORD dwMinutes)
{
    if (dwHours == 0 && dwMinutes == 0)
        return 1;
    return ClampMinutes(dwMinutes);
}

// Only the right to set values: the setup may harden the key to grant the
// service no more than that (reads open the key for query only).
void WriteDword(LPCWSTR pszName, DWORD dwValue)
{
    CRegistryKey key;
    LONG lResult = RegOpenKeyExW(g_hSettingsRoot, VENTALO_KEY_PATH, 0, KEY_SET_VALUE, key.receive());
    if (lResult == ERROR_SUCCESS)
        lResult = RegSetValueExW(key.get(), pszName, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dwValue),
                                 sizeof(dwValue));
    else
        key.release();
    ReportValueWrite(pszName, lResult);
}

}  // namespace

void LoadUsageTimes(UsageTimes* pTimes, Policies* pPolicies)
{
    UsageTimes& t = *pTimes;
    Policies policies;
    ReadPolicies(&policies);
    DWORD v;
    if (ReadRegistryDword(VALUE_PASSED_HOURS, &v))
        t.PassedHours = v;
    if (ReadRegistryDword(VALUE_PASSED_MINUTES, &v))
        t.PassedMinutes = ClampMinutes(v);
    if (ReadRegistryDword(VALUE_REMINDING_HOURS, &v))
        t.RemindingHours = v;
    if (ReadRegistryDword(VALUE_REMINDING_MINUTES, &v))
        t.RemindingMinutes = ClampPairMinutes(t.RemindingHours, v);
    if (policies.bSet[PolicyReminderHours]) {
        t.RemindingHours = policies.dwValue[PolicyReminderHours];
        t.RemindingMinutes = 0;
    }
    if (ReadRegistryDword(VALUE_DEFERRED_HOURS, &v))
        t.DeferredHours = v > t.RemindingHours ? t.RemindingHours : v;
    if (ReadRegistryDword(VALUE_DEFERRED_MINUTES, &v))
        t.DeferredMinutes = ClampPairMinutes(t.DeferredHours, v);
    // A policy threshold below the stored postponement holds it too.
    if (policies.bSet[PolicyReminderHours] && t.DeferredHours > t.RemindingHours)
        t.DeferredHours = t.RemindingHours;
    // A postponement policy above the threshold in force counts as missing.
    if (policies.bSet[PolicyPostponeHours] && policies.dwValue[PolicyPostponeHours] <= t.RemindingHours) {
        t.DeferredHours = policies.dwValue[PolicyPostponeHours];
        t.DeferredMinutes = 0;
    } else {
        policies.bSet[PolicyPostponeHours] = FALSE;
        policies.dwValue[PolicyPostponeHours] = 0;
    }
    if (ReadRegistryDword(VALUE_CHECKED_HOURS, &v))
        t.CheckedHours = v < t.RemindingHours ? t.RemindingHours : v;
    if (ReadRegistryDword(VALUE_CHECKED_MINUTES, &v)) {
        // The reminder point never lies before the threshold.
        if (t.CheckedHours == t.RemindingHours && v < t.RemindingMinutes)
            v = t.RemindingMinutes;
        t.CheckedMinutes = ClampMinutes(v);
    }
    if (pPolicies)
        *pPolicies = policies;
}

BOOL ReadAppliedReminderHours(DWORD* pHours)
{
    return ReadRegistryDword(VALUE_APPLIED_REMINDER_HOURS, pHours);
}

void SaveAppliedReminderHours(DWORD dwHours)
{
    WriteDword(VALUE_APPLIED_REMINDER_HOURS, dwHours);
}

void ForgetAppliedReminderHours()
{
    CRegistryKey key;
    if (RegOpenKeyExW(g_hSettingsRoot, VENTALO_KEY_PATH, 0, KEY_SET_VALUE, key.receive()) != ERROR_SUCCESS) {
        key.release();
        return;
    }
    RegDeleteValueW(key.get(), VALUE_APPLIED_REMINDER_HOURS);
}

BOOL IsReminderDue(const UsageTimes& t)
{
    if (t.PassedHours != t.CheckedHours)
        return t.PassedHours > t.CheckedHours;
    return t.PassedMinutes >= t.CheckedMinutes;
}

void AddTime(DWORD dwHours, DWORD dwMinutes, DWORD dwAddHours, DWORD dwAddMinutes, DWORD* pHours, DWORD* pMinutes)
{
    // In 64 bits nothing here can overflow: the hours stay below 2^33.
    const ULONGLONG ullMinutes = static_cast<ULONGLONG>(dwMinutes) + dwAddMinutes;
    const ULONGLONG ullHours = static_cast<ULONGLONG>(dwHours) + dwAddHours + ullMinutes / 60;
    if (ullHours > kMaxHours) {
        *pHours = kMaxHours;
        *pMinutes = kMaxMinutesOfHour;
        return;
    }
    *pHours = static_cast<DWORD>(ullHours);
    *pMinutes = static_cast<DWORD>(ullMinutes % 60);
}

// Each value is written through its own open and close, so a failure of one
// does not keep the other from being stored.
void SavePassedTime(DWORD dwHours, DWORD dwMinutes)
{
    WriteDword(VALUE_PASSED_HOURS, dwHours);
    WriteDword(VALUE_PASSED_MINUTES, dwMinutes);
}

void SaveCheckedTime(DWORD dwHours, DWORD dwMinutes)
{
    WriteDword(VALUE_CHECKED_HOURS, dwHours);
    WriteDword(VALUE_CHECKED_MINUTES, dwMinutes);
}

void SaveAllowReminding(BOOL bAllow)
{
    WriteDword(VALUE_ALLOW_REMINDING, bAllow ? 1 : 0);
}
