#include <gtest/gtest.h>

#include <vector>

#include "FakeServicePlatform.h"
#include "ReminderState.h"
#include "ServiceHost.h"
#include "TestPaths.h"
#include "TestSettings.h"
#include "VentaloNames.h"

namespace {

DWORD WINAPI RunServiceMain(LPVOID)
{
    ServiceMain(0, nullptr);
    return 0;
}

class ServiceHostTest : public FakePlatformTest {
protected:
    ScopedSettingsRoot root;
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

// One run from start to stop; the check point counter lives for the process.
TEST_F(ServiceHostTest, ReportsStartRunningStopPendingAndStopped)
{
    HANDLE thread = CreateThread(NULL, 0, RunServiceMain, NULL, 0, NULL);
    ASSERT_TRUE(WaitUntil([&] { return fake.ReportedStatuses().size() >= 2; }, 5000));
    ASSERT_NE(nullptr, fake.registeredHandler);
    EXPECT_NE(nullptr, g_hStopEvent);

    // Controls that are not stop, shutdown or a logon report nothing.
    EXPECT_EQ(0u, fake.registeredHandler(SERVICE_CONTROL_INTERROGATE, 0, nullptr, nullptr));
    EXPECT_EQ(0u, fake.registeredHandler(SERVICE_CONTROL_PAUSE, 0, nullptr, nullptr));
    EXPECT_EQ(2u, fake.ReportedStatuses().size());

    DWORD stopAsked = GetTickCount();
    EXPECT_EQ(0u, fake.registeredHandler(SERVICE_CONTROL_STOP, 0, nullptr, nullptr));
    EXPECT_EQ(0u, fake.registeredHandler(SERVICE_CONTROL_SHUTDOWN, 0, nullptr, nullptr));
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(thread, 5000));
    EXPECT_LT(GetTickCount() - stopAsked, 3000u);
    CloseHandle(thread);

    std::vector<SERVICE_STATUS> statuses = fake.ReportedStatuses();
    ASSERT_EQ(4u, statuses.size()) << "a second stop request while stopping reports nothing";
    ExpectStatus(statuses[0], SERVICE_START_PENDING, 0, 1, 3000);
    ExpectStatus(statuses[1], SERVICE_RUNNING, 0x85, 0, 0);
    ExpectStatus(statuses[2], SERVICE_STOP_PENDING, 0x85, 2, 3000);
    ExpectStatus(statuses[3], SERVICE_STOPPED, 0x85, 0, 0);
    EXPECT_EQ(nullptr, g_hStopEvent);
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
    g_bReminded = TRUE;
    g_bAllowReminding = TRUE;
    g_dwLastSessionId = 1;

    WTSSESSION_NOTIFICATION note = {sizeof(note), 4};
    ServiceCtrlHandlerEx(SERVICE_CONTROL_SESSIONCHANGE, WTS_SESSION_UNLOCK, &note, nullptr);
    ServiceCtrlHandlerEx(SERVICE_CONTROL_SESSIONCHANGE, WTS_SESSION_LOGOFF, &note, nullptr);
    ServiceCtrlHandlerEx(SERVICE_CONTROL_SESSIONCHANGE, WTS_SESSION_LOGON, nullptr, nullptr);
    EXPECT_TRUE(fake.StartedCommandLines().empty());
    EXPECT_EQ(1u, g_dwLastSessionId);

    EXPECT_EQ(0u, ServiceCtrlHandlerEx(SERVICE_CONTROL_SESSIONCHANGE, WTS_SESSION_LOGON, &note, nullptr));
    EXPECT_EQ(4u, g_dwLastSessionId);
    ASSERT_EQ(1u, fake.StartedCommandLines().size());
    EXPECT_EQ(L"\"" + dir.Path() + L"VentaloMgr.exe\" -remind", fake.StartedCommandLines()[0]);
    EXPECT_TRUE(fake.ReportedStatuses().empty());
}
