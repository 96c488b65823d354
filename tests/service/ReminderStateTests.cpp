#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FakeServicePlatform.h"
#include "ReminderState.h"
#include "TestPaths.h"
#include "TestSettings.h"
#include "VentaloNames.h"

namespace {

const UsageTimes kDue = {1500, 0, 5, 0, 1500, 0, 1500, 0};
const UsageTimes kNotDue = {1499, 59, 5, 0, 1500, 0, 1500, 0};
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
        g_bReminded = c.reminded;
        g_dwLastSessionId = c.lastSession;
        g_bAllowReminding = c.allow;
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
        EXPECT_EQ(c.remindedAfter, g_bReminded);
        EXPECT_EQ(c.lastSessionAfter, g_dwLastSessionId);
        EXPECT_EQ(c.sessionQueries, fake.sessionQueries);
    }
}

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
        g_bReminded = c.reminded;
        g_dwLastSessionId = c.lastSession;
        g_bAllowReminding = c.allow;
        fake.startedCommandLines.clear();
        OnSessionLogon(c.loggedOn);
        EXPECT_EQ(c.launched ? 1u : 0u, fake.StartedCommandLines().size());
        EXPECT_EQ(c.lastSessionAfter, g_dwLastSessionId);
        EXPECT_EQ(c.reminded, g_bReminded);
    }
}

namespace {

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

TEST_F(ReminderStateTest, HandlerAndWorkerRacingStartOneManagerPerSession)
{
    fake.consoleSession = 2;
    fake.querySleepMs = 1;  // keeps the worker inside the lock a little while
    g_bAllowReminding = TRUE;
    const int rounds = 60;
    for (int round = 0; round < rounds; ++round) {
        g_bReminded = FALSE;
        g_dwLastSessionId = 0;
        Race race{kDue, CreateEventW(NULL, TRUE, FALSE, NULL), 2};
        HANDLE worker = CreateThread(NULL, 0, RaceWorker, &race, 0, NULL);
        HANDLE handler = CreateThread(NULL, 0, RaceHandler, &race, 0, NULL);
        SetEvent(race.go);
        HANDLE threads[] = {worker, handler};
        ASSERT_EQ(WAIT_OBJECT_0, WaitForMultipleObjects(2, threads, TRUE, 10000));
        CloseHandle(worker);
        CloseHandle(handler);
        CloseHandle(race.go);
        ASSERT_EQ(static_cast<size_t>(round + 1), fake.StartedCommandLines().size()) << "round " << round;
    }
}

TEST_F(ReminderStateTest, SwitchAndResetChangeTheFlags)
{
    SetAllowReminding(TRUE);
    EXPECT_TRUE(g_bAllowReminding);
    EXPECT_TRUE(EnableReminding());
    SetAllowReminding(FALSE);
    EXPECT_FALSE(EnableReminding());
    EXPECT_TRUE(g_bAllowReminding);

    g_bReminded = TRUE;
    g_dwLastSessionId = 9;
    ResetReminded();
    EXPECT_FALSE(g_bReminded);
    EXPECT_EQ(0u, g_dwLastSessionId);
}
