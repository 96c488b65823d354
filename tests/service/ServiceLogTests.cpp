/*
 * Runs the service's worker code against a fake platform and checks the event log entries it
 * writes: their ids, types, inserts and order. Usage times go into a settings root first; then a
 * test hands wait results to HandleWaitResult, calls a helper directly, or runs UsageClockThread
 * to its end. The fake collects what was logged and ExpectEntries compares it with the expected
 * list. The log and the reminder flags outlive a single row, so tests that loop over rows empty
 * the log before each row. The last test leaves the fake aside and compares the built program's
 * message table with its message source.
 */
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "FakeServicePlatform.h"
#include "ReminderState.h"
#include "ScopedHandles.h"
#include "ServiceEvents.h"
#include "ServiceLog.h"
#include "TestPaths.h"
#include "TestSettings.h"
#include "UsageClock.h"
#include "UsageStore.h"
#include "VentaloNames.h"

namespace {

// The installation directory holds a VentaloMgr.exe from the start, because a reminder without
// that program is logged as an error instead of as shown.
class ServiceLogTest : public FakePlatformTest {
protected:
    void SetUp() override
    {
        FakePlatformTest::SetUp();
        root.SetString(VALUE_INSTALLED_DIR, managerDir.Path());
        managerDir.Touch(L"VentaloMgr.exe");
    }

    // Stores the usage time and the reminder point only. Threshold and postponement stay absent,
    // so their defaults of 1500:00 and 5:00 decide the times expected in the entries.
    void StoreTimes(DWORD passedHours, DWORD passedMinutes, DWORD checkedHours, DWORD checkedMinutes)
    {
        root.SetDword(VALUE_PASSED_HOURS, passedHours);
        root.SetDword(VALUE_PASSED_MINUTES, passedMinutes);
        root.SetDword(VALUE_CHECKED_HOURS, checkedHours);
        root.SetDword(VALUE_CHECKED_MINUTES, checkedMinutes);
    }

    ScopedSettingsRoot root;
    ScopedTempDirectory managerDir;
};

// One expected entry. The strings are its inserts in order and are compared exactly; an empty list
// means the entry must have none.
struct Entry {
    DWORD id;
    WORD type;
    std::vector<std::wstring> strings;
};

// The size assertion guards the indexing below. It leaves only this function when it fails, so the
// calling test goes on with its next check.
void ExpectEntries(const std::vector<Entry>& expected, const std::vector<LoggedEvent>& logged)
{
    ASSERT_EQ(expected.size(), logged.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(expected[i].id, logged[i].id);
        EXPECT_EQ(expected[i].type, logged[i].type);
        EXPECT_EQ(expected[i].strings, logged[i].strings);
    }
}

const WORD kInfo = EVENTLOG_INFORMATION_TYPE;
const WORD kError = EVENTLOG_ERROR_TYPE;

}  // namespace

// A day with a reminder: counting writes nothing; the reminder, each of the
// user's decisions and each switch write one entry, with the usage time and
// the new reminder point; a repeated switch writes nothing.
TEST_F(ServiceLogTest, ADayWithAReminderWritesOneEntryPerDecision)
{
    StoreTimes(1499, 50, 1500, 0);
    root.SetDword(VALUE_ALLOW_REMINDING, 1);
    ClockEvents ev;
    UsageClock clock{};
    InitUsageClock(&clock, ev.stop.get(), ev.events);
    // With the first pass over, the reminder can't come from the first wake-up and has to come
    // from a committed minute.
    clock.bFirstPass = FALSE;

    // Ten minutes of ticks bring the usage time to the reminder point.
    for (int tick = 0; tick < 60; ++tick) {
        // Six ticks of 10 s make a minute, so 60 ticks take 1499:50 to 1500:00, and the check
        // after the last minute finds the reminder due.
        AdvanceClock(10000);
        ASSERT_TRUE(HandleWaitResult(&clock, WAIT_TIMEOUT));
    }
    ASSERT_EQ(1u, fake.StartedCommandLines().size());
    // Copied before the decisions are handled, so that entries written while counting can be told
    // from those the decisions add.
    const std::vector<LoggedEvent> afterCounting = fake.LoggedEvents();

    // Postponing moves the point to 1500:00 + 5:00 = 1505:00. The reminder is then no longer due,
    // so switching on writes no second postponement. The second disable and the second enable
    // change nothing and stay silent, and the reset puts the point back to the threshold, 1500:00.
    const DWORD decisions[] = {WaitRemindLater, WaitFuncDisable, WaitFuncDisable, WaitFuncEnable,
                               WaitFuncEnable,  WaitTimeReset};
    for (DWORD decision : decisions)
        ASSERT_TRUE(HandleWaitResult(&clock, WAIT_OBJECT_0 + decision));

    ExpectEntries({{MSG_REMINDER_SHOWN, kInfo, {L"1", L"1500:00"}}}, afterCounting);
    ExpectEntries({{MSG_REMINDER_SHOWN, kInfo, {L"1", L"1500:00"}},
                   {MSG_REMINDER_POSTPONED, kInfo, {L"1505:00"}},
                   {MSG_REMINDERS_OFF, kInfo, {}},
                   {MSG_REMINDERS_ON, kInfo, {}},
                   {MSG_USAGE_RESET, kInfo, {L"1500:00"}}},
                  fake.LoggedEvents());
    EXPECT_EQ(0, fake.openEventSources) << "every source opened is closed again";
    for (const std::wstring& source : fake.eventSourceNames)
        EXPECT_EQ(L"Norvik Ventalo", source);
}

// Switching reminders on at a due point postpones it: both are told.
TEST_F(ServiceLogTest, SwitchedOnWhenDueTellsTheSwitchAndThePostponement)
{
    // The usage time is past the point, and the postponement counts from the usage time: 1600:30 +
    // 5:00 = 1605:30.
    StoreTimes(1600, 30, 1500, 0);
    root.SetDword(VALUE_ALLOW_REMINDING, 0);
    ClockEvents ev;
    UsageClock clock{};
    InitUsageClock(&clock, ev.stop.get(), ev.events);
    clock.bFirstPass = FALSE;
    ASSERT_TRUE(HandleWaitResult(&clock, WAIT_OBJECT_0 + WaitFuncEnable));
    ExpectEntries({{MSG_REMINDERS_ON, kInfo, {}}, {MSG_REMINDER_POSTPONED, kInfo, {L"1605:30"}}},
                  fake.LoggedEvents());
}

// The worker's start and end, and events it could not have.
TEST_F(ServiceLogTest, StartAndStopCarryTheUsageTimeAndMissingEventsAreNamed)
{
    struct Case {
        const char* description;
        std::vector<std::wstring> refused;
        std::vector<Entry> expected;
    };
    // The names that were refused share one error entry, joined by a comma and a blank, and it
    // comes between the start and the stop.
    const Case cases[] = {
        {"every event made", {},
         {{MSG_SERVICE_STARTED, kInfo, {L"12:05", L"1500:00"}}, {MSG_SERVICE_STOPPED, kInfo, {L"12:05"}}}},
        {"two names held by another program", {EVENT_REMIND_LATER, EVENT_CONFIG_UPDATE},
         {{MSG_SERVICE_STARTED, kInfo, {L"12:05", L"1500:00"}},
          {MSG_EVENTS_NOT_CREATED, kError,
           {L"Global\\Norvik Ventalo Remind Later Event, Global\\Norvik Ventalo Config Update Event"}},
          {MSG_SERVICE_STOPPED, kInfo, {L"12:05"}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        fake.loggedEvents.clear();
        fake.refusedEventNames = std::set<std::wstring>(c.refused.begin(), c.refused.end());
        StoreTimes(12, 5, 1500, 0);
        // Manual-reset and already signalled, so the worker stops at its first wait and the test
        // can run it on its own thread. No tick is counted, which is why start and stop both tell
        // 12:05.
        CKernelHandle stop(CreateEventW(NULL, TRUE, TRUE, NULL));
        EXPECT_EQ(0u, UsageClockThread(stop.get()));
        ExpectEntries(c.expected, fake.LoggedEvents());
    }
}

// A reminder that could not be shown says in which session and why.
TEST_F(ServiceLogTest, AReminderThatCouldNotBeShownTellsTheError)
{
    struct Case {
        const char* description;
        bool managerPresent;
        bool processStartFails;
        Entry expected;
    };
    // The first insert is the session. The second is the usage time for a reminder that was shown
    // and the Win32 error for one that was not: 2 is ERROR_FILE_NOT_FOUND, 5 is
    // ERROR_ACCESS_DENIED.
    const Case cases[] = {
        {"shown", true, false, {MSG_REMINDER_SHOWN, kInfo, {L"1", L"1600:30"}}},
        {"the start refused", true, true, {MSG_MANAGER_NOT_STARTED, kError, {L"1", L"5"}}},
        {"no manager program", false, false, {MSG_MANAGER_NOT_STARTED, kError, {L"1", L"2"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        // A new directory for each row, in place of the fixture's, which already holds the manager
        // and would spoil the last row.
        ScopedTempDirectory dir;
        if (c.managerPresent)
            dir.Touch(L"VentaloMgr.exe");
        root.SetString(VALUE_INSTALLED_DIR, dir.Path());
        StoreTimes(1600, 30, 1500, 0);
        fake.loggedEvents.clear();
        fake.processStartFails = c.processStartFails;
        // Reminders on and none shown yet. Without this the reminder shown in the first row would
        // still count as acted on in the second.
        ResetReminderFlags({TRUE, FALSE, 0});
        // The defaults go in first because loading leaves a field as it is when its value is not
        // stored.
        UsageTimes times = kDefaultUsageTimes;
        LoadUsageTimes(&times);
        RunDueCheck(times);
        CloseHandle(TakeStartedManager());
        ExpectEntries({c.expected}, fake.LoggedEvents());
    }
}

// A registry that refuses writes would otherwise fill the log once a minute.
TEST_F(ServiceLogTest, AFailedWriteIsToldOnceUntilAWriteSucceedsAgain)
{
    // With the key gone each write fails with error 2. The first failure, at PassedHours, is told;
    // the one at CheckedHours is not, so the silence covers all values and not just the one that
    // failed.
    root.DeleteKey();
    SavePassedTime(1, 2);
    SaveCheckedTime(3, 4);
    ExpectEntries({{MSG_VALUE_NOT_WRITTEN, kError, {L"PassedHours", L"2"}}}, fake.LoggedEvents());

    root.CreateKey();
    // Any successful write ends the silence, even one of another value. The same failing call as
    // above now gets its own entry.
    SaveAllowReminding(TRUE);
    root.DeleteKey();
    SaveCheckedTime(3, 4);
    ExpectEntries({{MSG_VALUE_NOT_WRITTEN, kError, {L"PassedHours", L"2"}},
                   {MSG_VALUE_NOT_WRITTEN, kError, {L"CheckedHours", L"2"}}},
                  fake.LoggedEvents());
}

// An event source that can't be opened costs the entries but not the worker, which still returns
// 0. The recorded source names show that opening was tried, and the zero count that nothing was
// left open.
TEST_F(ServiceLogTest, WithoutTheLogTheServiceGoesOn)
{
    fake.eventSourceFails = true;
    StoreTimes(12, 5, 1500, 0);
    CKernelHandle stop(CreateEventW(NULL, TRUE, TRUE, NULL));
    EXPECT_EQ(0u, UsageClockThread(stop.get()));
    EXPECT_TRUE(fake.LoggedEvents().empty());
    EXPECT_EQ(0, fake.openEventSources);
    EXPECT_FALSE(fake.eventSourceNames.empty());
}

// Hours are not padded and minutes take two digits. The longest text, 4294967295:59, has 13
// characters, so kLogTimeChars must be at least 14 to hold the terminator too.
TEST(FormatLogTime, HoursAndTwoDigitMinutes)
{
    const struct {
        DWORD hours, minutes;
        const wchar_t* text;
    } cases[] = {{0, 0, L"0:00"}, {1500, 5, L"1500:05"}, {4294967295u, 59, L"4294967295:59"}};
    for (const auto& c : cases) {
        WCHAR text[kLogTimeChars];
        FormatLogTime(c.hours, c.minutes, text);
        EXPECT_STREQ(c.text, text);
    }
}

// Each message of the source file is in the built program's message table,
// with its text and inserts, so that the Event Viewer shows it.
TEST(ServiceMessageTable, EveryMessageIsInTheProgramWithItsText)
{
    const std::string bytes = ReadFileBytes(WinePathFromUnix(VENTALO_SERVICE_MESSAGES_MC));
    ASSERT_FALSE(bytes.empty());
    const std::wstring source(bytes.begin(), bytes.end());  // the file is ASCII

    // Mapped as data and image resource: the message table can be read without running any of the
    // program's code.
    CLibraryHandle program(
        LoadLibraryExW(WinePathFromUnix(VENTALO_SRV_EXE).c_str(), NULL,
                       LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE));
    ASSERT_TRUE(program);

    // The groups are number, severity, symbolic name and text; the text ends at the first line
    // holding just a dot. A message with its fields in another order doesn't match and shows up in
    // the final count.
    const std::wregex message(L"MessageId=(\\d+)\\s*\\nSeverity=(\\w+)\\s*\\nSymbolicName=(\\w+)\\s*\\n"
                              L"Language=English\\s*\\n([\\s\\S]*?)\\n\\.\\n");
    const std::vector<std::pair<std::wstring, DWORD>> severities = {
        {L"Success", 0}, {L"Informational", 1}, {L"Warning", 2}, {L"Error", 3}};
    int count = 0;
    for (std::wsregex_iterator it(source.begin(), source.end(), message), end; it != end; ++it, ++count) {
        const std::wsmatch& m = *it;
        SCOPED_TRACE(m[3].str());
        // No severity has this value, so it remains when the source uses a word the table above
        // lacks, and the assertion stops the test.
        DWORD severity = 0xFF;
        for (const auto& s : severities) {
            if (s.first == m[2].str())
                severity = s.second;
        }
        ASSERT_NE(0xFFu, severity);
        // The severity fills the top two bits of a message id: Error with number 7 gives 3 << 30 |
        // 7 = 0xC0000007.
        const DWORD id = (severity << 30) | std::stoul(m[1].str());
        // With FORMAT_MESSAGE_ARGUMENT_ARRAY the inserts are read from this array instead of a
        // va_list. It has two elements, so a message using %3 needs a third one here.
        DWORD_PTR inserts[] = {reinterpret_cast<DWORD_PTR>(L"<first>"), reinterpret_cast<DWORD_PTR>(L"<second>")};
        WCHAR text[1024] = {};
        ASSERT_NE(0u, FormatMessageW(FORMAT_MESSAGE_FROM_HMODULE | FORMAT_MESSAGE_ARGUMENT_ARRAY, program.get(), id,
                                     MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), text, ARRAYSIZE(text),
                                     reinterpret_cast<va_list*>(inserts)))
            << "error " << GetLastError();
        std::wstring expected = std::regex_replace(m[4].str(), std::wregex(L"%1"), L"<first>");
        expected = std::regex_replace(expected, std::wregex(L"%2"), L"<second>");
        // The table's text ends with CR LF, which the pattern leaves out of the source text.
        EXPECT_EQ(expected + L"\r\n", text);
    }
    // The ids the code writes, from the header made of the same file.
    const DWORD used[] = {MSG_SERVICE_STARTED, MSG_SERVICE_STOPPED, MSG_REMINDER_SHOWN, MSG_REMINDER_POSTPONED,
                          MSG_USAGE_RESET,     MSG_REMINDERS_OFF,   MSG_REMINDERS_ON,   MSG_POLICY_APPLIED,
                          MSG_MANAGER_NOT_STARTED, MSG_VALUE_NOT_WRITTEN, MSG_EVENTS_NOT_CREATED};
    // Compares numbers, not ids: a message added to the source needs its id in the list above, and
    // a pattern that matches nothing fails here as well.
    EXPECT_EQ(static_cast<int>(ARRAYSIZE(used)), count);
}
