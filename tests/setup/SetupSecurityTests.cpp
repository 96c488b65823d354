// The setup and its uninstaller run as SYSTEM by a roll-out, beside folders
// ordinary users can write: what a user plants there (files under names the
// setup would use, links where the setup writes) must change nothing the
// setup does, and a step that could not run must never read as success.
// Unix symbolic links stand in for junctions: Wine shows them as reparse
// points.
#include "SetupSupport.h"

#include <sddl.h>

#include <optional>

#include "InstallerProcess.h"
#include "TestPaths.h"
#include "TestSettings.h"
#include "UnixShell.h"

namespace {

bool Contains(const std::wstring& text, const std::wstring& part)
{
    return text.find(part) != std::wstring::npos;
}

std::wstring TempFolder()
{
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    return temp;
}

void WriteBytes(const std::wstring& path, const std::string& bytes)
{
    CFileHandle file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    ASSERT_TRUE(file) << ::testing::PrintToString(path);
    DWORD written = 0;
    ASSERT_TRUE(WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr));
}

const char kVictimText[] = "a file no setup may write";

// A top-level folder of drive C: for one test, removed with everything in it.
class ScopedRootFolder {
public:
    explicit ScopedRootFolder(const wchar_t* name) : m_path(std::wstring(L"C:\\") + name)
    {
        RemoveDirectoryTree(m_path);
        CreateDirectoryW(m_path.c_str(), nullptr);
    }
    ~ScopedRootFolder() { RemoveDirectoryTree(m_path); }
    const std::wstring& Path() const { return m_path; }

private:
    std::wstring m_path;
};

}  // namespace

// An earlier setup copied its uninstaller to %TEMP%\~VentaloUninstall<pid>.exe,
// overwriting whatever a user had put there, and ran it as SYSTEM.
TEST_F(SetupTest, UninstallRunsNothingAUserPlantedInTheTemporaryFolder)
{
    const std::wstring temp = TempFolder();
    const std::string planted = "planted by a user";
    std::vector<std::wstring> plantedFiles;
    struct PlantedRemover {
        std::vector<std::wstring>* files;
        ~PlantedRemover()
        {
            for (const std::wstring& file : *files)
                DeleteFileW(file.c_str());
        }
    } removePlanted = {&plantedFiles};
    // Every name a process id of this prefix could give.
    for (DWORD processId = 4; processId <= 8192; processId += 4) {
        plantedFiles.push_back(temp + L"~VentaloUninstall" + std::to_wstring(processId) + L".exe");
        WriteBytes(plantedFiles.back(), planted);
    }
    const std::wstring directory = DefaultInstallDir();
    InstallDefault();

    std::wstring command;
    ASSERT_TRUE(ReadMachineString(kListKey, L"QuietUninstallString", &command));
    const size_t programEnd = command.find(L"\" ", 1);
    ASSERT_NE(std::wstring::npos, programEnd);
    EXPECT_EQ(kSetupSucceeded, RunInstaller(command.substr(1, programEnd - 1), command.substr(programEnd + 2)));

    for (const std::wstring& file : plantedFiles)
        ASSERT_TRUE(planted == ReadFileBytes(file)) << "overwritten: " << ::testing::PrintToString(file);
    EXPECT_TRUE(WaitUntil([&] { return !FileExists(directory); }, 10000))
        << "the finishing copy still removes the uninstaller and the directory";
    ExpectNothingLeftOf(directory);
}

struct LogLinkCase {
    const char* name;
    // The option naming the log, or empty for the default one.
    const wchar_t* option;
};

void PrintTo(const LogLinkCase& linkCase, std::ostream* os)
{
    *os << linkCase.name;
}

class SetupLogLinkTest : public SetupTest, public ::testing::WithParamInterface<LogLinkCase> {};

// A user made the log's folder (users may create folders under ProgramData
// and at a drive root) and put links in it: the elevated setup appended its
// log to whatever file they named.
TEST_P(SetupLogLinkTest, TheLogIsNeverWrittenThroughALink)
{
    ScopedRootFolder user(L"VentaloLogTest");
    const std::wstring victim = user.Path() + L"\\victim.txt";
    WriteBytes(victim, kVictimText);
    const std::wstring elsewhere = user.Path() + L"\\elsewhere";
    ASSERT_TRUE(CreateDirectoryW(elsewhere.c_str(), nullptr));

    std::wstring arguments;
    std::optional<ScopedUnixLink> folderLink;
    std::optional<ScopedUnixLink> logLink;
    if (*GetParam().option == L'\0') {
        // <ProgramData>\Norvik\Norvik Ventalo links elsewhere, and setup.log
        // there links on to the victim.
        const std::wstring logFolder = DefaultLogFolder();
        RemoveDirectoryTree(logFolder);
        folderLink.emplace(logFolder, elsewhere);
        logLink.emplace(elsewhere + L"\\setup.log", victim);
    } else {
        logLink.emplace(user.Path() + L"\\setup.log", victim);
        arguments = std::wstring(GetParam().option) + user.Path() + L"\\setup.log";
    }
    ASSERT_TRUE((!folderLink || folderLink->IsMade()) && logLink->IsMade());

    EXPECT_EQ(kSetupSucceeded, RunSetup(arguments)) << "the setup goes on without its log";
    ExpectInstalledIn(DefaultInstallDir());
    EXPECT_TRUE(kVictimText == ReadFileBytes(victim)) << "nothing appended to the file the link names";
    EXPECT_EQ(kSetupSucceeded, RunUninstaller(DefaultInstallDir()));
    EXPECT_TRUE(kVictimText == ReadFileBytes(victim)) << "nor by the uninstaller";
}

const LogLinkCase kLogLinkCases[] = {
    {"DefaultLog", L""},
    {"LogOption", L"/LOG="},
};

INSTANTIATE_TEST_SUITE_P(Table, SetupLogLinkTest, ::testing::ValuesIn(kLogLinkCases),
                         [](const ::testing::TestParamInfo<LogLinkCase>& info) { return info.param.name; });

TEST_F(SetupTest, TheLogKeepsEveryRunBehindOneMark)
{
    ScopedRootFolder logs(L"VentaloLogs");
    const std::wstring log = logs.Path() + L"\\Ventalo\\setup.log";
    EXPECT_EQ(kSetupSucceeded, RunSetup(L"/LOG=" + log));
    EXPECT_EQ(kSetupBadCommandLine, RunSetup(L"/LOG=" + log + L" /THRESHOLD=0"));
    const std::wstring text = ReadLog(log);
    EXPECT_TRUE(Contains(text, L"setup: Installed.\r\n")) << ::testing::PrintToString(text);
    EXPECT_TRUE(Contains(text, L"setup: Failed with exit code 3: Unknown or malformed option: /THRESHOLD=0"));
    EXPECT_EQ(std::wstring::npos, text.find(L'\xFEFF')) << "one mark at the start, none between runs";
}

struct DirectoryLinkCase {
    const char* name;
    // Below the linked folder; empty for the linked folder itself.
    const wchar_t* below;
};

void PrintTo(const DirectoryLinkCase& linkCase, std::ostream* os)
{
    *os << linkCase.name;
}

class SetupDirectoryLinkTest : public SetupTest, public ::testing::WithParamInterface<DirectoryLinkCase> {};

// With C:\Ventalo a link to a user's folder, an earlier setup installed the
// programs there and registered the service under the link's path, which
// its owner could re-point later to have LocalSystem run their program.
TEST_P(SetupDirectoryLinkTest, AnInstallationDirectoryThroughALinkIsRefused)
{
    ScopedRootFolder attacker(L"VentaloAttacker");
    const std::wstring linked = L"C:\\VentaloLinked";
    ScopedUnixLink link(linked, attacker.Path());
    ASSERT_TRUE(link.IsMade());
    const std::wstring directory = linked + GetParam().below;

    EXPECT_EQ(kSetupUnsafeDirectory, RunSetup(L"/D=" + directory));

    EXPECT_FALSE(FileExists(attacker.Path() + L"\\VentaloSrv.exe"));
    EXPECT_FALSE(FileExists(attacker.Path() + L"\\Norvik Ventalo"));
    CServiceHandle service(OpenVentaloService(SERVICE_QUERY_STATUS));
    EXPECT_FALSE(service) << "no service registered";
    EXPECT_TRUE(MachineValueNames(kVentaloKeyPath).empty()) << "no value written";
    EXPECT_TRUE(Contains(ReadLog(DefaultLogPath()), L"Failed with exit code 7: "));
}

const DirectoryLinkCase kDirectoryLinkCases[] = {
    {"TheDirectory", L""},
    {"AFolderAboveIt", L"\\Norvik Ventalo"},
};

INSTANTIATE_TEST_SUITE_P(Table, SetupDirectoryLinkTest, ::testing::ValuesIn(kDirectoryLinkCases),
                         [](const ::testing::TestParamInfo<DirectoryLinkCase>& info) { return info.param.name; });

// ExecWait leaves its result untouched when the program cannot start: an
// earlier setup then went on as if each step had worked and reported
// success with no service installed.
TEST_F(SetupTest, AHelperThatCannotStartFailsTheSetupAndChangesNothing)
{
    const std::wstring unstartable = WinePathFromUnix(UNSTARTABLE_HELPER_SETUP_EXE);
    EXPECT_EQ(kSetupProgramNotStarted, RunInstaller(unstartable, L"/S"));
    EXPECT_FALSE(FileExists(DefaultInstallDir()));
    CServiceHandle missing(OpenVentaloService(SERVICE_QUERY_STATUS));
    EXPECT_FALSE(missing) << "no service";
    EXPECT_FALSE(MachineKeyExists(kListKey));

    const DWORD processId = InstallDefault();
    EXPECT_EQ(kSetupProgramNotStarted, RunInstaller(unstartable, L"/S"));
    EXPECT_EQ(processId, RunningServiceProcessId()) << "the installed service was never stopped";
    ExpectInstalledIn(DefaultInstallDir());
}

// The uninstaller took InstVentaloSrv's work on trust: with the service left
// registered it still removed the programs and reported success.
TEST_F(SetupTest, UninstallFailsAndKeepsEverythingWhileTheServiceStays)
{
    const std::wstring directory = DefaultInstallDir();
    InstallDefault();
    // An InstVentaloSrv.exe that does nothing and exits 0.
    ASSERT_TRUE(CopyFileW(WinePathFromUnix(NO_OP_PROGRAM_EXE).c_str(), (directory + L"InstVentaloSrv.exe").c_str(),
                          FALSE));

    EXPECT_EQ(kSetupFailed, RunUninstaller(directory));

    ServiceConfig config;
    EXPECT_TRUE(QueryVentaloConfig(&config)) << "still registered";
    EXPECT_TRUE(WaitUntil([] { return RunningServiceProcessId() != 0; }, 5000)) << "and running again";
    for (const wchar_t* name : {L"VentaloSrv.exe", L"VentaloMgr.exe", L"universe.ini"})
        EXPECT_TRUE(FileExists(directory + name)) << ::testing::PrintToString(name) << " kept";
    EXPECT_TRUE(MachineKeyExists(kListKey)) << "and so is the entry to uninstall with";
    EXPECT_TRUE(
        Contains(ReadLog(DefaultLogPath()), L"uninstall: Failed with exit code 2: The service could not be removed"));
}

TEST_F(SetupTest, UninstallWhileAnotherProgramHoldsTheServiceAsksForARestart)
{
    const std::wstring directory = DefaultInstallDir();
    InstallDefault();
    {
        // As a services console or a monitoring agent holds it.
        CServiceHandle held(OpenVentaloService(SERVICE_QUERY_STATUS));
        ASSERT_TRUE(held);
        EXPECT_EQ(kSetupRestartNeeded, RunUninstaller(directory));
    }
    EXPECT_TRUE(Contains(ReadLog(DefaultLogPath()), L"holds the service open"));
    EXPECT_TRUE(WaitUntil([] { return !OpenVentaloService(SERVICE_QUERY_STATUS); }, 5000))
        << "gone once the other program lets go";
    EXPECT_FALSE(FileExists(directory + L"VentaloSrv.exe"));
}

TEST_F(SetupTest, TheSettingsKeyGetsRightsOnlyAdministratorsCanChange)
{
    InstallDefault();
    CRegistryKey key;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExW(HKEY_LOCAL_MACHINE, kVentaloKeyPath, 0, READ_CONTROL | kProgramsView,
                                           key.receive()));
    BYTE buffer[4096];
    DWORD size = sizeof(buffer);
    ASSERT_EQ(ERROR_SUCCESS, RegGetKeySecurity(key.get(), DACL_SECURITY_INFORMATION, buffer, &size));
    CLocalMemory text;
    ASSERT_TRUE(ConvertSecurityDescriptorToStringSecurityDescriptorW(
        buffer, SDDL_REVISION_1, DACL_SECURITY_INFORMATION, reinterpret_cast<LPWSTR*>(text.receive()), nullptr));
    EXPECT_STREQ(L"D:P(A;CI;KA;;;SY)(A;CI;KA;;;BA)(A;CI;KR;;;BU)", static_cast<const wchar_t*>(text.get()));
}
