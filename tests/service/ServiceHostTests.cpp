#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FakeServicePlatform.h"
#include "ReminderState.h"
#include "ServiceHost.h"
#include "UsageClock.h"
#include "TestPaths.h"
#include "TestSettings.h"
#include "VentaloNames.h"

namespace {

DWORD WINAPI RunServiceMain(LPVOID)
{
    ServiceMain(0, nullptr);
    return 0;
}

// What the stand-in worker saw; one per test.
struct WorkerRecord {
    HANDLE stopEvent = nullptr;      // its argument
    DWORD lingerMs = 0;              // how long it goes on after the stop event
    DWORD stopWaitAtEnd = WAIT_FAILED;
    HANDLE ended = CreateEventW(NULL, TRUE, FALSE, NULL);
    ~WorkerRecord() { CloseHandle(ended); }
};
WorkerRecord* g_worker = nullptr;

DWORD WINAPI StandInWorker(LPVOID stopEvent)
{
    g_worker->stopEvent = stopEvent;
    WaitForSingleObject(stopEvent, INFINITE);
    Sleep(g_worker->lingerMs);
    // A worker that outlives ServiceMain's wait may still wait on the event.
    g_worker->stopWaitAtEnd = WaitForSingleObject(stopEvent, 0);
    g_fake->LogHostStep("worker ended");
    SetEvent(g_worker->ended);
    return 0;
}

class ServiceHostTest : public FakePlatformTest {
protected:
    void SetUp() override
    {
        FakePlatformTest::SetUp();
        g_worker = &worker;
        g_pfnServiceWorker = StandInWorker;
    }
    void TearDown() override
    {
        g_pfnServiceWorker = UsageClockThread;
        g_worker = nullptr;
        FakePlatformTest::TearDown();
    }

    // Starts ServiceMain on its own thread and waits until it reports running.
    HANDLE StartServiceMain()
    {
        HANDLE thread = CreateThread(NULL, 0, RunServiceMain, NULL, 0, NULL);
        EXPECT_TRUE(WaitUntil([&] { return fake.ReportedStatuses().size() >= 2; }, 5000));
        return thread;
    }

    ScopedSettingsRoot root;
    WorkerRecord worker;
};

void ExpectStatus(const SERVICE_STATUS& s, DWORD state, DWORD controls, DWORD checkPoint, DWORD waitHint)
{
    EXPECT_EQ(static_cast<DWORD>(SERVICE_WIN32_OWN_PROCESS), s.dwServiceType);
    EXPECT_EQ(state, s.dwCurrentState);
    EXPECT_EQ(controls, s.dwControlsAccepted);
    EXPECT_EQ(0u, s.dwWin32ExitCode);
    EXPECT_EQ(0u, s.dwServiceSpecificExitCode);
    EXPECT_EQ(checkPoint, s.dwCheckPoint);
    EXPECT_EQ(waitHint, s.dwWaitHint);
}

}  // namespace

// A stop and a shutdown request each stop the service on their own.
TEST_F(ServiceHostTest, ReportsStartRunningStopPendingAndStopped)
{
    for (DWORD control : {SERVICE_CONTROL_STOP, SERVICE_CONTROL_SHUTDOWN}) {
        SCOPED_TRACE(control);
        fake.reportedStatuses.clear();
        fake.hostLog.clear();
        HANDLE thread = StartServiceMain();
        ASSERT_NE(nullptr, fake.registeredHandler);
        ASSERT_NE(nullptr, g_hStopEvent);

        // Controls that are not stop, shutdown or a logon report nothing.
        EXPECT_EQ(0u, fake.registeredHandler(SERVICE_CONTROL_INTERROGATE, 0, nullptr, nullptr));
        EXPECT_EQ(0u, fake.registeredHandler(SERVICE_CONTROL_PAUSE, 0, nullptr, nullptr));
        EXPECT_EQ(2u, fake.ReportedStatuses().size());
        EXPECT_EQ(WAIT_TIMEOUT, WaitForSingleObject(g_hStopEvent, 0));

        DWORD stopAsked = GetTickCount();
        EXPECT_EQ(0u, fake.registeredHandler(control, 0, nullptr, nullptr));
        EXPECT_EQ(0u, fake.registeredHandler(control, 0, nullptr, nullptr));
        ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(thread, 5000));
        EXPECT_LT(GetTickCount() - stopAsked, 3000u);
        CloseHandle(thread);

        std::vector<SERVICE_STATUS> statuses = fake.ReportedStatuses();
        ASSERT_EQ(4u, statuses.size()) << "a second stop request while stopping reports nothing";
        // The check point counter lives for the process: the stop-pending
        // report takes the number after the start-pending one.
        const DWORD first = statuses[0].dwCheckPoint;
        ExpectStatus(statuses[0], SERVICE_START_PENDING, 0, first, 3000);
        ExpectStatus(statuses[1], SERVICE_RUNNING, 0x85, 0, 0);
        ExpectStatus(statuses[2], SERVICE_STOP_PENDING, 0x85, first + 1, 3000);
        ExpectStatus(statuses[3], SERVICE_STOPPED, 0x85, 0, 0);
        EXPECT_EQ(nullptr, g_hStopEvent);

        // Stop pending is reported before the worker is told to end, and
        // stopped only once the worker has ended.
        const std::vector<std::string> expected = {"status 2", "status 4", "status 3", "set", "worker ended",
                                                   "status 1"};
        EXPECT_EQ(expected, fake.HostLog());
        EXPECT_NE(nullptr, worker.stopEvent) << "the worker gets the stop event as its argument";
        ResetEvent(worker.ended);
    }
}

TEST_F(ServiceHostTest, WaitsForASlowWorkerUpToThreeSecondsAndLeavesItsStopEventUsable)
{
    struct Case {
        DWORD lingerMs;
        DWORD minStopMs, maxStopMs;
        const char* firstAfterStop;
    };
    const Case cases[] = {
        {1500, 1400, 2900, "worker ended"},  // waited for
        {4500, 2900, 4300, "status 1"},      // given up on after 3 s
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lingerMs);
        fake.hostLog.clear();
        fake.reportedStatuses.clear();
        worker.lingerMs = c.lingerMs;
        worker.stopWaitAtEnd = WAIT_FAILED;
        ResetEvent(worker.ended);
        HANDLE thread = StartServiceMain();
        DWORD stopAsked = GetTickCount();
        fake.registeredHandler(SERVICE_CONTROL_STOP, 0, nullptr, nullptr);
        ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(thread, 10000));
        DWORD stopMs = GetTickCount() - stopAsked;
        CloseHandle(thread);
        EXPECT_GE(stopMs, c.minStopMs);
        EXPECT_LE(stopMs, c.maxStopMs);
        std::vector<std::string> log = fake.HostLog();
        ASSERT_GE(log.size(), 5u);
        EXPECT_EQ(c.firstAfterStop, log[4]);

        ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(worker.ended, 5000));
        EXPECT_EQ(WAIT_OBJECT_0, worker.stopWaitAtEnd) << "the stop event was closed under the worker";
    }
}

TEST_F(ServiceHostTest, FailedRegistrationReportsNothing)
{
    fake.registerFails = true;
    ServiceMain(0, nullptr);
    EXPECT_TRUE(fake.ReportedStatuses().empty());
    EXPECT_EQ(nullptr, g_hStopEvent);
}

TEST_F(ServiceHostTest, SessionLogonNotificationsFollowTheLogonRule)
{
    ScopedTempDirectory dir;
    dir.Touch(L"VentaloMgr.exe");
    root.SetString(VALUE_INSTALLED_DIR, dir.Path());
    ResetReminderFlags({TRUE, TRUE, 1});

    WTSSESSION_NOTIFICATION note = {sizeof(note), 4};
    ServiceCtrlHandlerEx(SERVICE_CONTROL_SESSIONCHANGE, WTS_SESSION_UNLOCK, &note, nullptr);
    ServiceCtrlHandlerEx(SERVICE_CONTROL_SESSIONCHANGE, WTS_SESSION_LOGOFF, &note, nullptr);
    ServiceCtrlHandlerEx(SERVICE_CONTROL_SESSIONCHANGE, WTS_SESSION_LOGON, nullptr, nullptr);
    EXPECT_TRUE(fake.StartedCommandLines().empty());
    EXPECT_EQ(1u, ReadReminderFlags().dwLastSessionId);

    EXPECT_EQ(0u, ServiceCtrlHandlerEx(SERVICE_CONTROL_SESSIONCHANGE, WTS_SESSION_LOGON, &note, nullptr));
    EXPECT_EQ(4u, ReadReminderFlags().dwLastSessionId);
    ASSERT_EQ(1u, fake.StartedCommandLines().size());
    EXPECT_EQ(L"\"" + dir.Path() + L"VentaloMgr.exe\" -remind", fake.StartedCommandLines()[0]);
    EXPECT_TRUE(fake.ReportedStatuses().empty());
}

// Every registration of the service passes through its start, also one the
// setup only pointed at new files: that is where it asks to be started again
// after a failure.
TEST_F(ServiceHostTest, SetsItsRecoveryActionsAtEveryStart)
{
    HANDLE thread = StartServiceMain();
    fake.registeredHandler(SERVICE_CONTROL_STOP, 0, nullptr, nullptr);
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(thread, 5000));
    CloseHandle(thread);

    EXPECT_EQ(static_cast<DWORD>(SC_MANAGER_CONNECT), fake.managerAccess);
    EXPECT_EQ(L"VentaloService", fake.openedServiceName);
    // A restart action is refused without the right to start the service.
    EXPECT_EQ(static_cast<DWORD>(SERVICE_CHANGE_CONFIG | SERVICE_START), fake.serviceAccess);
    EXPECT_EQ((std::vector<DWORD>{SERVICE_CONFIG_FAILURE_ACTIONS, SERVICE_CONFIG_FAILURE_ACTIONS_FLAG}),
              fake.configLevels);
    ASSERT_EQ(3u, fake.failureActions.size());
    const DWORD delays[] = {60000, 60000, 600000};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(SC_ACTION_RESTART, fake.failureActions[i].Type) << i;
        EXPECT_EQ(delays[i], fake.failureActions[i].Delay) << i;
    }
    EXPECT_EQ(86400u, fake.failureResetPeriod);
    EXPECT_FALSE(fake.failureCommandOrRebootMessage);
    EXPECT_TRUE(fake.failureActionsOnErrors) << "also after a stop with an error";
    EXPECT_EQ(0, fake.openServiceHandles) << "both handles closed";
}

TEST_F(ServiceHostTest, RunsWhenItsRecoveryActionsCannotBeSet)
{
    fake.serviceOpenFails = true;
    HANDLE thread = StartServiceMain();
    ASSERT_EQ(2u, fake.ReportedStatuses().size());
    EXPECT_EQ(static_cast<DWORD>(SERVICE_RUNNING), fake.ReportedStatuses()[1].dwCurrentState);
    fake.registeredHandler(SERVICE_CONTROL_STOP, 0, nullptr, nullptr);
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(thread, 5000));
    CloseHandle(thread);
    EXPECT_TRUE(fake.configLevels.empty());
    EXPECT_EQ(0, fake.openServiceHandles);
}

namespace {

DWORD WINAPI FailingWorker(LPVOID)
{
    return ERROR_INVALID_HANDLE;
}

}  // namespace

// A worker that can no longer wait for its stop ends the service with its
// error at once, instead of leaving a running service that does nothing.
TEST_F(ServiceHostTest, AWorkerEndingOnItsOwnStopsTheServiceWithItsError)
{
    g_pfnServiceWorker = FailingWorker;
    HANDLE thread = CreateThread(NULL, 0, RunServiceMain, NULL, 0, NULL);
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(thread, 5000)) << "no stop request needed";
    CloseHandle(thread);
    std::vector<SERVICE_STATUS> statuses = fake.ReportedStatuses();
    ASSERT_EQ(3u, statuses.size());
    EXPECT_EQ(static_cast<DWORD>(SERVICE_RUNNING), statuses[1].dwCurrentState);
    EXPECT_EQ(static_cast<DWORD>(SERVICE_STOPPED), statuses[2].dwCurrentState);
    EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_HANDLE), statuses[2].dwWin32ExitCode);
    EXPECT_EQ(nullptr, g_hStopEvent);
}
