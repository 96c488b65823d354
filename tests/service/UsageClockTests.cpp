/*
 * Checks how the worker turns wake-ups into usage time, reminder points and manager starts,
 * without its real 10-second waits. The first test covers the measuring of a single tick; the
 * others store values, start a clock on them and feed it wait results while AdvanceClock moves a
 * fake time. What follows is read from the clock record, the registry, the Time Update event and
 * the fake's list of started programs. Values must be stored before Start, which reads them; later
 * changes count only after a config update. The reminder flags are shared by the whole process, so
 * tests that loop over rows set them anew for each row.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "FakeServicePlatform.h"
#include "ReminderState.h"
#include "ScopedHandles.h"
#include "TestPaths.h"
#include "TestSettings.h"
#include "UsageClock.h"
#include "UsageTimesMatchers.h"
#include "VentaloNames.h"

// ---------------------------------------------------------------------------
// ElapsedSeconds

TEST(ElapsedSeconds, PlausibilityOfTenSecondTicks)
{
    // An expected length of 0 switches the plausibility check off. The seconds are filled in
    // either way: measured for a plausible tick, the expected length for an implausible one.
    struct Case {
        const char* description;
        SYSTEMTIME earlier, later;
        DWORD expected;
        bool plausible;
        double seconds;
    };
    // The length is cut to whole seconds before it is judged, and 6 to 14 pass for an expected 10:
    // 14.9 s counts as 14 and passes, 5.999 s as 5 and fails. Only the time of day is looked at,
    // so 23:59:55 to 0:00:05 is 10 s and a whole day is 0 s. A clock set back by seconds is not
    // taken for midnight.
    const Case cases[] = {
        {"9.5 s", MakeTime(12, 0, 0), MakeTime(12, 0, 9, 500), 10, true, 9.5},
        {"14.9 s", MakeTime(12, 0, 0), MakeTime(12, 0, 14, 900), 10, true, 14.9},
        {"exactly 10 s", MakeTime(12, 0, 0), MakeTime(12, 0, 10), 10, true, 10.0},
        {"6.0 s is the shortest plausible", MakeTime(12, 0, 0), MakeTime(12, 0, 6), 10, true, 6.0},
        {"5.999 s truncates to 5", MakeTime(12, 0, 0), MakeTime(12, 0, 5, 999), 10, false, 10.0},
        {"5.2 s", MakeTime(12, 0, 0), MakeTime(12, 0, 5, 200), 10, false, 10.0},
        {"15.0 s", MakeTime(12, 0, 0), MakeTime(12, 0, 15), 10, false, 10.0},
        {"milliseconds borrow", MakeTime(12, 0, 0, 900), MakeTime(12, 0, 10, 100), 10, true, 9.2},
        {"midnight bridged", MakeTime(23, 59, 55), MakeTime(0, 0, 5), 10, true, 10.0},
        {"clock set back", MakeTime(12, 0, 10), MakeTime(12, 0, 0), 10, false, 10.0},
        {"an hour's sleep", MakeTime(12, 0, 0), MakeTime(13, 0, 10), 10, false, 10.0},
        {"a whole day is seen as nothing", MakeTime(12, 0, 0), MakeTime(12, 0, 0), 10, false, 10.0},
        {"unchecked length", MakeTime(12, 0, 0), MakeTime(12, 1, 5, 250), 0, true, 65.25},
        {"unchecked length over midnight", MakeTime(23, 59, 30), MakeTime(0, 0, 45), 0, true, 75.0},
        {"unchecked length can be negative", MakeTime(12, 0, 10), MakeTime(12, 0, 0), 0, true, -10.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        // No row expects -1, so a call that leaves the result untouched is noticed.
        double seconds = -1;
        // The later time is the first argument; swapped, a normal tick would come out negative.
        EXPECT_EQ(c.plausible, ElapsedSeconds(c.later, c.earlier, c.expected, &seconds) != FALSE);
        EXPECT_NEAR(c.seconds, seconds, 1e-9);
    }
}

// ---------------------------------------------------------------------------
// The worker, driven one wait result at a time with a fake clock and session.

namespace {

// A value no handle of the test process has: a wait on it fails.
HANDLE const kBogusHandle = reinterpret_cast<HANDLE>(static_cast<ULONG_PTR>(0x7ffc));

// Owns the stop event and the six service events. The clock works on copies of these handles, so a
// test can signal an event through the fixture and see the clock react, or replace a handle in the
// clock without losing the fixture's.
class UsageClockTest : public FakePlatformTest {
protected:
    void SetUp() override
    {
        FakePlatformTest::SetUp();
        root.SetString(VALUE_INSTALLED_DIR, managerDir.Path());
        managerDir.Touch(L"VentaloMgr.exe");
        // Manual-reset: once set, it stays set however many waits see it.
        stop = CreateEventW(NULL, TRUE, FALSE, NULL);
        HANDLE* handles[] = {&events.hFuncEnable, &events.hFuncDisable, &events.hRemindLater,
                             &events.hTimeReset,  &events.hTimeUpdate,  &events.hConfigUpdate};
        // Auto-reset: one successful wait uses the signal up.
        for (HANDLE* handle : handles)
            *handle = CreateEventW(NULL, FALSE, FALSE, NULL);
    }

    void TearDown() override
    {
        // The clock's own: those it made again, beside the fixture's.
        HANDLE* mine[] = {&events.hFuncEnable, &events.hFuncDisable, &events.hRemindLater,
                          &events.hTimeReset,  &events.hTimeUpdate,  &events.hConfigUpdate};
        // Must list the events in the same order as the array above, since the loop compares the
        // two by index.
        HANDLE* clocks[] = {&clock.events.hFuncEnable, &clock.events.hFuncDisable, &clock.events.hRemindLater,
                            &clock.events.hTimeReset,  &clock.events.hTimeUpdate,  &clock.events.hConfigUpdate};
        for (int i = 0; i < 6; ++i) {
            // A handle both sides hold is closed once, by CloseServiceEvents below; closing it
            // here too would be a double close. The bogus value is no handle of this process and
            // is left out.
            if (*clocks[i] && *clocks[i] != *mine[i] && *clocks[i] != kBogusHandle)
                CloseHandle(*clocks[i]);
        }
        CloseServiceEvents(&events);
        // A manager still being watched when the test ends; the clock holds that handle, not the
        // fixture.
        if (clock.hManager)
            CloseHandle(clock.hManager);
        CloseHandle(stop);
        FakePlatformTest::TearDown();
    }

    // May be called again for each row: it reads the values stored at that moment and begins with
    // a new first pass and no pending seconds.
    void Start() { InitUsageClock(&clock, stop, events); }

    // One timeout of the wait, stepMs after the previous one.
    BOOL TickAfter(DWORD stepMs)
    {
        // The time moves first because the handler measures the tick up to the current fake time.
        AdvanceClock(stepMs);
        return HandleWaitResult(&clock, WAIT_TIMEOUT);
    }

    // Looking uses the signal up, as the event is auto-reset: a second call returns false until
    // the clock sets it again.
    bool TimeUpdateSignalled() { return WaitForSingleObject(events.hTimeUpdate, 0) == WAIT_OBJECT_0; }

    DWORD Stored(const wchar_t* name)
    {
        // Stays 0xFFFFFFFF when the value is missing, so an expected 0 also proves that the value
        // was written. Tests that are about a missing value ask HasValue.
        DWORD value = 0xFFFFFFFF;
        root.GetDword(name, &value);
        return value;
    }

    // Counts every start since the list was last cleared, not just those of the latest wake-up.
    size_t Launches() { return fake.StartedCommandLines().size(); }

    // One round of the worker's loop without its 10-second wait: a timeout
    // comes 10 s later on the fake clock.
    BOOL Round()
    {
        // A zero timeout looks at the events without waiting. Only a timeout moves the fake clock;
        // a signalled event is handled at the same instant.
        DWORD result = WaitOnUsageClock(&clock, 0);
        if (result == WAIT_TIMEOUT)
            AdvanceClock(10000);
        return HandleWaitResult(&clock, result);
    }

    ScopedSettingsRoot root;
    ScopedTempDirectory managerDir;
    HANDLE stop = nullptr;
    ServiceEvents events{};
    UsageClock clock{};
};

}  // namespace

TEST_F(UsageClockTest, StartReadsTheSwitchAndTheValues)
{
    // A text, where given, is stored instead of the number, and the value is absent when neither
    // applies. Just the number 1 and the string "1" switch reminders on; 2 and "on" do not.
    struct Case {
        bool stored;
        DWORD value;
        BOOL allow;
        const wchar_t* text;  // stored as a string instead of a number
    };
    // "reg add ... /d 1" without a type stores the string "1": reminders on,
    // not the character code 0x31.
    const Case cases[] = {{false, 0, FALSE, nullptr}, {true, 0, FALSE, nullptr}, {true, 1, TRUE, nullptr},
                          {true, 2, FALSE, nullptr},  {true, 1, TRUE, L"1"},     {true, 0, FALSE, L"0"},
                          {true, 0, FALSE, L"on"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << (c.text ? " as a string" : ""));
        root.DeleteValue(VALUE_ALLOW_REMINDING);
        if (c.text)
            root.SetString(VALUE_ALLOW_REMINDING, c.text);
        else if (c.stored)
            root.SetDword(VALUE_ALLOW_REMINDING, c.value);
        // The flag starts as the opposite of what is expected, so a start that didn't set it would
        // fail in each row.
        ResetReminderFlags({!c.allow, FALSE, 0});
        Start();
        EXPECT_EQ(c.allow, ReadReminderFlags().bAllowReminding);
    }
    root.SetDword(VALUE_PASSED_HOURS, 7);
    root.SetDword(VALUE_REMINDING_HOURS, 3);
    root.SetDword(VALUE_DEFERRED_HOURS, 10);
    Start();
    // The fields run usage time, postponement, threshold, reminder point, each as hours and
    // minutes. The stored postponement of 10:00 is longer than the threshold of 3:00 and is cut
    // down to it. The reminder point was not stored and takes its default of 1500:00, whatever the
    // threshold.
    EXPECT_EQ((UsageTimes{7, 0, 3, 0, 3, 0, 1500, 0}), clock.times);
    EXPECT_TRUE(clock.bFirstPass);
    EXPECT_EQ(0.0, clock.dAccumulatedSeconds);
}

TEST_F(UsageClockTest, SixTicksOfTenSecondsCommitExactlyOneMinute)
{
    Start();
    for (int tick = 1; tick <= 5; ++tick) {
        EXPECT_TRUE(TickAfter(10000));
        EXPECT_EQ(0u, clock.times.PassedMinutes) << "tick " << tick;
        // The registry is written once a minute and not at each tick, so a worker that is killed
        // loses less than the minute it was counting.
        EXPECT_FALSE(root.HasValue(VALUE_PASSED_MINUTES)) << "tick " << tick;
    }
    EXPECT_TRUE(TickAfter(10000));
    EXPECT_EQ(1u, clock.times.PassedMinutes);
    // The hours are written along with the minutes even when they did not change; the value did
    // not exist before.
    EXPECT_EQ(0u, Stored(VALUE_PASSED_HOURS));
    EXPECT_EQ(1u, Stored(VALUE_PASSED_MINUTES));
    // An exact comparison works here because whole tens of seconds have no rounding error in a
    // double.
    EXPECT_EQ(0.0, clock.dAccumulatedSeconds);
    // The anchor moved to the sixth tick: the next minute takes six more.
    for (int tick = 1; tick <= 5; ++tick)
        TickAfter(10000);
    EXPECT_EQ(1u, clock.times.PassedMinutes);
    TickAfter(10000);
    EXPECT_EQ(2u, clock.times.PassedMinutes);
}

TEST_F(UsageClockTest, PlausibleTicksCountTheirMeasuredLength)
{
    Start();
    // 9.5 s and 14.9 s steps are plausible and counted as measured: 60.8 s after five.
    const DWORD steps[] = {9500, 14900, 9500, 14900, 11900};
    for (DWORD step : steps)
        TickAfter(step);
    // 9.5 + 14.9 + 9.5 + 14.9 + 11.9 = 60.7 s. One minute is committed and the remaining 0.7 s
    // carry over into the next, so uneven ticks lose no time.
    EXPECT_EQ(1u, clock.times.PassedMinutes);
    EXPECT_NEAR(0.7, clock.dAccumulatedSeconds, 1e-6);
}

TEST_F(UsageClockTest, ImplausibleTicksCountTenSecondsAndDropThePendingSeconds)
{
    Start();
    TickAfter(10000);
    TickAfter(10000);
    TickAfter(10000);  // 30 s pending since the anchor
    // What is pending is dAccumulatedSeconds plus the time since the anchor. An implausible tick
    // moves the anchor, which drops the time measured since the old one, and adds its fixed 10 s
    // to dAccumulatedSeconds.
    TickAfter(3600000);  // an hour's sleep: 10 s, the 30 s pending are dropped
    EXPECT_EQ(10.0, clock.dAccumulatedSeconds);
    for (int tick = 1; tick <= 4; ++tick)
        TickAfter(10000);
    // 10 s from the implausible tick and 4 x 10 s since the new anchor make 50 s, still short of a
    // minute. Had the 30 s been kept, the minute would have been full after two of these ticks.
    EXPECT_EQ(0u, clock.times.PassedMinutes);
    TickAfter(10000);  // 10 s + 50 s pending
    EXPECT_EQ(1u, clock.times.PassedMinutes);

    // Six implausible ticks make a minute on their own.
    for (int tick = 1; tick <= 6; ++tick)
        TickAfter(15000);
    // 15 s is just over the longest plausible tick, so each counts as 10 s and the six as 60 s,
    // not as the 90 s that went by.
    EXPECT_EQ(2u, clock.times.PassedMinutes);
}

TEST_F(UsageClockTest, TimeUpdateIsSetExactlyWhenTheHoursChange)
{
    struct Case {
        DWORD hours, minutes;
        bool update;
        DWORD newHours, newMinutes;
    };
    // Only the first row crosses an hour, 6:59 to 7:00. The other two change the minutes alone,
    // and a page waiting for new hours is not woken.
    const Case cases[] = {{6, 59, true, 7, 0}, {6, 58, false, 6, 59}, {0, 0, false, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.minutes);
        root.SetDword(VALUE_PASSED_HOURS, c.hours);
        root.SetDword(VALUE_PASSED_MINUTES, c.minutes);
        Start();
        for (int tick = 1; tick <= 5; ++tick)
            TickAfter(10000);
        // Five ticks make 50 s; nothing may be announced before the minute is committed.
        EXPECT_FALSE(TimeUpdateSignalled());
        TickAfter(10000);
        EXPECT_EQ(c.update, TimeUpdateSignalled());
        EXPECT_EQ(c.newHours, Stored(VALUE_PASSED_HOURS));
        EXPECT_EQ(c.newMinutes, Stored(VALUE_PASSED_MINUTES));
    }
}

// A settings page woken by Time Update reads the hours at once: they must
// already be stored.
TEST_F(UsageClockTest, TimeUpdateIsSetOnlyAfterTheUsageTimeIsStored)
{
    struct Case {
        const char* description;
        bool reset;  // else a committed minute
        DWORD storedHours, storedMinutes;
    };
    const Case cases[] = {
        {"a minute takes 6:59 to 7:00", false, 7, 0},
        {"a reset from 6:59", true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        root.SetDword(VALUE_PASSED_HOURS, 6);
        root.SetDword(VALUE_PASSED_MINUTES, 59);
        Start();
        std::vector<std::pair<DWORD, DWORD>> seen;
        // Runs at the moment an event is set and reads the registry as a woken page would. If the
        // clock set the event first and stored afterwards, the old 6:59 would be seen here.
        fake.onSetEvent = [&](HANDLE event) {
            if (event == events.hTimeUpdate)
                seen.emplace_back(Stored(VALUE_PASSED_HOURS), Stored(VALUE_PASSED_MINUTES));
        };
        if (c.reset) {
            HandleWaitResult(&clock, WAIT_OBJECT_0 + WaitTimeReset);
        } else {
            for (int tick = 1; tick <= 6; ++tick)
                TickAfter(10000);
        }
        // The hook refers to this row's list and must be gone before the list is destroyed.
        fake.onSetEvent = nullptr;
        // One announcement per change of the hours, neither missed nor doubled.
        ASSERT_EQ(1u, seen.size());
        EXPECT_EQ(c.storedHours, seen[0].first);
        EXPECT_EQ(c.storedMinutes, seen[0].second);
        // Takes the signal back, so the next row starts with the event unset.
        WaitForSingleObject(events.hTimeUpdate, 0);
    }
}

// The postponement counts from the usage time, not from the old reminder point: 12:50 + 5:20 is
// 17:70, carried to 18:10. Counted from 12:00 it would be 17:20.
TEST_F(UsageClockTest, PostponingAddsThePostponementToTheUsageTime)
{
    root.SetDword(VALUE_PASSED_HOURS, 12);
    root.SetDword(VALUE_PASSED_MINUTES, 50);
    root.SetDword(VALUE_REMINDING_HOURS, 10);
    root.SetDword(VALUE_DEFERRED_HOURS, 5);
    root.SetDword(VALUE_DEFERRED_MINUTES, 20);
    root.SetDword(VALUE_CHECKED_HOURS, 12);
    root.SetDword(VALUE_CHECKED_MINUTES, 0);
    Start();
    EXPECT_TRUE(HandleWaitResult(&clock, WAIT_OBJECT_0 + WaitRemindLater));
    EXPECT_EQ(18u, clock.times.CheckedHours);
    EXPECT_EQ(10u, clock.times.CheckedMinutes);
    EXPECT_EQ(18u, Stored(VALUE_CHECKED_HOURS));
    EXPECT_EQ(10u, Stored(VALUE_CHECKED_MINUTES));
}

namespace {

// One row: the state before one wait result and what must follow from it.
struct WaitCase {
    const char* description;
    // Written to the registry before the start, so it is also what the clock holds when the wait
    // result arrives.
    UsageTimes stored;
    // This and the next field are put into the reminder flags after the start, which would
    // otherwise overwrite the switch.
    BOOL allowBefore;
    BOOL remindedBefore;
    DWORD result;
    BOOL keepsRunning;
    UsageTimes after;
    DWORD storedAllow;  // 0xFFFFFFFF: not written
    BOOL allowAfter;
    BOOL remindedAfter;
    // Whether Time Update must be signalled, which takes a change of the hours.
    bool timeUpdate;
    // This and the next field tell whether the hours value exists again after the test deleted it,
    // so a write is noticed even if it stores the same number.
    bool checkedWritten;
    bool passedWritten;
};

// Also the start value of the variable the switch is read into, so it survives when nothing was
// stored.
const DWORD kNotWritten = 0xFFFFFFFF;
// Usage time, postponement, threshold and reminder point, in that order: 100:00 is short of the
// point at 1500:00.
const UsageTimes kNotDue = {100, 0, 5, 0, 1500, 0, 1500, 0};
const UsageTimes kDue = {1600, 30, 5, 10, 1500, 0, 1500, 0};
// 1600:30 + 5:10 = 1605:40. The threshold stays as it was; postponing moves the reminder point
// only.
const UsageTimes kDuePostponed = {1600, 30, 5, 10, 1500, 0, 1605, 40};
const UsageTimes kThreeHours = {3, 20, 5, 0, 10, 15, 12, 0};
// A reset sets the usage time to 0:00 and the reminder point to the threshold, so the point goes
// from 12:00 to 10:15.
const UsageTimes kThreeHoursReset = {0, 0, 5, 0, 10, 15, 10, 15};
// The reset wipes 40 minutes but the hours were 0 already, so nothing is announced.
const UsageTimes kZeroHours = {0, 40, 5, 0, 10, 15, 12, 0};
const UsageTimes kZeroHoursReset = {0, 0, 5, 0, 10, 15, 10, 15};
// Near the top of the hours: the postponement would carry past 0xFFFFFFFF.
const UsageTimes kDueNearTop = {0xFFFFFFFE, 30, 5, 10, 1500, 0, 0xFFFFFFFE, 0};
// 0xFFFFFFFE:30 + 5:10 doesn't fit into 32-bit hours. The point is held at the highest time,
// 0xFFFFFFFF:59, instead of wrapping round to a small one that would be due at once.
const UsageTimes kDueNearTopPostponed = {0xFFFFFFFE, 30, 5, 10, 1500, 0, 0xFFFFFFFF, 59};
// Due, because a usage time equal to the point is enough, yet there is no later time to move the
// point to.
const UsageTimes kDueAtTop = {0xFFFFFFFF, 59, 5, 0, 1500, 0, 0xFFFFFFFF, 59};

// Writes all eight values, so that no default takes part in the result.
void StoreTimes(ScopedSettingsRoot& root, const UsageTimes& t)
{
    root.SetDword(VALUE_PASSED_HOURS, t.PassedHours);
    root.SetDword(VALUE_PASSED_MINUTES, t.PassedMinutes);
    root.SetDword(VALUE_DEFERRED_HOURS, t.DeferredHours);
    root.SetDword(VALUE_DEFERRED_MINUTES, t.DeferredMinutes);
    root.SetDword(VALUE_REMINDING_HOURS, t.RemindingHours);
    root.SetDword(VALUE_REMINDING_MINUTES, t.RemindingMinutes);
    root.SetDword(VALUE_CHECKED_HOURS, t.CheckedHours);
    root.SetDword(VALUE_CHECKED_MINUTES, t.CheckedMinutes);
}

}  // namespace

TEST_F(UsageClockTest, EachWaitResultDoesWhatTheUserAsked)
{
    // Enabling stores 1 even when reminders are on already, but postpones only when they were off.
    // Postponing clears the reminded flag and its session so that the next due reminder can be
    // shown; disabling leaves both as they are.
    const WaitCase cases[] = {
        {"stop ends the worker", kDue, TRUE, TRUE, WAIT_OBJECT_0 + WaitStop, FALSE, kDue, kNotWritten, TRUE, TRUE,
         false, false, false},
        {"enable when off and not due", kNotDue, FALSE, FALSE, WAIT_OBJECT_0 + WaitFuncEnable, TRUE, kNotDue, 1,
         TRUE, FALSE, false, false, false},
        {"enable when off and due postpones", kDue, FALSE, TRUE, WAIT_OBJECT_0 + WaitFuncEnable, TRUE,
         kDuePostponed, 1, TRUE, FALSE, false, true, false},
        {"enable when already on changes nothing more", kDue, TRUE, TRUE, WAIT_OBJECT_0 + WaitFuncEnable, TRUE, kDue,
         1, TRUE, TRUE, false, false, false},
        {"disable", kDue, TRUE, TRUE, WAIT_OBJECT_0 + WaitFuncDisable, TRUE, kDue, 0, FALSE, TRUE, false, false,
         false},
        {"reset with hours 3 sets Time Update", kThreeHours, TRUE, TRUE, WAIT_OBJECT_0 + WaitTimeReset, TRUE,
         kThreeHoursReset, kNotWritten, TRUE, FALSE, true, true, true},
        {"reset with hours 0 leaves Time Update", kZeroHours, TRUE, TRUE, WAIT_OBJECT_0 + WaitTimeReset, TRUE,
         kZeroHoursReset, kNotWritten, TRUE, FALSE, false, true, true},
        {"remind later when due postpones", kDue, TRUE, TRUE, WAIT_OBJECT_0 + WaitRemindLater, TRUE, kDuePostponed,
         kNotWritten, TRUE, FALSE, false, true, false},
        {"remind later when not due does nothing", kNotDue, TRUE, TRUE, WAIT_OBJECT_0 + WaitRemindLater, TRUE,
         kNotDue, kNotWritten, TRUE, TRUE, false, false, false},
        {"remind later near the top holds the point at the top", kDueNearTop, TRUE, TRUE,
         WAIT_OBJECT_0 + WaitRemindLater, TRUE, kDueNearTopPostponed, kNotWritten, TRUE, FALSE, false, true, false},
        {"enable when off and due near the top holds the point at the top", kDueNearTop, FALSE, TRUE,
         WAIT_OBJECT_0 + WaitFuncEnable, TRUE, kDueNearTopPostponed, 1, TRUE, FALSE, false, true, false},
        // The point cannot move: the reminder stays acted on rather than
        // coming back with every minute.
        {"remind later with the point already at the top", kDueAtTop, TRUE, TRUE, WAIT_OBJECT_0 + WaitRemindLater,
         TRUE, kDueAtTop, kNotWritten, TRUE, TRUE, false, true, false},
    };
    for (const WaitCase& c : cases) {
        SCOPED_TRACE(c.description);
        ScopedSettingsRoot caseRoot;  // a fresh key per row
        caseRoot.SetString(VALUE_INSTALLED_DIR, managerDir.Path());
        StoreTimes(caseRoot, c.stored);
        Start();
        // A first pass would run the due check after the wait result, and some of these rows are
        // due.
        clock.bFirstPass = FALSE;  // the first-pass rule has its own test
        // After the start, because the start sets the switch from the registry. Session 7 marks a
        // reminder acted on earlier, so a cleared session can be told from a kept one.
        ResetReminderFlags({c.allowBefore, c.remindedBefore, c.remindedBefore ? 7u : 0u});
        // Deleted after the clock has read them: if they are there again below, the wait result
        // wrote them.
        caseRoot.DeleteValue(VALUE_CHECKED_HOURS);
        caseRoot.DeleteValue(VALUE_PASSED_HOURS);
        // An invented remainder, so that it shows whether the wait result threw the pending
        // seconds away.
        clock.dAccumulatedSeconds = 42.0;
        // Moves the time away from the start. Otherwise the anchor set by the start would equal
        // the current time even if a reset had not renewed it.
        AdvanceClock(4000);

        EXPECT_EQ(c.keepsRunning, HandleWaitResult(&clock, c.result));
        EXPECT_EQ(c.after, clock.times);
        DWORD allow = kNotWritten;
        caseRoot.GetDword(VALUE_ALLOW_REMINDING, &allow);
        EXPECT_EQ(c.storedAllow, allow);
        const ReminderFlags flags = ReadReminderFlags();
        EXPECT_EQ(c.allowAfter, flags.bAllowReminding);
        EXPECT_EQ(c.remindedAfter, flags.bReminded);
        EXPECT_EQ(c.remindedAfter ? 7u : 0u, flags.dwLastSessionId);
        EXPECT_EQ(c.timeUpdate, TimeUpdateSignalled());
        EXPECT_EQ(c.checkedWritten, caseRoot.HasValue(VALUE_CHECKED_HOURS));
        EXPECT_EQ(c.passedWritten, caseRoot.HasValue(VALUE_PASSED_HOURS));
        if (c.checkedWritten) {
            DWORD hours = 0, minutes = 0;
            caseRoot.GetDword(VALUE_CHECKED_HOURS, &hours);
            caseRoot.GetDword(VALUE_CHECKED_MINUTES, &minutes);
            EXPECT_EQ(c.after.CheckedHours, hours);
            EXPECT_EQ(c.after.CheckedMinutes, minutes);
        }
        if (c.passedWritten) {
            // A reset restarts the clock: nothing is pending any more.
            EXPECT_EQ(0.0, clock.dAccumulatedSeconds);
            EXPECT_EQ(0, memcmp(&fake.now, &clock.anchorTime, sizeof(SYSTEMTIME)));
            EXPECT_EQ(0, memcmp(&fake.now, &clock.prevTickTime, sizeof(SYSTEMTIME)));
        } else {
            EXPECT_EQ(42.0, clock.dAccumulatedSeconds);
        }
        // Several rows are due, yet acting on a decision must not itself start the manager.
        EXPECT_EQ(0u, Launches());
    }
}

TEST_F(UsageClockTest, ConfigUpdateReloadsOverTheRecordAndChecksAtOnce)
{
    root.SetDword(VALUE_REMINDING_HOURS, 10);
    root.SetDword(VALUE_CHECKED_HOURS, 10);
    root.SetDword(VALUE_PASSED_HOURS, 2);
    root.SetDword(VALUE_ALLOW_REMINDING, 1);
    Start();
    // Pending seconds that the update must drop, since the usage time they belonged to is
    // replaced.
    clock.dAccumulatedSeconds = 30.0;
    // Marks a reminder acted on in session 5. It must not hold back the check after the update,
    // which starts the manager in session 1.
    ResetReminderFlags({TRUE, TRUE, 5});

    // The setup changes the usage and removes the threshold: the threshold
    // already in memory stays in force, and the reminder is now due.
    root.SetDword(VALUE_PASSED_HOURS, 11);
    root.DeleteValue(VALUE_REMINDING_HOURS);
    // The switch changes only by its own events: the stored 0 is ignored and the manager still
    // starts below.
    root.SetDword(VALUE_ALLOW_REMINDING, 0);  // not re-read
    AdvanceClock(3000);
    EXPECT_TRUE(HandleWaitResult(&clock, WAIT_OBJECT_0 + WaitConfigUpdate));
    EXPECT_EQ(11u, clock.times.PassedHours);
    // Values are loaded over the record in memory, so a deleted one keeps what was there. With the
    // usage at 11:00 and the point at 10:00 the reminder is due.
    EXPECT_EQ(10u, clock.times.RemindingHours);
    EXPECT_EQ(0.0, clock.dAccumulatedSeconds);
    EXPECT_EQ(0, memcmp(&fake.now, &clock.anchorTime, sizeof(SYSTEMTIME)));
    // The update runs the check itself and counts as the first wake-up, so the next tick doesn't
    // check again for that reason.
    EXPECT_FALSE(clock.bFirstPass);
    const ReminderFlags flags = ReadReminderFlags();
    EXPECT_TRUE(flags.bAllowReminding);
    EXPECT_TRUE(flags.bReminded);
    EXPECT_EQ(1u, flags.dwLastSessionId);
    EXPECT_EQ(1u, Launches());
}

TEST_F(UsageClockTest, FirstWakeUpOfAnyKindRunsTheDueCheckOnce)
{
    // In the disable row the switch goes off before the check runs: the reminder is marked as
    // acted on, but no manager starts. The row enabling reminders that are already on must not
    // postpone, or its start would be missing.
    struct Case {
        const char* description;
        DWORD result;
        bool checked;             // the due check ran on this wake-up
        size_t launches;          // after it
        size_t launchesAfterTick; // after the next, ordinary timeout
    };
    const Case cases[] = {
        {"timeout without a minute", WAIT_TIMEOUT, true, 1, 1},
        {"enable while on", WAIT_OBJECT_0 + WaitFuncEnable, true, 1, 1},
        {"disable", WAIT_OBJECT_0 + WaitFuncDisable, true, 0, 0},
        // A failed wait with every handle in order waits out its tick on the
        // stop event and counts it as a timeout.
        {"failed wait", WAIT_FAILED, true, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        ScopedSettingsRoot caseRoot;
        caseRoot.SetString(VALUE_INSTALLED_DIR, managerDir.Path());
        StoreTimes(caseRoot, kDue);
        caseRoot.SetDword(VALUE_ALLOW_REMINDING, 1);
        ResetReminderFlags({FALSE, FALSE, 0});
        // The list grows over the rows, and the counts below are per row.
        fake.startedCommandLines.clear();
        Start();
        // The failed-wait row waits this long in real time; 0 spares the test the full tick.
        clock.dwTickMs = 0;
        AdvanceClock(10000);
        EXPECT_TRUE(HandleWaitResult(&clock, c.result));
        EXPECT_EQ(c.launches, Launches());
        EXPECT_EQ(!c.checked, clock.bFirstPass);
        EXPECT_EQ(c.checked, ReadReminderFlags().bReminded != FALSE);
        // The second tick brings 20 s at most, no full minute, and the first pass is used up, so
        // no further check may start the manager.
        AdvanceClock(10000);
        HandleWaitResult(&clock, WAIT_TIMEOUT);
        EXPECT_EQ(c.launchesAfterTick, Launches());
        EXPECT_FALSE(clock.bFirstPass);
    }

    // A stop as the first wake-up ends the worker without a check.
    ScopedSettingsRoot stopRoot;
    stopRoot.SetString(VALUE_INSTALLED_DIR, managerDir.Path());
    StoreTimes(stopRoot, kDue);
    stopRoot.SetDword(VALUE_ALLOW_REMINDING, 1);
    ResetReminderFlags({FALSE, FALSE, 0});
    fake.startedCommandLines.clear();
    Start();
    // The reminder is due and switched on, so a check before the stop would show as a launch and a
    // set flag.
    EXPECT_FALSE(HandleWaitResult(&clock, WAIT_OBJECT_0 + WaitStop));
    EXPECT_EQ(0u, Launches());
    EXPECT_FALSE(ReadReminderFlags().bReminded);
}

// The usage time stops at 0xFFFFFFFF:59 instead of wrapping round to 0:00,
// which would wipe the usage and a due reminder with it.
TEST_F(UsageClockTest, AMinuteCommittedAtTheTopKeepsTheUsageTimeThere)
{
    struct Case {
        DWORD hours, minutes;
        DWORD newHours, newMinutes;
        bool update;
    };
    // The first row still has room to carry into the hours, which announces the change. The second
    // reaches the last minute, and the third stays on it with the hours unchanged.
    const Case cases[] = {
        {0xFFFFFFFE, 59, 0xFFFFFFFF, 0, true},
        {0xFFFFFFFF, 58, 0xFFFFFFFF, 59, false},
        {0xFFFFFFFF, 59, 0xFFFFFFFF, 59, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hours << ":" << c.minutes);
        root.SetDword(VALUE_PASSED_HOURS, c.hours);
        root.SetDword(VALUE_PASSED_MINUTES, c.minutes);
        Start();
        for (int tick = 1; tick <= 6; ++tick)
            TickAfter(10000);
        EXPECT_EQ(c.newHours, clock.times.PassedHours);
        EXPECT_EQ(c.newMinutes, clock.times.PassedMinutes);
        EXPECT_EQ(c.newHours, Stored(VALUE_PASSED_HOURS));
        EXPECT_EQ(c.newMinutes, Stored(VALUE_PASSED_MINUTES));
        EXPECT_EQ(c.update, TimeUpdateSignalled());
        // No reminder point is stored, so the default of 1500:00 applies. A usage time wrapped
        // round to 0:00 would fall below it.
        EXPECT_TRUE(IsReminderDue(clock.times)) << "the due reminder stays due";
        // The sixth tick uses up its 60 s even where the usage time can't move on, so the next
        // commit is again a full minute away.
        EXPECT_EQ(0.0, clock.dAccumulatedSeconds) << "the minute is counted all the same";
    }
}

TEST_F(UsageClockTest, ACommittedMinuteRunsTheDueCheck)
{
    root.SetDword(VALUE_PASSED_HOURS, 1499);
    root.SetDword(VALUE_PASSED_MINUTES, 59);
    root.SetDword(VALUE_ALLOW_REMINDING, 1);
    Start();
    // Uses up the first pass at 1499:59, so the start after the sixth tick can come only from the
    // committed minute.
    TickAfter(10000);  // first pass: not due yet
    EXPECT_EQ(0u, Launches());
    for (int tick = 2; tick <= 6; ++tick)
        TickAfter(10000);
    // The usage time just equals the default point of 1500:00, which is enough to be due.
    EXPECT_EQ(1500u, clock.times.PassedHours);
    EXPECT_EQ(0u, clock.times.PassedMinutes);
    EXPECT_EQ(1u, Launches());
}

TEST_F(UsageClockTest, WithRemindersOffADueReminderStartsNothingUntilSwitchedOn)
{
    StoreTimes(root, kDue);
    // No switch is stored, so reminders are off.
    Start();
    TickAfter(10000);
    EXPECT_EQ(0u, Launches());
    // Marked as acted on although nothing was shown, because reminders are off.
    EXPECT_TRUE(ReadReminderFlags().bReminded);
    // Switching on doesn't show the overdue reminder at once. It moves the point to 1600:30 + 5:10
    // = 1605:40.
    HandleWaitResult(&clock, WAIT_OBJECT_0 + WaitFuncEnable);
    EXPECT_EQ(1605u, clock.times.CheckedHours);
    EXPECT_EQ(40u, clock.times.CheckedMinutes);
    EXPECT_EQ(0u, Launches());
}

TEST_F(UsageClockTest, AFailedWaitWithEveryHandleInOrderWaitsOutTheTickAndCountsIt)
{
    Start();
    clock.bFirstPass = FALSE;
    // A short real wait; the fake clock doesn't follow it and is moved separately below.
    clock.dwTickMs = 200;
    AdvanceClock(10000);
    DWORD start = GetTickCount();
    EXPECT_TRUE(HandleWaitResult(&clock, WAIT_FAILED));
    // Less than the 200 ms asked for, because GetTickCount moves in steps of several milliseconds.
    EXPECT_GE(GetTickCount() - start, 150u);
    EXPECT_EQ(0, memcmp(&fake.now, &clock.prevTickTime, sizeof(SYSTEMTIME))) << "counted as a tick";
    // The tick is waited out on the stop event, so a stop set by then ends the worker as it would
    // after a normal wait.
    SetEvent(stop);
    EXPECT_FALSE(HandleWaitResult(&clock, WAIT_FAILED));
    EXPECT_EQ(0u, clock.dwError) << "a stop is no error";
}

// A name another program took while the service was stopped costs that one
// event, never the counting: the wait goes on over the rest, and the missing
// one is asked for again every minute until it can be had.
TEST_F(UsageClockTest, WithEventsMissingTheWorkerCountsAndAsksForThemEveryMinute)
{
    fake.refusedEventNames = {EVENT_REMIND_LATER, EVENT_TIME_UPDATE};
    ServiceEvents missing{};
    // Creates a set of its own instead of using the fixture's events; the refused names leave null
    // handles. The clock takes this set over, and TearDown closes it because its handles differ
    // from the fixture's.
    CreateServiceEvents(&missing);
    ASSERT_EQ(nullptr, missing.hRemindLater);
    ASSERT_EQ(nullptr, missing.hTimeUpdate);
    ASSERT_NE(nullptr, missing.hTimeReset);
    // Two minutes short of 7:00: the first is counted with the events missing, the second
    // completes the hour once they can be had.
    StoreTimes(root, {6, 58, 5, 0, 1500, 0, 1500, 0});
    InitUsageClock(&clock, stop, missing);
    // The creations so far, including the refused ones, are the base for telling later attempts
    // apart.
    const size_t firstAttempts = fake.EventCreations().size();

    for (int round = 1; round <= 5; ++round)
        EXPECT_TRUE(Round());
    EXPECT_EQ(firstAttempts, fake.EventCreations().size()) << "not asked again within the minute";
    // The sixth round completes 60 s: it commits the minute and asks for the events again.
    EXPECT_TRUE(Round());
    EXPECT_EQ(59u, clock.times.PassedMinutes) << "a minute counted";
    const std::vector<std::wstring> attempts = fake.EventCreations();
    EXPECT_EQ((std::vector<std::wstring>{EVENT_REMIND_LATER, EVENT_TIME_UPDATE}),
              std::vector<std::wstring>(attempts.begin() + firstAttempts, attempts.end()))
        << "only the missing ones are asked for again";
    EXPECT_EQ(nullptr, clock.events.hRemindLater);

    // The names are free again: the next minute's attempt takes them, and the
    // hour that minute completes is announced on the new Time Update event.
    fake.refusedEventNames.clear();
    // The events are made before the hour is announced. In the other order the change to 7:00
    // would have no event to be set on and a page opened on the new event would miss it.
    for (int round = 1; round <= 6; ++round)
        EXPECT_TRUE(Round());
    EXPECT_EQ(7u, clock.times.PassedHours);
    EXPECT_EQ(0u, clock.times.PassedMinutes);
    ASSERT_NE(nullptr, clock.events.hRemindLater);
    ASSERT_NE(nullptr, clock.events.hTimeUpdate);
    EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(clock.events.hTimeUpdate, 0));
    SetEvent(clock.events.hRemindLater);
    // The wait list has to take in the new handle; one fixed at the start would never see this
    // signal.
    EXPECT_EQ(WAIT_OBJECT_0 + WaitRemindLater, WaitOnUsageClock(&clock, 0)) << "waited on once it exists";
}

TEST_F(UsageClockTest, AHandleThatCannotBeWaitedOnIsDroppedAndTheEventAskedForAgain)
{
    // The fixture keeps this handle open, so an event created later can't get the same value and
    // the last check means what it says.
    HANDLE disable = events.hFuncDisable;
    Start();
    clock.bFirstPass = FALSE;
    clock.events.hFuncDisable = kBogusHandle;
    // Set before the failing wait: WaitForMultipleObjects uses up no signal when it fails, so this
    // one must survive.
    SetEvent(events.hTimeReset);
    EXPECT_EQ(static_cast<DWORD>(WAIT_FAILED), WaitOnUsageClock(&clock, 0));
    EXPECT_TRUE(HandleWaitResult(&clock, WAIT_FAILED));
    EXPECT_EQ(nullptr, clock.events.hFuncDisable) << "dropped";
    EXPECT_NE(nullptr, clock.events.hFuncEnable) << "the others stay";
    // This wait takes the signal, but its result is only compared and not handled, so no reset
    // disturbs the minute counted below.
    EXPECT_EQ(WAIT_OBJECT_0 + WaitTimeReset, WaitOnUsageClock(&clock, 0)) << "the signal set before is still there";

    for (int round = 1; round <= 6; ++round)
        EXPECT_TRUE(Round());
    EXPECT_EQ(1u, clock.times.PassedMinutes) << "counting went on";
    EXPECT_NE(nullptr, clock.events.hFuncDisable) << "asked for again";
    EXPECT_NE(disable, clock.events.hFuncDisable);
}

// Only the stop event cannot be done without: the worker ends with an error,
// which ends the service with it, and its recovery actions start it again.
TEST_F(UsageClockTest, WithoutAStopEventToWaitOnTheWorkerEndsWithAnError)
{
    Start();
    // Replaced in the clock alone; the fixture still holds the real stop event and closes it.
    clock.hStopEvent = kBogusHandle;
    EXPECT_EQ(static_cast<DWORD>(WAIT_FAILED), WaitOnUsageClock(&clock, 0));
    EXPECT_FALSE(HandleWaitResult(&clock, WAIT_FAILED));
    // The error of the failed wait is kept here, which tells this end from a normal stop, where it
    // stays 0.
    EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_HANDLE), clock.dwError);
}

TEST_F(UsageClockTest, StopWinsOverConfigUpdateSignalledTogether)
{
    Start();
    // Changed after the start, so the clock would take up 77 only by handling the config update.
    root.SetDword(VALUE_PASSED_HOURS, 77);
    SetEvent(events.hConfigUpdate);
    // Set after the config update, so the stop wins by its place in the wait list and not by
    // coming first. Of several signalled objects WaitForMultipleObjects reports the one with the
    // lowest index.
    SetEvent(stop);
    RunUsageClock(&clock);  // returns only through the stop
    EXPECT_EQ(0u, clock.times.PassedHours);
    // A wait resets just the object it reports, so the config update is still signalled.
    EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(events.hConfigUpdate, 0)) << "config update was consumed";
}

TEST_F(UsageClockTest, LoopHandlesSignalledEventsInWaitListOrder)
{
    StoreTimes(root, kDue);
    Start();
    clock.bFirstPass = FALSE;
    // Reset before remind later: after the reset nothing is due, so the
    // remind-later event that follows moves nothing.
    SetEvent(events.hRemindLater);
    SetEvent(events.hTimeReset);
    // Each wait reports one event, so two signals take two passes. The first resets the usage to
    // 0:00 and the point to 1500:00; the second finds nothing due.
    HandleWaitResult(&clock, WaitOnUsageClock(&clock, 0));
    HandleWaitResult(&clock, WaitOnUsageClock(&clock, 0));
    EXPECT_EQ(0u, clock.times.PassedHours);
    EXPECT_EQ(1500u, clock.times.CheckedHours);
    EXPECT_EQ(0u, clock.times.CheckedMinutes);
    // Both signals are used up and nothing else was set along the way.
    EXPECT_EQ(static_cast<DWORD>(WAIT_TIMEOUT), WaitOnUsageClock(&clock, 0));
}

// Whatever ends the manager without a decision (closed from outside, replaced
// by a second start, ended at logoff, crashed), the reminder is due again
// after a short grace, as if it had never been shown; a decision the manager
// signalled before it ended stands.
TEST_F(UsageClockTest, AReminderEndedWithoutADecisionIsDueAgainAfterAShortGrace)
{
    const int kNone = -1;
    struct Case {
        const char* description;
        DWORD usageMinutes;  // at 1600:xx, the reminder point at 1500:00
        int decision;        // the event the manager set before it ended
        DWORD pointHours, pointMinutes;
        BOOL remindedAfter;
    };
    // Without a decision the point moves to the next whole hour, unless that is less than ten
    // minutes off. 1600:50 is just ten minutes before 1601:00 and goes there; 1600:55 is five, so
    // it gets 1600:55 + 0:10 = 1601:05.
    const Case cases[] = {
        {"ended at 1600:30: due at the next whole hour", 30, kNone, 1601, 0, FALSE},
        {"ended at 1600:50: the next whole hour is ten minutes away", 50, kNone, 1601, 0, FALSE},
        {"ended at 1600:55: never sooner than ten minutes", 55, kNone, 1601, 5, FALSE},
        {"postponed, then ended", 30, WaitRemindLater, 1605, 40, FALSE},
        {"switched off, then ended", 30, WaitFuncDisable, 1500, 0, TRUE},
        {"reset, then ended", 30, WaitTimeReset, 1500, 0, FALSE},
    };
    // Maps a decision's wait index to the event the manager would set. The other entries stay
    // null, and no row uses them.
    HANDLE* decisions[kUsageClockWaitCount] = {};
    decisions[WaitFuncDisable] = &events.hFuncDisable;
    decisions[WaitTimeReset] = &events.hTimeReset;
    decisions[WaitRemindLater] = &events.hRemindLater;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        ScopedSettingsRoot caseRoot;
        caseRoot.SetString(VALUE_INSTALLED_DIR, managerDir.Path());
        StoreTimes(caseRoot, {1600, c.usageMinutes, 5, 10, 1500, 0, 1500, 0});
        caseRoot.SetDword(VALUE_ALLOW_REMINDING, 1);
        ResetReminderFlags({FALSE, FALSE, 0});
        fake.startedCommandLines.clear();
        // A plain event plays the manager's process: like a process handle, it becomes signalled
        // at the end and stays so.
        CKernelHandle manager(CreateEventW(NULL, TRUE, FALSE, NULL));
        fake.managerProcess = manager.get();
        Start();

        EXPECT_TRUE(Round());
        ASSERT_EQ(1u, Launches()) << "the reminder at the first wake-up";
        // The start only leaves the handle behind; the clock picks it up when it next waits.
        EXPECT_TRUE(Round());
        ASSERT_NE(nullptr, clock.hManager) << "watched from the next wait on";

        if (c.decision != kNone)
            SetEvent(*decisions[c.decision]);
        // Both signals are now set together, and the decision has to be handled first. If the end
        // came first, the point would already be at 1601:00, the reminder would no longer be due,
        // and remind later would move nothing.
        SetEvent(manager.get());
        EXPECT_TRUE(Round());
        // With a decision, one round handles it and the other the manager's end. Without one, this
        // round is an ordinary timeout, and the seconds counted so far are too few to commit a
        // minute.
        EXPECT_TRUE(Round());
        EXPECT_EQ(nullptr, clock.hManager) << "its end was handled";
        EXPECT_EQ(c.pointHours, clock.times.CheckedHours);
        EXPECT_EQ(c.pointMinutes, clock.times.CheckedMinutes);
        // Switching off is the one decision that leaves the reminder marked as acted on, as its
        // point doesn't move either.
        EXPECT_EQ(c.remindedAfter, ReadReminderFlags().bReminded);
        if (c.decision == kNone) {
            DWORD stored = 0;
            // The new point is stored as well, so it outlasts a restart of the service.
            EXPECT_TRUE(caseRoot.GetDword(VALUE_CHECKED_HOURS, &stored));
            EXPECT_EQ(c.pointHours, stored);
            EXPECT_TRUE(caseRoot.GetDword(VALUE_CHECKED_MINUTES, &stored));
            EXPECT_EQ(c.pointMinutes, stored);
            // Counted on to the new point, the reminder comes again.
            for (int round = 0; round < 500 && Launches() < 2; ++round)
                Round();
            EXPECT_EQ(2u, Launches());
            // The second start comes in the very minute the usage time reaches the point, not
            // later.
            EXPECT_EQ(c.pointHours, clock.times.PassedHours);
            EXPECT_EQ(c.pointMinutes, clock.times.PassedMinutes);
        }
        // Cleared before this row's event is closed, so the fake doesn't keep a handle that is no
        // longer valid.
        fake.managerProcess = nullptr;
        // The second start's handle has not been picked up by a wait yet, so it is taken and
        // closed here.
        CloseHandle(TakeStartedManager());
        if (clock.hManager) {
            CloseHandle(clock.hManager);
            clock.hManager = nullptr;
        }
    }
}

// A manager started by a logon into a new session is watched as well.
TEST_F(UsageClockTest, AManagerStartedAtALogonIsWatchedToo)
{
    StoreTimes(root, {1600, 30, 5, 0, 1500, 0, 1500, 0});
    root.SetDword(VALUE_ALLOW_REMINDING, 1);
    Start();
    clock.bFirstPass = FALSE;
    // The reminder was already acted on in session 1. The logon below is into session 2, which is
    // why it is shown again.
    ResetReminderFlags({TRUE, TRUE, 1});
    CKernelHandle manager(CreateEventW(NULL, TRUE, FALSE, NULL));
    fake.managerProcess = manager.get();
    OnSessionLogon(2);
    ASSERT_EQ(1u, Launches());
    // The logon starts the manager outside the worker's loop; this round's wait is where the clock
    // takes over the handle.
    EXPECT_TRUE(Round());
    ASSERT_NE(nullptr, clock.hManager);
    SetEvent(manager.get());
    EXPECT_TRUE(Round());
    // The same grace as for a manager the clock started: from 1600:30 to the next whole hour, with
    // the reminded flag cleared so that the reminder can come back.
    EXPECT_EQ(1601u, clock.times.CheckedHours);
    EXPECT_EQ(0u, clock.times.CheckedMinutes);
    EXPECT_FALSE(ReadReminderFlags().bReminded);
    fake.managerProcess = nullptr;
}
