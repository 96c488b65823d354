// Group Policy values over the stored settings, as the service applies them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FakeServicePlatform.h"
#include "Policies.h"
#include "ReminderState.h"
#include "ScopedHandles.h"
#include "ServiceLog.h"
#include "TestPaths.h"
#include "TestSettings.h"
#include "UsageClock.h"
#include "UsageTimesMatchers.h"
#include "VentaloNames.h"

// Stores one policy value per case in a root of its own, reads all policies and requires that no
// other definition is marked as set. ReminderHours counts from 1 to 100000, so 0 and 100001 are
// refused; for the switches 0 is a real setting, while 2 is refused.
TEST(ReadPolicies, OnlyDwordsWithinTheirRangesCount)
{
    struct Case {
        const char* description;
        const wchar_t* name;
        DWORD type;
        std::vector<BYTE> data;
        bool set;
    };
    // Copies the value's bytes as they lie in memory, low byte first on Windows: 500 would give f4
    // 01 00 00.
    auto dword = [](DWORD v) {
        const BYTE* b = reinterpret_cast<const BYTE*>(&v);
        return std::vector<BYTE>(b, b + sizeof(v));
    };
    // The two cases with a wrong type both hold 500, which would be in range as a DWORD: the text
    // as UTF-16 with its terminator, the eight bytes as 0xf4 + 1 * 256. Only the type and size can
    // make them fail.
    const Case cases[] = {
        {"threshold 1", L"ReminderHours", REG_DWORD, dword(1), true},
        {"threshold 100000", L"ReminderHours", REG_DWORD, dword(100000), true},
        {"threshold 0", L"ReminderHours", REG_DWORD, dword(0), false},
        {"threshold 100001", L"ReminderHours", REG_DWORD, dword(100001), false},
        {"threshold as text", L"ReminderHours", REG_SZ, {'5', 0, '0', 0, '0', 0, 0, 0}, false},
        {"threshold as eight bytes", L"ReminderHours", REG_QWORD, {0xf4, 1, 0, 0, 0, 0, 0, 0}, false},
        {"postponement 100000", L"PostponeHours", REG_DWORD, dword(100000), true},
        {"switch 0", L"RemindersEnabled", REG_DWORD, dword(0), true},
        {"switch 2", L"RemindersEnabled", REG_DWORD, dword(2), false},
        {"users may turn off 0", L"UsersMayTurnOff", REG_DWORD, dword(0), true},
        {"users may turn off 1", L"UsersMayTurnOff", REG_DWORD, dword(1), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        ScopedSettingsRoot root;
        root.SetPolicy(c.name, c.type, c.data.data(), static_cast<DWORD>(c.data.size()));
        Policies policies;
        ReadPolicies(&policies);
        int index = -1;
        for (int n = 0; n < kPolicyCount; ++n) {
            if (std::wstring(kPolicyDefinitions[n].pszValueName) == c.name)
                index = n;
            else
                EXPECT_FALSE(policies.bSet[n]);
        }
        // The index stays -1 when no definition carries the case's name; stopping here keeps it
        // from being used as an array index.
        ASSERT_NE(-1, index);
        EXPECT_EQ(c.set, policies.bSet[index] != FALSE);
        // The case's policy is the only one stored, so the summary must agree with its single
        // flag.
        EXPECT_EQ(AnyPolicySet(policies) != FALSE, c.set);
    }
}

// Users may turn reminders off only when RemindersEnabled has no policy and UsersMayTurnOff is not
// 0. A RemindersEnabled policy of either value takes the choice away, even beside a
// UsersMayTurnOff of 1.
TEST(ReadPolicies, TheSwitchPoliciesDecideWhetherUsersMayTurnRemindersOff)
{
    struct Case {
        int remindersEnabled;  // -1: no policy
        int usersMayTurnOff;
        bool mayTurnOff;
    };
    const Case cases[] = {{-1, -1, true}, {-1, 1, true}, {-1, 0, false}, {1, -1, false}, {0, -1, false}, {1, 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.remindersEnabled << " " << c.usersMayTurnOff);
        ScopedSettingsRoot root;
        // Compared with >= 0 because 0 is a policy to be stored; only -1 leaves the value out.
        if (c.remindersEnabled >= 0)
            root.SetPolicy(L"RemindersEnabled", static_cast<DWORD>(c.remindersEnabled));
        if (c.usersMayTurnOff >= 0)
            root.SetPolicy(L"UsersMayTurnOff", static_cast<DWORD>(c.usersMayTurnOff));
        Policies policies;
        ReadPolicies(&policies);
        EXPECT_EQ(c.mayTurnOff, MayTurnRemindersOff(policies) != FALSE);
    }
}

// A threshold policy replaces hours and minutes, so 1500:20 becomes 500:00. The point stays at
// 1500:20 unless its hours lie below the threshold: 2000 gives 2000:20. The postponement's hours
// are held to the threshold in the same way, so 5:30 under a threshold of 3 becomes 3:30.
TEST(LoadUsageTimes, PoliciesReplaceTheStoredThresholdAndPostponement)
{
    struct Case {
        const char* description;
        int threshold, postponement;  // policies; -1: none
        // Four pairs of hours and minutes, in the order usage, postponement, threshold, point.
        UsageTimes expected;
        bool postponementInForce;
    };
    // Stored: usage 400:10, postponement 5:30, threshold 1500:20, point 1500:20.
    const Case cases[] = {
        {"no policy", -1, -1, {400, 10, 5, 30, 1500, 20, 1500, 20}, false},
        {"threshold 500", 500, -1, {400, 10, 5, 30, 500, 0, 1500, 20}, false},
        {"threshold 3 holds the stored postponement", 3, -1, {400, 10, 3, 30, 3, 0, 1500, 20}, false},
        {"threshold 2000 raises the point with it", 2000, -1, {400, 10, 5, 30, 2000, 0, 2000, 20}, false},
        {"postponement 24", -1, 24, {400, 10, 24, 0, 1500, 20, 1500, 20}, true},
        {"postponement above the policy threshold is left out", 500, 600, {400, 10, 5, 30, 500, 0, 1500, 20}, false},
        {"postponement equal to the threshold", 500, 500, {400, 10, 500, 0, 500, 0, 1500, 20}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        ScopedSettingsRoot root;
        // All eight values are stored, so no expected figure rests on kDefaultUsageTimes.
        const std::pair<const wchar_t*, DWORD> stored[] = {
            {VALUE_PASSED_HOURS, 400},    {VALUE_PASSED_MINUTES, 10},    {VALUE_DEFERRED_HOURS, 5},
            {VALUE_DEFERRED_MINUTES, 30}, {VALUE_REMINDING_HOURS, 1500}, {VALUE_REMINDING_MINUTES, 20},
            {VALUE_CHECKED_HOURS, 1500},  {VALUE_CHECKED_MINUTES, 20}};
        for (const auto& value : stored)
            root.SetDword(value.first, value.second);
        if (c.threshold >= 0)
            root.SetPolicy(L"ReminderHours", static_cast<DWORD>(c.threshold));
        if (c.postponement >= 0)
            root.SetPolicy(L"PostponeHours", static_cast<DWORD>(c.postponement));
        UsageTimes times = kDefaultUsageTimes;
        Policies policies;
        LoadUsageTimes(&times, &policies);
        EXPECT_EQ(c.expected, times);
        // The load itself can clear this flag: 600 is within the policy's own range, but above a
        // threshold of 500 it is dropped and the stored 5:30 stays in force.
        EXPECT_EQ(c.postponementInForce, policies.bSet[PolicyPostponeHours] != FALSE);
    }
}

namespace {

// Drives the usage clock on the test's own thread: Store writes the settings, Start loads them
// into a new clock, and wait results are handed straight to HandleWaitResult in place of real
// waiting.
class PolicyClockTest : public FakePlatformTest {
protected:
    void SetUp() override
    {
        FakePlatformTest::SetUp();
        root.SetString(VALUE_INSTALLED_DIR, managerDir.Path());
        managerDir.Touch(L"VentaloMgr.exe");
    }

    // Sets both minute values to 0; a test that needs other minutes must write them after this
    // call and before Start.
    void Store(DWORD passedHours, DWORD checkedHours, DWORD allow)
    {
        root.SetDword(VALUE_PASSED_HOURS, passedHours);
        root.SetDword(VALUE_PASSED_MINUTES, 0);
        root.SetDword(VALUE_CHECKED_HOURS, checkedHours);
        root.SetDword(VALUE_CHECKED_MINUTES, 0);
        root.SetDword(VALUE_ALLOW_REMINDING, allow);
    }

    // A fresh start of the worker, as after a restart of the service.
    void Start()
    {
        clock = UsageClock{};
        InitUsageClock(&clock, ev.stop.get(), ev.events);
        clock.bFirstPass = FALSE;
    }

    // Six ticks: one committed minute.
    void CountAMinute()
    {
        // Six steps of 10000 ms make 60 s. The time moves before each timeout is handled, so the
        // handler finds it already elapsed. A failed ASSERT leaves only this helper, not the
        // calling test.
        for (int tick = 0; tick < 6; ++tick) {
            AdvanceClock(10000);
            ASSERT_TRUE(HandleWaitResult(&clock, WAIT_TIMEOUT));
        }
    }

    DWORD Stored(const wchar_t* name)
    {
        // GetDword's result is not checked; starting from 0xFFFFFFFF, a read that leaves the
        // variable alone cannot pass for a stored 0.
        DWORD value = 0xFFFFFFFF;
        root.GetDword(name, &value);
        return value;
    }

    // Gives the policy entries as name=value in the order they were logged. The size check comes
    // before both strings are indexed.
    std::vector<std::wstring> PolicyEntries()
    {
        std::vector<std::wstring> entries;
        for (const LoggedEvent& e : fake.LoggedEvents()) {
            if (e.id == MSG_POLICY_APPLIED && e.strings.size() == 2)
                entries.push_back(e.strings[0] + L"=" + e.strings[1]);
        }
        return entries;
    }

    ScopedSettingsRoot root;
    ScopedTempDirectory managerDir;
    ClockEvents ev;
    UsageClock clock{};
};

}  // namespace

// A fleet set to 500 hours reminds at 500 hours even where the stored point
// was 1500; a postponement from there holds across restarts; a changed
// policy lowers the point again; its removal changes nothing stored.
TEST_F(PolicyClockTest, AThresholdPolicyLowersThePointOnceWhenItTakesEffectOrChanges)
{
    // Usage of 499:00 is an hour short of the coming policy, so the first start lowers the point
    // without making a reminder due.
    Store(499, 1500, 1);
    root.SetPolicy(L"ReminderHours", 500);
    Start();
    EXPECT_EQ(500u, clock.times.CheckedHours);
    EXPECT_EQ(500u, Stored(VALUE_CHECKED_HOURS));
    EXPECT_EQ(std::vector<std::wstring>{L"ReminderHours=500"}, PolicyEntries());

    // At 500 hours the reminder comes; the user postpones it.
    root.SetDword(VALUE_PASSED_MINUTES, 59);
    // The new clock loads 499:59, so the single minute counted next reaches 500:00, exactly the
    // lowered point.
    Start();
    CountAMinute();
    EXPECT_EQ(1u, fake.StartedCommandLines().size()) << "reminded at the policy's threshold";
    // Postponing sets the point to the present usage plus the postponement: 500 + 5 = 505. The
    // test stores no postponement of its own.
    ASSERT_TRUE(HandleWaitResult(&clock, WAIT_OBJECT_0 + WaitRemindLater));
    EXPECT_EQ(505u, Stored(VALUE_CHECKED_HOURS));

    // A restart keeps the postponed point: the policy did not change.
    Start();
    EXPECT_EQ(505u, clock.times.CheckedHours);

    // Changed while running: seen with the next committed minute.
    root.SetPolicy(L"ReminderHours", 300);
    // The changed policy overrides the postponement too: the point falls from 505 to 300, although
    // usage is already past 500.
    CountAMinute();
    EXPECT_EQ(300u, clock.times.CheckedHours);
    EXPECT_EQ(300u, Stored(VALUE_CHECKED_HOURS));
    EXPECT_EQ(300u, clock.times.RemindingHours);

    // Removed: the stored threshold is in force again, nothing stored moves.
    root.DeletePolicy(L"ReminderHours");
    // Reads the policies apart from the clock, to make sure none is left before the effect of the
    // removal is judged.
    Policies left;
    ReadPolicies(&left);
    ASSERT_FALSE(AnyPolicySet(left));
    CountAMinute();
    // The test stores no threshold either; 1500 is what loading yields without one.
    EXPECT_EQ(1500u, clock.times.RemindingHours);
    EXPECT_EQ(300u, Stored(VALUE_CHECKED_HOURS));
    // No record of an applied policy may outlast the policy, although the point it lowered stays
    // at 300.
    EXPECT_FALSE(root.HasValue(VALUE_APPLIED_REMINDER_HOURS));
    // Three starts log 500 and the change logs 300. Minutes counted under an unchanged policy, the
    // postponement and the removal add no entry.
    const std::vector<std::wstring> expected = {L"ReminderHours=500", L"ReminderHours=500", L"ReminderHours=500",
                                                L"ReminderHours=300"};
    EXPECT_EQ(expected, PolicyEntries()) << "each start tells the policies in force";
}

// Forced on or off, the user's switch is ignored and nothing stored changes;
// without the policy the stored switch is in force again.
TEST_F(PolicyClockTest, ForcedSwitchesAndAPageThatMayNotTurnRemindersOff)
{
    struct Case {
        const char* description;
        const wchar_t* policy;
        DWORD value;
        DWORD storedAllow;
        DWORD decision;
        BOOL allowWithPolicy;
        DWORD storedAfter;
    };
    // In the first three cases the policy wins: the user's request is handled but neither the
    // switch in force nor the stored value follows it. In the last the request goes through, so 0
    // is stored.
    const Case cases[] = {
        {"forced off ignores switching on", L"RemindersEnabled", 0, 1, WaitFuncEnable, FALSE, 1},
        {"forced on ignores switching off", L"RemindersEnabled", 1, 0, WaitFuncDisable, TRUE, 0},
        {"users may not turn off", L"UsersMayTurnOff", 0, 1, WaitFuncDisable, TRUE, 1},
        {"users may turn off", L"UsersMayTurnOff", 1, 1, WaitFuncDisable, FALSE, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        // Usage of 10 hours against a point of 1500 keeps reminders from falling due while the
        // switches are tested.
        Store(10, 1500, c.storedAllow);
        root.SetPolicy(c.policy, c.value);
        Start();
        ASSERT_TRUE(HandleWaitResult(&clock, WAIT_OBJECT_0 + c.decision));
        EXPECT_EQ(c.allowWithPolicy, ReadReminderFlags().bAllowReminding);
        EXPECT_EQ(c.storedAfter, Stored(VALUE_ALLOW_REMINDING));

        root.DeletePolicy(c.policy);
        // The removal is noticed with the next committed minute, without a new start. In the last
        // case reminders then stay off, because the user's own choice was stored.
        CountAMinute();
        EXPECT_EQ(c.storedAfter == 1, ReadReminderFlags().bAllowReminding != FALSE) << "the stored switch again";
    }
}
