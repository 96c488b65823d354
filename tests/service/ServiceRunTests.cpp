// The shipped VentaloSrv.exe run by Wine's service control manager, from a
// directory with a blank in its path, against the machine's own key.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EventSignal.h"
#include "ScmTestSupport.h"
#include "TestPaths.h"
#include "VentaloNames.h"

namespace {

const wchar_t kInstallDir[] = L"C:\\Program Files\\Ventalo Service Test\\";
// One 10-second tick, the time it takes to commit a minute, and room for
// Wine to start processes.
const DWORD kTickMs = 10000;
const DWORD kMinuteMs = 60000;
const DWORD kSlackMs = 2500;

class ServiceRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RemoveVentaloService();
        RemoveDirectoryTree(kInstallDir);
        ASSERT_TRUE(CreateDirectoryW(kInstallDir, NULL));
        ASSERT_TRUE(CopyBuildFile(VENTALO_SRV_EXE, kInstallDir));
        settings.SetString(VALUE_INSTALLED_DIR, kInstallDir);
    }

    void TearDown() override
    {
        if (service)
            CloseServiceHandle(service);
        RemoveVentaloService();
        RemoveDirectoryTree(kInstallDir);
    }

    void InstallStandInManager() { ASSERT_TRUE(CopyBuildFile(STANDIN_MANAGER_EXE, kInstallDir)); }

    void InstallAndStart()
    {
        SC_HANDLE manager = OpenSCManagerW(NULL, NULL, SC_MANAGER_ALL_ACCESS);
        ASSERT_NE(nullptr, manager);
        std::wstring image = L"\"" + std::wstring(kInstallDir) + L"VentaloSrv.exe\"";
        service = CreateServiceW(manager, VENTALO_SERVICE_NAME, L"Ventalo Service", SERVICE_ALL_ACCESS,
                                 SERVICE_WIN32_OWN_PROCESS, SERVICE_DEMAND_START, SERVICE_ERROR_NORMAL, image.c_str(),
                                 NULL, NULL, NULL, NULL, NULL);
        CloseServiceHandle(manager);
        ASSERT_NE(nullptr, service);
        Start();
    }

    void Start()
    {
        ASSERT_TRUE(StartServiceW(service, 0, NULL));
        ASSERT_TRUE(WaitForServiceState(service, SERVICE_RUNNING, 5000));
        runningSince = GetTickCount();
    }

    void Stop()
    {
        SERVICE_STATUS status;
        ASSERT_TRUE(ControlService(service, SERVICE_CONTROL_STOP, &status));
        ASSERT_TRUE(WaitForServiceState(service, SERVICE_STOPPED, 3000));
    }

    DWORD Stored(const wchar_t* name)
    {
        DWORD value = 0xFFFFFFFF;
        settings.GetDword(name, &value);
        return value;
    }

    bool WaitForPassed(DWORD hours, DWORD minutes, DWORD timeoutMs)
    {
        return WaitUntil(
            [&] { return Stored(VALUE_PASSED_HOURS) == hours && Stored(VALUE_PASSED_MINUTES) == minutes; },
            timeoutMs);
    }

    std::vector<std::wstring> Launches(const std::wstring& directory = kInstallDir)
    {
        std::wstring text = ReadWholeFile(directory + L"launches.log");
        std::vector<std::wstring> lines;
        size_t start = 0;
        for (size_t end; (end = text.find(L'\n', start)) != std::wstring::npos; start = end + 1)
            lines.push_back(text.substr(start, end - start));
        return lines;
    }

    ScopedMachineSettings settings;
    SC_HANDLE service = nullptr;
    DWORD runningSince = 0;
};

}  // namespace

TEST_F(ServiceRunTest, RunsWithItsControlsAndStopsWithinThreeSeconds)
{
    InstallAndStart();
    SERVICE_STATUS_PROCESS status;
    ASSERT_TRUE(QueryServiceProcessStatus(service, &status));
    EXPECT_EQ(static_cast<DWORD>(SERVICE_WIN32_OWN_PROCESS), status.dwServiceType);
    EXPECT_EQ(static_cast<DWORD>(SERVICE_RUNNING), status.dwCurrentState);
    EXPECT_EQ(0x85u, status.dwControlsAccepted);
    HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, status.dwProcessId);
    ASSERT_NE(nullptr, process);

    DWORD asked = GetTickCount();
    SERVICE_STATUS pending;
    ASSERT_TRUE(ControlService(service, SERVICE_CONTROL_STOP, &pending));
    EXPECT_EQ(static_cast<DWORD>(SERVICE_STOP_PENDING), pending.dwCurrentState);
    EXPECT_EQ(2u, pending.dwCheckPoint);
    EXPECT_EQ(3000u, pending.dwWaitHint);
    EXPECT_EQ(0x85u, pending.dwControlsAccepted);
    ASSERT_TRUE(WaitForServiceState(service, SERVICE_STOPPED, 3000));
    // What is left of the 3 s; none when the stop itself took them all.
    const DWORD elapsed = GetTickCount() - asked;
    EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(process, elapsed < 3000 ? 3000 - elapsed : 0))
        << "the process ends once the service has stopped";
    CloseHandle(process);
    ASSERT_TRUE(QueryServiceProcessStatus(service, &status));
    EXPECT_EQ(0u, status.dwWin32ExitCode);
}

TEST_F(ServiceRunTest, UsageSurvivesStopStartAndAKill)
{
    settings.SetDword(VALUE_PASSED_HOURS, 5);
    settings.SetDword(VALUE_PASSED_MINUTES, 59);
    InstallAndStart();
    ASSERT_TRUE(WaitForPassed(6, 0, kMinuteMs + kTickMs + kSlackMs)) << "one minute counted";
    Stop();
    EXPECT_EQ(6u, Stored(VALUE_PASSED_HOURS));
    EXPECT_EQ(0u, Stored(VALUE_PASSED_MINUTES));

    // Killed before it commits anything: the last stored minute stays, and the
    // next run counts on from it.
    Start();
    SERVICE_STATUS_PROCESS status;
    ASSERT_TRUE(QueryServiceProcessStatus(service, &status));
    HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, status.dwProcessId);
    ASSERT_NE(nullptr, process);
    Sleep(3000);
    ASSERT_TRUE(TerminateProcess(process, 1));
    EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(process, 5000));
    CloseHandle(process);
    // Wine's service control manager keeps reporting the killed service as
    // running, but starts it again all the same.
    WaitForServiceState(service, SERVICE_STOPPED, 1000);
    EXPECT_EQ(6u, Stored(VALUE_PASSED_HOURS));
    EXPECT_EQ(0u, Stored(VALUE_PASSED_MINUTES));

    Start();
    EXPECT_TRUE(WaitForPassed(6, 1, kMinuteMs + kTickMs + kSlackMs));
}

TEST_F(ServiceRunTest, ADueReminderStartsTheManagerOnceAtTheFirstWakeUp)
{
    InstallStandInManager();
    settings.SetDword(VALUE_PASSED_HOURS, 1500);
    settings.SetDword(VALUE_ALLOW_REMINDING, 1);
    InstallAndStart();
    ASSERT_TRUE(WaitUntil([&] { return !Launches().empty(); }, kTickMs + kSlackMs));
    DWORD launchedAfter = GetTickCount() - runningSince;
    EXPECT_LT(launchedAfter, kTickMs + kSlackMs);
    std::vector<std::wstring> launches = Launches();
    ASSERT_EQ(1u, launches.size());
    EXPECT_EQ(L"\"" + std::wstring(kInstallDir) + L"VentaloMgr.exe\" -remind", launches[0]);

    // The next tick does not start it again.
    Sleep(kTickMs + 1000);
    EXPECT_EQ(1u, Launches().size());
}

// The service runs as LocalSystem: the session and environment DLLs it
// loads to start the manager come from the system directory, never from
// beside it, where an installation directory users can write would let
// them plant their own.
TEST_F(ServiceRunTest, DllsPlantedBesideTheServiceAreNeverLoaded)
{
    InstallStandInManager();
    for (const wchar_t* pszName : {L"wtsapi32.dll", L"userenv.dll"})
        ASSERT_TRUE(CopyBuildFile(PLANTED_DLL, kInstallDir, pszName));
    settings.SetDword(VALUE_PASSED_HOURS, 1500);
    settings.SetDword(VALUE_ALLOW_REMINDING, 1);
    InstallAndStart();
    ASSERT_TRUE(WaitUntil([&] { return !Launches().empty(); }, kTickMs + kSlackMs))
        << "the manager was started, so both DLLs were loaded";
    EXPECT_EQ(L"", settings.PlantedLoadedBy());
}

TEST_F(ServiceRunTest, NothingStartsWithoutTheManagerOrAnActiveConsoleUser)
{
    struct Case {
        const char* description;
        bool trailingBackslash;
        DWORD connectState;
        bool userLoggedOn;
    };
    const Case cases[] = {
        {"InstalledDir without its trailing backslash", false, 0, true},
        {"console session disconnected", true, 4 /* WTSDisconnected */, true},
        {"no user token", true, 0, false},
    };
    InstallStandInManager();
    settings.SetDword(VALUE_PASSED_HOURS, 1500);
    settings.SetDword(VALUE_ALLOW_REMINDING, 1);
    std::wstring dir = kInstallDir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        settings.SetString(VALUE_INSTALLED_DIR, c.trailingBackslash ? dir : dir.substr(0, dir.size() - 1));
        settings.SetConsoleState(c.connectState, c.userLoggedOn);
        if (service)
            Start();
        else
            InstallAndStart();
        Sleep(kTickMs + kSlackMs);
        EXPECT_TRUE(Launches().empty());
        Stop();
    }
}

TEST_F(ServiceRunTest, TheManagersSignalsReachTheRunningService)
{
    settings.SetDword(VALUE_PASSED_HOURS, 3);
    settings.SetDword(VALUE_PASSED_MINUTES, 20);
    settings.SetDword(VALUE_REMINDING_HOURS, 10);
    settings.SetDword(VALUE_REMINDING_MINUTES, 15);
    InstallAndStart();
    // The service reports running before its worker creates the events.
    HANDLE timeUpdate = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (timeUpdate = OpenEventW(SYNCHRONIZE, FALSE, EVENT_TIME_UPDATE)) != nullptr; },
                          3000))
        << "the events exist while the service runs";

    SignalServiceEvent(EVENT_TIME_RESET);
    EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(timeUpdate, 3000)) << "the hours changed from 3 to 0";
    EXPECT_TRUE(WaitForPassed(0, 0, 3000));
    // The reminder point is stored right after the usage time.
    EXPECT_TRUE(WaitUntil(
        [&] { return Stored(VALUE_CHECKED_HOURS) == 10 && Stored(VALUE_CHECKED_MINUTES) == 15; }, 3000));

    SignalServiceEvent(EVENT_FUNC_ENABLE);
    EXPECT_TRUE(WaitUntil([&] { return Stored(VALUE_ALLOW_REMINDING) == 1; }, 3000));
    SignalServiceEvent(EVENT_FUNC_DISABLE);
    EXPECT_TRUE(WaitUntil([&] { return Stored(VALUE_ALLOW_REMINDING) == 0; }, 3000));
    CloseHandle(timeUpdate);

    Stop();
    EXPECT_EQ(nullptr, OpenEventW(SYNCHRONIZE, FALSE, EVENT_TIME_UPDATE)) << "closed with the worker";
}

// A settings page open across a restart of the service keeps the Time Update
// event alive; the next run must still set it when the hours change.
TEST_F(ServiceRunTest, APageHoldingTimeUpdateAcrossARestartIsStillWoken)
{
    settings.SetDword(VALUE_PASSED_HOURS, 3);
    settings.SetDword(VALUE_PASSED_MINUTES, 20);
    InstallAndStart();
    HANDLE page = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (page = OpenEventW(SYNCHRONIZE, FALSE, EVENT_TIME_UPDATE)) != nullptr; },
                          3000));
    Stop();
    Start();
    // The events nobody held are made anew by the next run's worker.
    HANDLE reset = nullptr;
    ASSERT_TRUE(WaitUntil(
        [&] { return (reset = OpenEventW(EVENT_MODIFY_STATE, FALSE, EVENT_TIME_RESET)) != nullptr; }, 3000));
    CloseHandle(reset);

    SignalServiceEvent(EVENT_TIME_RESET);
    EXPECT_TRUE(WaitForPassed(0, 0, 3000)) << "the reset reached the service";
    EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(page, 3000)) << "the hours changed from 3 to 0";
    CloseHandle(page);
}
