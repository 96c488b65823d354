/*
 * Checks the two rules that start the manager with a reminder: the due check, which looks at the
 * usage times and the console session, and the logon rule, which acts on the session it is told
 * of. Both read and change the same reminder flags, so each test resets these before calling a
 * rule, then compares the flags and the command lines the fake platform collected. Table tests
 * cover each rule alone. Two threaded tests then let the rules meet and require one start per
 * session, and the last test covers the functions that switch and reset the flags.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FakeServicePlatform.h"
#include "ReminderState.h"
#include "TestPaths.h"
#include "TestSettings.h"
#include "VentaloNames.h"

namespace {

// Usage, postponement, threshold and point as pairs of hours and minutes. Usage equal to the
// point, 1500:00, is already due; kNotDue is one minute short of it.
const UsageTimes kDue = {1500, 0, 5, 0, 1500, 0, 1500, 0};
const UsageTimes kNotDue = {1499, 59, 5, 0, 1500, 0, 1500, 0};
// The value Windows gives for the console session while no session is attached to the console.
const DWORD kNoSession = 0xFFFFFFFF;

class ReminderStateTest : public FakePlatformTest {
protected:
    void SetUp() override
    {
        FakePlatformTest::SetUp();
        managerDir.Touch(L"VentaloMgr.exe");
        root.SetString(VALUE_INSTALLED_DIR, managerDir.Path());
    }

    std::wstring ExpectedCommandLine() const
    {
        // The quotes keep a path with spaces together as one argument. No separator is added, so
        // Path() has to end with a backslash.
        return L"\"" + managerDir.Path() + L"VentaloMgr.exe\" -remind";
    }

    ScopedSettingsRoot root;
    ScopedTempDirectory managerDir;
};

struct DueCheckCase {
    const char* description;
    UsageTimes times;
    BOOL reminded;
    DWORD lastSession;
    BOOL allow;
    DWORD consoleSession;
    bool queryFails;
    DWORD connectState;
    // Expected:
    bool launched;
    BOOL remindedAfter;
    DWORD lastSessionAfter;
    int sessionQueries;
};

}  // namespace

// The expected number of session queries shows how far each decision got: 0 when it ended at the
// flags, the times or a missing console session, 1 when the session's state was asked for. A due
// reminder is marked as acted on even if nobody could be shown it, which leaves it to the logon
// rule to deliver later.
TEST_F(ReminderStateTest, DueCheckActsOnceOnADueReminder)
{
    const DueCheckCase cases[] = {
        {"due, active console user, reminders on", kDue, FALSE, 0, TRUE, 1, false, WTSActive, true, TRUE, 1, 1},
        {"already reminded", kDue, TRUE, 0, TRUE, 1, false, WTSActive, false, TRUE, 0, 0},
        {"not due", kNotDue, FALSE, 0, TRUE, 1, false, WTSActive, false, FALSE, 0, 0},
        {"no console session", kDue, FALSE, 0, TRUE, kNoSession, false, WTSActive, false, TRUE, 0, 0},
        {"session query fails", kDue, FALSE, 0, TRUE, 1, true, WTSActive, false, TRUE, 0, 1},
        {"console session disconnected", kDue, FALSE, 0, TRUE, 1, false, WTSDisconnected, false, TRUE, 0, 1},
        {"console at the logon screen", kDue, FALSE, 0, TRUE, 2, false, WTSConnected, false, TRUE, 0, 1},
        {"session 0", kDue, FALSE, 0, TRUE, 0, false, WTSActive, false, TRUE, 0, 1},
        {"session already served", kDue, FALSE, 3, TRUE, 3, false, WTSActive, false, TRUE, 3, 1},
        {"reminders off records the session", kDue, FALSE, 0, FALSE, 2, false, WTSActive, false, TRUE, 2, 1},
        {"another session than the last one", kDue, FALSE, 3, TRUE, 4, false, WTSActive, true, TRUE, 4, 1},
    };
    for (const DueCheckCase& c : cases) {
        SCOPED_TRACE(c.description);
        // The order is allow, reminded, last session. One fake serves all cases, so its counter
        // and its list of starts are cleared by hand as well.
        ResetReminderFlags({c.allow, c.reminded, c.lastSession});
        fake.consoleSession = c.consoleSession;
        fake.queryFails = c.queryFails;
        fake.connectState = c.connectState;
        fake.sessionQueries = 0;
        fake.startedCommandLines.clear();

        RunDueCheck(c.times);

        std::vector<std::wstring> started = fake.StartedCommandLines();
        ASSERT_EQ(c.launched ? 1u : 0u, started.size());
        if (c.launched) {
            EXPECT_EQ(ExpectedCommandLine(), started[0]);
        }
        const ReminderFlags flags = ReadReminderFlags();
        EXPECT_EQ(c.remindedAfter, flags.bReminded);
        EXPECT_EQ(c.lastSessionAfter, flags.dwLastSessionId);
        EXPECT_EQ(c.sessionQueries, fake.sessionQueries);
    }
}

// A logon starts the manager only if a reminder was acted on and the session differs from the last
// one recorded. Last session 0 with the reminder acted on is what the due check leaves when nobody
// was at the console. With reminders off the session is still recorded, so it counts as served.
TEST_F(ReminderStateTest, LogonRuleStartsTheManagerInNewSessionsOfAnActedOnReminder)
{
    struct Case {
        const char* description;
        BOOL reminded;
        DWORD lastSession;
        BOOL allow;
        DWORD loggedOn;
        bool launched;
        DWORD lastSessionAfter;
    };
    const Case cases[] = {
        {"no reminder acted on", FALSE, 0, TRUE, 2, false, 0},
        {"the session that already got it", TRUE, 2, TRUE, 2, false, 2},
        {"a new session", TRUE, 2, TRUE, 3, true, 3},
        {"a new session after nobody was at the console", TRUE, 0, TRUE, 1, true, 1},
        {"a new session with reminders off is recorded", TRUE, 2, FALSE, 3, false, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        ResetReminderFlags({c.allow, c.reminded, c.lastSession});
        fake.startedCommandLines.clear();
        OnSessionLogon(c.loggedOn);
        EXPECT_EQ(c.launched ? 1u : 0u, fake.StartedCommandLines().size());
        const ReminderFlags flags = ReadReminderFlags();
        EXPECT_EQ(c.lastSessionAfter, flags.dwLastSessionId);
        EXPECT_EQ(c.reminded, flags.bReminded);
    }
}

namespace {

// Lives on the test's stack and is shared by both threads, so they must have ended before it goes
// out of scope.
struct Race {
    UsageTimes times;
    HANDLE go;
    DWORD session;
};

DWORD WINAPI RaceWorker(LPVOID context)
{
    auto* r = static_cast<Race*>(context);
    WaitForSingleObject(r->go, INFINITE);
    RunDueCheck(r->times);
    return 0;
}

DWORD WINAPI RaceHandler(LPVOID context)
{
    auto* r = static_cast<Race*>(context);
    WaitForSingleObject(r->go, INFINITE);
    // Logon notifications keep arriving while the worker decides.
    for (int i = 0; i < 20; ++i)
        OnSessionLogon(r->session);
    return 0;
}

}  // namespace

// Whichever side goes first, one start is right: logons before the due check find no reminder
// acted on and do nothing, and those after it find session 2 already recorded.
TEST_F(ReminderStateTest, HandlerAndWorkerRacingStartOneManagerPerSession)
{
    fake.consoleSession = 2;
    fake.querySleepMs = 1;  // keeps the worker inside the lock a little while
    const int rounds = 60;
    for (int round = 0; round < rounds; ++round) {
        ResetReminderFlags({TRUE, FALSE, 0});
        // Manual reset, so that the one SetEvent releases both threads; an auto-reset event would
        // let only one through.
        Race race{kDue, CreateEventW(NULL, TRUE, FALSE, NULL), 2};
        HANDLE worker = CreateThread(NULL, 0, RaceWorker, &race, 0, NULL);
        HANDLE handler = CreateThread(NULL, 0, RaceHandler, &race, 0, NULL);
        SetEvent(race.go);
        HANDLE threads[] = {worker, handler};
        ASSERT_EQ(WAIT_OBJECT_0, WaitForMultipleObjects(2, threads, TRUE, 10000));
        CloseHandle(worker);
        CloseHandle(handler);
        CloseHandle(race.go);
        // The list of starts is not cleared between rounds, so after round 0 it holds 1 entry and
        // after round 59 it holds 60.
        ASSERT_EQ(static_cast<size_t>(round + 1), fake.StartedCommandLines().size()) << "round " << round;
    }
}

namespace {

DWORD WINAPI LogonOfSessionTwo(LPVOID)
{
    OnSessionLogon(2);
    return 0;
}

}  // namespace

// The harmful interleaving (both sides compare the session before either
// records it) is a window of a few instructions; here it is held open. The
// logon notification arrives while the worker is inside its decision (in the
// session query, after it has claimed the reminder): it must wait for the
// worker instead of deciding alongside it.
TEST_F(ReminderStateTest, ALogonWaitsWhileTheWorkerDecides)
{
    fake.consoleSession = 2;
    ResetReminderFlags({TRUE, FALSE, 0});
    HANDLE handler = nullptr;
    bool handlerDecidedInside = false;
    // Runs on the thread that makes the due check, in the middle of its decision. The wait has to
    // be limited: the logon thread is itself waiting for this decision to end, so waiting without
    // a limit would hang both. Running into the 300 ms is the expected outcome.
    fake.onSessionQuery = [&] {
        handler = CreateThread(NULL, 0, LogonOfSessionTwo, NULL, 0, NULL);
        handlerDecidedInside = WaitForSingleObject(handler, 300) == WAIT_OBJECT_0;
    };
    RunDueCheck(kDue);
    // A handle here proves that the session query took place and the logon thread was started.
    ASSERT_NE(nullptr, handler);
    // The logon can finish only now that the due check has returned; the starts are counted after
    // it, so a second one would be seen.
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(handler, 5000));
    CloseHandle(handler);
    EXPECT_FALSE(handlerDecidedInside) << "the logon rule ran while the due check held its decision open";
    ASSERT_EQ(1u, fake.StartedCommandLines().size()) << "one start for session 2";
    EXPECT_EQ(2u, ReadReminderFlags().dwLastSessionId);
}

// EnableReminding returns TRUE when reminders were already on and FALSE when it had to switch them
// on; they are on afterwards either way.
TEST_F(ReminderStateTest, SwitchAndResetChangeTheFlags)
{
    SetAllowReminding(TRUE);
    EXPECT_TRUE(ReadReminderFlags().bAllowReminding);
    EXPECT_TRUE(EnableReminding());
    SetAllowReminding(FALSE);
    EXPECT_FALSE(EnableReminding());
    EXPECT_TRUE(ReadReminderFlags().bAllowReminding);

    // Starts from a session other than 0 so that clearing it shows. ResetReminded clears the
    // reminder and its session but leaves the switch alone.
    ResetReminderFlags({TRUE, TRUE, 9});
    ResetReminded();
    const ReminderFlags flags = ReadReminderFlags();
    EXPECT_FALSE(flags.bReminded);
    EXPECT_EQ(0u, flags.dwLastSessionId);
    EXPECT_TRUE(flags.bAllowReminding);
}
