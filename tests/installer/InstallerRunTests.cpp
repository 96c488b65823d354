// InstVentaloSrv.exe's verbs against Wine's service control manager.
#include <gtest/gtest.h>

#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

#include "InstallerExitCode.h"
#include "InstallerFixture.h"
#include "InstallerProcess.h"
#include "ScmTestSupport.h"
#include "ScopedHandles.h"
#include "TestPaths.h"
#include "TestTiming.h"
#include "VentaloNames.h"

namespace {

// The service's stop takes well under its 3 s; the installer waits 5 s at most,
// and up to 2 s more for a deleted service to go.
const DWORD kStopLimitMs = 5000;
// Adds to kStopLimitMs only where the old service outlasts the stop wait, which allows 5000 + 2000
// ms before slack.
const DWORD kGoneLimitMs = 2000;
// Tolerance for process start and scheduling when a whole installer run is timed. It also serves
// alone as the wait for a stopped service's process, which can live on briefly after it has
// reported stopped.
const DWORD kSlackMs = 1500;

// Exit codes come back from a process as DWORD. Converting the enum keeps both sides of an
// EXPECT_EQ of one type.
DWORD Code(InstallerExitCode code)
{
    return static_cast<DWORD>(code);
}

// A handle to wait for a process to end, taken while it still runs.
class ProcessWatch {
public:
    // SYNCHRONIZE is the only right that waiting needs. The open handle also keeps the process id
    // from being reused, so a later wait concerns the same process. A failed open leaves NULL, so
    // tests assert Opened() before they rely on Ended().
    explicit ProcessWatch(DWORD processId) : m_process(OpenProcess(SYNCHRONIZE, FALSE, processId)) {}
    ~ProcessWatch()
    {
        if (m_process)
            CloseHandle(m_process);
    }
    // A copy would close the same handle a second time.
    ProcessWatch(const ProcessWatch&) = delete;
    ProcessWatch& operator=(const ProcessWatch&) = delete;

    bool Opened() const { return m_process != NULL; }
    // A timeout of 0 only polls. A timeout and a failed wait both give false, so false means
    // "still running" only when the handle was opened.
    bool Ended(DWORD timeoutMs) const { return WaitForSingleObject(m_process, timeoutMs) == WAIT_OBJECT_0; }

private:
    HANDLE m_process;
};

// Builds the complete line expected on the debug-output channel. The tests compare traces whole,
// so the prefix and the absence of a line break count too.
std::wstring Trace(const std::wstring& text)
{
    return L"[InstVentaloSrv]: " + text;
}

// A directory below kInstallDir whose path, with its trailing backslash, has
// exactly `length` characters.
std::wstring MakeDirectoryOfLength(size_t length)
{
    // Grows the path one level at a time, because CreateDirectoryW creates only the last
    // component. A length not above that of kInstallDir returns kInstallDir itself, and a gap of
    // exactly one character would yield an empty name, so callers assert the size they got.
    std::wstring dir = kInstallDir;
    while (dir.size() < length) {
        // From the 40 characters of kInstallDir to 250, 210 remain: three levels of 50 + 1 leave
        // 57, and the last level takes 56 + 1. Above 101 a level uses 51, so at least 51 remain
        // for the next one, and no name exceeds 100 characters.
        size_t remaining = length - dir.size();
        // Each level costs its name and a backslash; never leave a single character over.
        size_t name = remaining <= 101 ? remaining - 1 : 50;
        dir += std::wstring(name, L'd') + L"\\";
        CreateDirectoryW((L"\\\\?\\" + dir).c_str(), NULL);
    }
    return dir;
}

}  // namespace

TEST_F(InstallerTest, RegistersTheServiceBesideItselfAndStartsIt)
{
    // A key left behind by an earlier registration carries nothing over.
    ASSERT_TRUE(SetServiceKeyValue(kMarkerValue, 1));

    EXPECT_EQ(0u, RunInstaller(Installer(), L"-i"));

    ServiceConfig config;
    ASSERT_TRUE(QueryVentaloConfig(&config));
    // The quotes are part of the registered value. Without them Windows could cut the path at its
    // first space and try C:\Program.exe.
    EXPECT_EQ(L"\"C:\\Program Files\\Ventalo Installer Test\\VentaloSrv.exe\"", config.binaryPath);
    EXPECT_EQ(static_cast<DWORD>(SERVICE_WIN32_OWN_PROCESS), config.serviceType);
    EXPECT_EQ(static_cast<DWORD>(SERVICE_AUTO_START), config.startType);
    EXPECT_EQ(static_cast<DWORD>(SERVICE_ERROR_NORMAL), config.errorControl);
    EXPECT_EQ(L"LocalSystem", config.account);
    EXPECT_EQ(L"Ventalo Service", config.displayName);
    // Empty strings stand for no load-order group and, below, no dependencies.
    EXPECT_EQ(L"", config.loadOrderGroup);
    EXPECT_EQ(L"", config.dependencies);
    // A marker that survived would mean the old key had been filled in again instead of being
    // removed first.
    EXPECT_FALSE(ServiceKeyHasValue(kMarkerValue));
    // Polled, because the end of the installer does not by itself prove that the service already
    // reports running.
    EXPECT_TRUE(WaitUntil([] { return RunningServiceProcessId() != 0; }, 5000)) << "started";
}

TEST_F(InstallerTest, InstallOverARunningServiceStopsDeletesAndStartsItAgain)
{
    DWORD firstProcessId = Install();
    ASSERT_NE(0u, firstProcessId);
    // The watch has to be opened before the installer runs. Once the old process has ended, its id
    // can no longer be turned into a handle.
    ProcessWatch first(firstProcessId);
    ASSERT_TRUE(first.Opened());
    // Tells a key that was deleted and created again from one whose values were merely
    // overwritten.
    ASSERT_TRUE(SetServiceKeyValue(kMarkerValue, 1));

    // The unsigned difference of two tick counts stays right even when the counter wraps between
    // them.
    DWORD asked = GetTickCount();
    EXPECT_EQ(0u, RunInstaller(Installer(), L"-i"));
    // The whole run, stop and restart included, has 5000 + 1500 = 6500 ms.
    EXPECT_LT(GetTickCount() - asked, kStopLimitMs + kSlackMs);
    EXPECT_TRUE(first.Ended(kSlackMs)) << "the running service was stopped";
    EXPECT_FALSE(ServiceKeyHasValue(kMarkerValue)) << "deleted with its key";

    // The lambda stores the id it polls, so the comparison below uses the very process that ended
    // the wait.
    DWORD secondProcessId = 0;
    EXPECT_TRUE(WaitUntil([&] { return (secondProcessId = RunningServiceProcessId()) != 0; }, 5000));
    // The handle held by the watch keeps the first id taken, so a different id really means
    // another process.
    EXPECT_NE(firstProcessId, secondProcessId) << "started again";
    ServiceConfig config;
    ASSERT_TRUE(QueryVentaloConfig(&config));
    EXPECT_EQ(ServicePathIn(kInstallDir), config.binaryPath);
    EXPECT_EQ(static_cast<DWORD>(SERVICE_AUTO_START), config.startType);
}

TEST_F(InstallerTest, WaitsAtMostFiveSecondsForTheServiceToStop)
{
    SKIP_WHERE_TIME_IS_STRETCHED("measures the installer's own 5-second wait against a service's stop time");
    struct Case {
        const char* description;
        DWORD stopDelayMs;
        bool stopsWithinTheWait;
    };
    // A delay of 8 s outlasts the stop wait and the deletion wait together, 5 + 2 = 7 s, so the
    // old process is still alive when the installer gives up. A delay of 2 s ends well inside the
    // first wait.
    const Case cases[] = {
        {"stops after 2 s", 2000, true},
        {"still stopping after 5 s", 8000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        RemoveVentaloService();
        SC_HANDLE manager = OpenSCManagerW(NULL, NULL, SC_MANAGER_ALL_ACCESS);
        ASSERT_NE(nullptr, manager);
        // The delay belongs to the image path, because the slow service reads it from its own
        // command line. Arguments passed to StartServiceW would reach its service main function
        // instead, which ignores them.
        std::wstring image = L"\"" + WinePathFromUnix(SLOW_STOP_SERVICE_EXE) + L"\" " + std::to_wstring(c.stopDelayMs);
        // Registered under the product's service name, so the installer finds it as the service to
        // replace. Demand start leaves the moment of starting to the test.
        SC_HANDLE slow = CreateServiceW(manager, VENTALO_SERVICE_NAME, L"Ventalo Service", SERVICE_ALL_ACCESS,
                                        SERVICE_WIN32_OWN_PROCESS, SERVICE_DEMAND_START, SERVICE_ERROR_NORMAL,
                                        image.c_str(), NULL, NULL, NULL, NULL, NULL);
        // Closed before the assertion, which leaves the function when it fails.
        CloseServiceHandle(manager);
        ASSERT_NE(nullptr, slow);
        EXPECT_TRUE(StartServiceW(slow, 0, NULL));
        // Has to be closed before the installer runs: an open handle alone would keep the deleted
        // service registered, and even the 2 s case would end as marked for deletion.
        CloseServiceHandle(slow);
        DWORD processId = 0;
        ASSERT_TRUE(WaitUntil([&] { return (processId = RunningServiceProcessId()) != 0; }, 5000));
        ProcessWatch slowProcess(processId);
        ASSERT_TRUE(slowProcess.Opened());

        DWORD asked = GetTickCount();
        const DWORD exitCode = RunInstaller(Installer(), L"-i");
        DWORD took = GetTickCount() - asked;

        if (c.stopsWithinTheWait) {
            EXPECT_EQ(Code(INSTALLER_DONE), exitCode);
            // The lower bound shows that the installer really waited for the stop, and the upper
            // one that it noticed the stop instead of sitting out the full 5 s. For this row the
            // run takes from 2000 up to 5000 ms.
            EXPECT_GE(took, c.stopDelayMs);
            EXPECT_LT(took, kStopLimitMs);
            EXPECT_TRUE(slowProcess.Ended(kSlackMs));
            ServiceConfig config;
            ASSERT_TRUE(QueryVentaloConfig(&config)) << "registered again once the old one had stopped";
            EXPECT_EQ(ServicePathIn(kInstallDir), config.binaryPath);
            EXPECT_TRUE(WaitUntil([&] { return RunningServiceProcessId() != 0; }, 5000));
        } else {
            // Ten polls 500 ms apart, then the installer deletes it without
            // killing it: it goes once it has stopped, and cannot be
            // registered anew before.
            EXPECT_EQ(Code(INSTALLER_SERVICE_MARKED_FOR_DELETION), exitCode);
            // At least the full 5000 ms of polling, and less than 5000 + 2000 + 1500 = 8500 ms in
            // all.
            EXPECT_GE(took, kStopLimitMs);
            EXPECT_LT(took, kStopLimitMs + kGoneLimitMs + kSlackMs);
            // Polled without waiting: the process must still be alive at this moment, which shows
            // that it was not killed.
            EXPECT_FALSE(slowProcess.Ended(0));
        }
    }
}

TEST_F(InstallerTest, UninstallStopsAndDeletesARunningService)
{
    DWORD processId = Install();
    ASSERT_NE(0u, processId);
    // Opened while the service runs, so that its end can be seen after the registration is gone.
    ProcessWatch service(processId);
    ASSERT_TRUE(service.Opened());

    DWORD asked = GetTickCount();
    EXPECT_EQ(0u, RunInstaller(Installer(), L"-u"));
    EXPECT_LT(GetTickCount() - asked, kStopLimitMs + kSlackMs);
    EXPECT_TRUE(service.Ended(kSlackMs));
    // Deletion completes in the service control manager only after the last handle is closed, so
    // it is polled before the key is checked.
    EXPECT_TRUE(WaitForServiceGone(5000));
    EXPECT_FALSE(ServiceKeyExists());
}

// The service's entries in the Application log read their texts from its
// own program; the source goes with the service.
TEST_F(InstallerTest, RegistersTheLogSourceWithTheServiceAndRemovesItWithIt)
{
    // Removes what an earlier registration may have left, so the values read below come from this
    // run. The result is ignored, as the key need not exist.
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, VENTALO_EVENT_SOURCE_KEY);
    EXPECT_EQ(0u, RunInstaller(Installer(), L"-i"));

    CRegistryKey source;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExW(HKEY_LOCAL_MACHINE, VENTALO_EVENT_SOURCE_KEY, 0, KEY_QUERY_VALUE,
                                           source.receive()));
    // The registry does not guarantee a terminator on stored strings. The zeroed buffer supplies
    // one for the comparison below, while cbFile counts bytes, not characters.
    WCHAR szFile[MAX_PATH * 2] = {};
    DWORD cbFile = sizeof(szFile);
    DWORD dwType = 0;
    ASSERT_EQ(ERROR_SUCCESS, RegQueryValueExW(source.get(), L"EventMessageFile", NULL, &dwType,
                                              reinterpret_cast<BYTE*>(szFile), &cbFile));
    // An expandable type tells the reader of the log to expand variables. RegQueryValueExW does
    // not do so, hence the text below is exactly what was stored.
    EXPECT_EQ(static_cast<DWORD>(REG_EXPAND_SZ), dwType);
    EXPECT_EQ(std::wstring(kInstallDir) + L"VentaloSrv.exe", szFile);
    DWORD dwTypes = 0;
    DWORD cbTypes = sizeof(dwTypes);
    ASSERT_EQ(ERROR_SUCCESS, RegQueryValueExW(source.get(), L"TypesSupported", NULL, &dwType,
                                              reinterpret_cast<BYTE*>(&dwTypes), &cbTypes));
    EXPECT_EQ(static_cast<DWORD>(REG_DWORD), dwType);
    // The sum of the three event type bits: 1 for errors, 2 for warnings and 4 for information.
    EXPECT_EQ(7u, dwTypes) << "errors, warnings and information";
    // Releases the key before the uninstall, so this test holds no handle to what the installer
    // has to delete, and the wrapper is free to receive again.
    source.reset();

    EXPECT_EQ(0u, RunInstaller(Installer(), L"-u"));
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, RegOpenKeyExW(HKEY_LOCAL_MACHINE, VENTALO_EVENT_SOURCE_KEY, 0, KEY_QUERY_VALUE,
                                                  source.receive()));
    source.release();
}

TEST_F(InstallerTest, UninstallWithoutTheServiceStillRemovesALeftoverKey)
{
    // Creates the key directly in the registry, without registering a service, so the uninstall
    // has a key to remove but no service to open.
    ASSERT_TRUE(SetServiceKeyValue(kMarkerValue, 1));
    EXPECT_EQ(0u, RunInstaller(Installer(), L"-u"));
    EXPECT_FALSE(ServiceKeyExists());
    // A limit of 0 checks once without granting time, as no service was there to go.
    EXPECT_TRUE(WaitForServiceGone(0));

    // And again with nothing left at all.
    EXPECT_EQ(0u, RunInstaller(Installer(), L"-u"));
    EXPECT_FALSE(ServiceKeyExists());
}

TEST_F(InstallerTest, VerbsIgnoreCaseAndAnythingElseDoesNothing)
{
    struct Case {
        const wchar_t* args;
        bool installedBefore;
        bool installedAfter;
        InstallerExitCode exitCode;
    };
    // The verb has to be the first argument and match as a whole, so "-install" and "-debug -u"
    // are refused although they contain a verb, and arguments after it do not disturb it. The
    // refused rows start with the service installed, so that an unwanted uninstall or reinstall
    // would show.
    const Case cases[] = {
        {L"", true, true, INSTALLER_BAD_COMMAND},
        {L"-x", true, true, INSTALLER_BAD_COMMAND},
        {L"i", true, true, INSTALLER_BAD_COMMAND},
        {L"/i", true, true, INSTALLER_BAD_COMMAND},
        {L"-install", true, true, INSTALLER_BAD_COMMAND},
        {L"-debug", true, true, INSTALLER_BAD_COMMAND},
        {L"-debug -u", true, true, INSTALLER_BAD_COMMAND},
        {L"-I", false, true, INSTALLER_DONE},
        {L"-i -DEBUG", false, true, INSTALLER_DONE},
        {L"-U", true, false, INSTALLER_DONE},
        {L"-u -Debug further arguments", true, false, INSTALLER_DONE},
    };
    for (const Case& c : cases) {
        // Narrows character by character, which loses nothing because the arguments in the table
        // are plain ASCII.
        SCOPED_TRACE(testing::Message() << "arguments \"" << std::string(c.args, c.args + wcslen(c.args)) << "\"");
        RemoveVentaloService();
        DWORD processBefore = c.installedBefore ? Install() : 0;

        EXPECT_EQ(Code(c.exitCode), RunInstaller(Installer(), c.args));

        if (c.installedAfter) {
            DWORD processAfter = 0;
            EXPECT_TRUE(WaitUntil([&] { return (processAfter = RunningServiceProcessId()) != 0; }, 5000));
            // The same id rules out a reinstall, which would also leave a running service but in a
            // new process. Rows that start without the service have no earlier id to compare.
            if (c.installedBefore) {
                EXPECT_EQ(processBefore, processAfter) << "left running as it was";
            }
            ServiceConfig config;
            EXPECT_TRUE(QueryVentaloConfig(&config));
            EXPECT_EQ(ServicePathIn(kInstallDir), config.binaryPath);
        } else {
            EXPECT_TRUE(WaitForServiceGone(5000));
            EXPECT_FALSE(ServiceKeyExists());
        }
    }
}

TEST_F(InstallerTest, TracesStepsAndFailuresOnlyWithDebug)
{
    struct Case {
        const wchar_t* args;
        bool installedBefore;
        std::vector<std::wstring> traces;
        InstallerExitCode exitCode;
    };
    // 0x424 is 1060, ERROR_SERVICE_DOES_NOT_EXIST. It is traced as a failure, yet both verbs still
    // end with INSTALLER_DONE, since a missing service needs no stopping.
    const std::wstring serviceMissing = Trace(L"OpenService fail with Error=0x424");
    // Each list is the full expected output in order: the verb's step, the stop step, then the
    // failed open if there is no service. Without "-debug" behind a valid verb the list is empty,
    // and a refused command traces nothing even when "-debug" is given.
    const Case cases[] = {
        {L"-u -debug", false, {Trace(L"UninstallSpecService"), Trace(L"StopSpecService"), serviceMissing},
         INSTALLER_DONE},
        {L"-i -debug", false, {Trace(L"InstallSpecService"), Trace(L"StopSpecService"), serviceMissing},
         INSTALLER_DONE},
        {L"-I -Debug", true, {Trace(L"InstallSpecService"), Trace(L"StopSpecService")}, INSTALLER_DONE},
        {L"-u -DEBUG", true, {Trace(L"UninstallSpecService"), Trace(L"StopSpecService")}, INSTALLER_DONE},
        {L"-i", false, {}, INSTALLER_DONE},
        {L"-i", true, {}, INSTALLER_DONE},
        {L"-u", true, {}, INSTALLER_DONE},
        {L"-u", false, {}, INSTALLER_DONE},
        {L"-x -debug", false, {}, INSTALLER_BAD_COMMAND},
        {L"-debug -u", true, {}, INSTALLER_BAD_COMMAND},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "arguments \"" << std::string(c.args, c.args + wcslen(c.args))
                                        << "\", service " << (c.installedBefore ? "installed" : "missing"));
        RemoveVentaloService();
        if (c.installedBefore)
            Install();

        std::vector<std::wstring> traces;
        EXPECT_EQ(Code(c.exitCode), RunInstallerTraced(Installer(), c.args, &traces));
        // Compares number, order and text, so an additional trace fails the row as much as a
        // missing one.
        EXPECT_EQ(c.traces, traces);
    }
}

TEST_F(InstallerTest, RefusesAPathThatWouldNameAnotherExecutable)
{
    struct Case {
        const char* description;
        size_t directoryLength;
        const wchar_t* installerName;
        bool throughWineLauncher;
    };
    // VentaloSrv.exe has 14 characters: with a directory of 246 its path needs
    // 261 characters with the terminator, one more than MAX_PATH.
    const Case cases[] = {
        {"the installer's own path longer than MAX_PATH", 250, kInstallerName, true},
        {"the service's path one character too long", 246, L"i.exe", false},
    };
    // Installed once for both rows. Neither may touch it, so the same process id has to hold to
    // the end.
    DWORD processId = Install();
    ASSERT_NE(0u, processId);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        std::wstring directory = MakeDirectoryOfLength(c.directoryLength);
        // Guards the arithmetic of the rows, since one character more or less would test another
        // boundary.
        ASSERT_EQ(c.directoryLength, directory.size());
        ASSERT_TRUE(CopyProgramsTo(directory, c.installerName));

        if (c.throughWineLauncher) {
            EXPECT_EQ(Code(INSTALLER_PATH_TOO_LONG), RunInstallerThroughWineLauncher(directory + c.installerName, L"-i"));
        } else {
            std::vector<std::wstring> traces;
            EXPECT_EQ(Code(INSTALLER_PATH_TOO_LONG),
                      RunInstallerTraced(directory + c.installerName, L"-i -debug", &traces));
            // The refusal comes after the install step is announced and before StopSpecService, so
            // the running service has not been stopped when the path turns out too long.
            EXPECT_EQ(std::vector<std::wstring>{Trace(L"InstallSpecService")}, traces);
        }

        // The registration already there stays untouched and running.
        ServiceConfig config;
        ASSERT_TRUE(QueryVentaloConfig(&config));
        EXPECT_EQ(ServicePathIn(kInstallDir), config.binaryPath);
        EXPECT_EQ(processId, RunningServiceProcessId());
    }
}

TEST_F(InstallerTest, InstallsFromTheLongestDirectoryThatFits)
{
    // 245 + 14 characters and the terminator fill MAX_PATH exactly; the
    // registered path in quotes has 261 characters.
    std::wstring directory = MakeDirectoryOfLength(245);
    ASSERT_EQ(245u, directory.size());
    ASSERT_TRUE(CopyProgramsTo(directory, L"i.exe"));

    EXPECT_EQ(0u, RunInstaller(directory + L"i.exe", L"-i"));

    ServiceConfig config;
    ASSERT_TRUE(QueryVentaloConfig(&config));
    // The quotes take the registered string past MAX_PATH although the path itself fits, so a
    // buffer of MAX_PATH characters would not hold it.
    EXPECT_EQ(261u, config.binaryPath.size());
    EXPECT_EQ(ServicePathIn(directory), config.binaryPath);
    // Registering is not enough: the service also has to start from a path of the maximum length.
    EXPECT_TRUE(WaitUntil([] { return RunningServiceProcessId() != 0; }, 5000));
}

TEST_F(InstallerTest, TracesADeletionThatFails)
{
    ASSERT_NE(0u, Install());
    // While someone holds the service open, a deleted service only is marked for deletion.
    SC_HANDLE held = OpenVentaloService(SERVICE_QUERY_STATUS);
    ASSERT_NE(nullptr, held);
    EXPECT_EQ(Code(INSTALLER_SERVICE_MARKED_FOR_DELETION), RunInstaller(Installer(), L"-u"));

    std::vector<std::wstring> traces;
    // The second run meets a service that is stopped but still registered. It can be opened, hence
    // no failed open in the traces, but deleting it again fails with 0x430, which is 1072,
    // ERROR_SERVICE_MARKED_FOR_DELETE.
    EXPECT_EQ(Code(INSTALLER_SERVICE_MARKED_FOR_DELETION), RunInstallerTraced(Installer(), L"-u -debug", &traces));
    EXPECT_EQ((std::vector<std::wstring>{Trace(L"UninstallSpecService"), Trace(L"StopSpecService"),
                                         Trace(L"DeleteService fail with Error=0x430")}),
              traces);
    // With the last handle closed the pending deletion completes, so the name is free for later
    // tests.
    CloseServiceHandle(held);
    EXPECT_TRUE(WaitForServiceGone(5000));
}

namespace {

// Separate from kInstallDir, so the registered path shows which copy of the installer made the
// registration.
const wchar_t kOtherDir[] = L"C:\\Program Files\\Ventalo Installer Other\\";

// What stands beside the installer, or around the service, in one row.
enum class Setting {
    NoServiceProgram,        // the installer copied alone into a folder
    ServiceProgramIsFolder,  // a folder named VentaloSrv.exe
    // A plain text file under the service program's name: it is present, but cannot be started.
    ServiceProgramIsNoProgram,
    DisplayNameTaken,        // another service already shows "Ventalo Service"
    ServiceHeldOpen,         // another program holds a handle to the service
    // Only the installer is copied, which is enough for rows that never get as far as the service
    // program.
    Nothing,
};

// The service name differs from the product's and only the display name is shared. Display names
// have to be unique too, so creating the product's service fails.
const wchar_t kOtherServiceName[] = L"VentaloInstallerTestOther";

// Replaces an existing file and writes the text without its terminator. Returns false if the file
// cannot be created or written.
bool WriteTextFile(const std::wstring& path, const char* text)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    bool ok = WriteFile(file, text, static_cast<DWORD>(strlen(text)), &written, NULL) != FALSE;
    CloseHandle(file);
    return ok;
}

// Does nothing when the service or the manager cannot be opened. The service is never started, so
// closing the handle is enough for the deletion to complete.
void RemoveOtherService()
{
    SC_HANDLE manager = OpenSCManagerW(NULL, NULL, SC_MANAGER_ALL_ACCESS);
    SC_HANDLE other = manager ? OpenServiceW(manager, kOtherServiceName, SERVICE_ALL_ACCESS) : NULL;
    if (other) {
        DeleteService(other);
        CloseServiceHandle(other);
    }
    if (manager)
        CloseServiceHandle(manager);
}

}  // namespace

// Every outcome has its own exit code, and no failure of an install touches
// a registration it cannot replace.
TEST_F(InstallerTest, ExitCodesTellEachOutcome)
{
    struct Case {
        const char* description;
        Setting setting;
        bool installedBefore;
        const wchar_t* args;
        InstallerExitCode exitCode;
        // Needs installedBefore, because the id compared afterwards comes from that installation.
        bool runningServiceUntouched;  // the registration from before still runs, from the same process
    };
    // A missing program is found before the running service is stopped, so those rows leave it
    // untouched. A file that is no program is found only on starting, after registration. With the
    // service held open, both verbs have already stopped it when the deletion hangs, so it is not
    // untouched.
    const Case cases[] = {
        {"-i without VentaloSrv.exe beside it", Setting::NoServiceProgram, true, L"-i",
         INSTALLER_SERVICE_PROGRAM_MISSING, true},
        {"-i with a folder named VentaloSrv.exe beside it", Setting::ServiceProgramIsFolder, true, L"-i -debug",
         INSTALLER_SERVICE_PROGRAM_MISSING, true},
        {"-i with a VentaloSrv.exe that is no program", Setting::ServiceProgramIsNoProgram, false, L"-i",
         INSTALLER_START_FAILED, false},
        {"-i while another service has the display name", Setting::DisplayNameTaken, false, L"-i",
         INSTALLER_CREATE_FAILED, false},
        {"-i while another program holds the service", Setting::ServiceHeldOpen, true, L"-i",
         INSTALLER_SERVICE_MARKED_FOR_DELETION, false},
        {"-u while another program holds the service", Setting::ServiceHeldOpen, true, L"-u",
         INSTALLER_SERVICE_MARKED_FOR_DELETION, false},
        {"-u without a service", Setting::Nothing, false, L"-u", INSTALLER_DONE, false},
        {"an unknown verb", Setting::Nothing, true, L"-remove", INSTALLER_BAD_COMMAND, true},
        {"no verb", Setting::Nothing, true, L"", INSTALLER_BAD_COMMAND, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        // The service goes first, because an earlier row may have registered it from the folder
        // that is removed next. Each row then starts with that folder holding nothing but the
        // installer.
        RemoveVentaloService();
        RemoveDirectoryTree(LongPath(kOtherDir));
        ASSERT_TRUE(CreateDirectoryW(kOtherDir, NULL));
        ASSERT_TRUE(CopyTo(INST_VENTALO_SRV_EXE, kOtherDir, kInstallerName));
        // Registers from kInstallDir, while the row runs the copy in kOtherDir.
        DWORD processBefore = c.installedBefore ? Install() : 0;
        const std::wstring other = kOtherDir;
        SC_HANDLE held = nullptr;
        switch (c.setting) {
        case Setting::ServiceProgramIsFolder:
            ASSERT_TRUE(CreateDirectoryW((other + L"VentaloSrv.exe").c_str(), NULL));
            break;
        case Setting::ServiceProgramIsNoProgram:
            ASSERT_TRUE(WriteTextFile(other + L"VentaloSrv.exe", "not a program"));
            break;
        case Setting::DisplayNameTaken: {
            // The real service program is needed here, or the install would end at the missing
            // file and never reach the name conflict.
            ASSERT_TRUE(CopyTo(VENTALO_SRV_EXE, kOtherDir, L"VentaloSrv.exe"));
            SC_HANDLE manager = OpenSCManagerW(NULL, NULL, SC_MANAGER_ALL_ACCESS);
            ASSERT_NE(nullptr, manager);
            // The image path need not exist, as creating a service does not check it and this one
            // is never started.
            SC_HANDLE taken = CreateServiceW(manager, kOtherServiceName, L"Ventalo Service", SERVICE_ALL_ACCESS,
                                             SERVICE_WIN32_OWN_PROCESS, SERVICE_DEMAND_START, SERVICE_ERROR_NORMAL,
                                             L"C:\\nowhere.exe", NULL, NULL, NULL, NULL, NULL);
            CloseServiceHandle(manager);
            ASSERT_NE(nullptr, taken);
            CloseServiceHandle(taken);
            break;
        }
        case Setting::ServiceHeldOpen:
            ASSERT_TRUE(CopyTo(VENTALO_SRV_EXE, kOtherDir, L"VentaloSrv.exe"));
            held = OpenVentaloService(SERVICE_QUERY_STATUS);
            ASSERT_NE(nullptr, held);
            break;
        // A lone installer is already the setting for NoServiceProgram and Nothing, so they need
        // no preparation.
        default:
            break;
        }

        EXPECT_EQ(Code(c.exitCode), RunInstaller(other + kInstallerName, c.args));

        if (c.runningServiceUntouched) {
            ServiceConfig config;
            ASSERT_TRUE(QueryVentaloConfig(&config));
            // A path still in kInstallDir shows that the installer run from kOtherDir did not
            // register its own folder.
            EXPECT_EQ(ServicePathIn(kInstallDir), config.binaryPath);
            EXPECT_EQ(processBefore, RunningServiceProcessId());
        }
        if (held) {
            // Watches for a full second that the service does not come up: it stays stopped
            // although its deletion is still pending.
            EXPECT_FALSE(WaitUntil([] { return RunningServiceProcessId() != 0; }, 1000)) << "stopped";
            CloseServiceHandle(held);
            EXPECT_TRUE(WaitForServiceGone(5000)) << "gone once the handle is closed";
        }
        if (c.setting == Setting::DisplayNameTaken) {
            EXPECT_TRUE(WaitForServiceGone(0)) << "nothing registered";
            // Left in place, the taken display name would make later installs fail as well.
            RemoveOtherService();
        }
    }
    RemoveDirectoryTree(LongPath(kOtherDir));
}
