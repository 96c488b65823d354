// Running the setup over an installed copy: the service is replaced while it
// counts, an open manager is closed, every value the service and the user
// own is kept; and an upgrade that cannot copy its files leaves the earlier
// installation as it was, its service running again.
#include "SetupSupport.h"

#include <sddl.h>

#include <map>
#include <optional>

#include "InstallerProcess.h"
#include "TestPaths.h"
#include "TestSettings.h"

namespace {

// What the service counted and the user and an administrator chose, none of
// them a value a setup would write.
const struct {
    const wchar_t* name;
    DWORD value;
} kCountedValues[] = {
    {L"PassedHours", 37},    {L"PassedMinutes", 12},   {L"CheckedHours", 40},
    {L"CheckedMinutes", 30}, {L"RemindingHours", 900}, {L"RemindingMinutes", 15},
    {L"DeferredHours", 7},   {L"DeferredMinutes", 45}, {L"AllowReminding", 0},
};

// Stores the values and has the running service count on from them.
void SeedCountedValues(ScopedMachineSettings& settings)
{
    for (const auto& value : kCountedValues)
        settings.SetDword(value.name, value.value);
    // The service creates its events just after it reports running.
    ASSERT_TRUE(WaitUntil(SignalConfigUpdate, 5000)) << "the service reloads its values";
}

std::map<std::wstring, DWORD> ReadAllDwords()
{
    std::map<std::wstring, DWORD> values;
    for (const std::wstring& name : MachineValueNames(kVentaloKeyPath)) {
        DWORD value = 0;
        if (ReadMachineDword(kVentaloKeyPath, name.c_str(), &value))
            values[name] = value;
    }
    return values;
}

std::map<std::wstring, std::string> ReadInstalledFiles(const std::wstring& directory)
{
    std::map<std::wstring, std::string> files;
    for (const wchar_t* name : kProgramFiles)
        files[name] = ReadFileBytes(directory + name);
    files[kUninstallerName] = ReadFileBytes(directory + kUninstallerName);
    return files;
}

bool AppendBytes(const std::wstring& path, const std::string& bytes)
{
    CFileHandle file(CreateFileW(path.c_str(), FILE_APPEND_DATA, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    DWORD written = 0;
    return file && WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
           written == bytes.size();
}

// Makes the installed service and installer tell apart from the build's, as
// an earlier version would: bytes after the end of a program's image change
// its file but not what it does.
void MarkAsEarlierVersion(const std::wstring& directory)
{
    CServiceHandle service(OpenVentaloService());
    ASSERT_TRUE(service);
    SERVICE_STATUS_PROCESS status;
    ASSERT_TRUE(QueryServiceProcessStatus(service.get(), &status));
    CKernelHandle process(OpenProcess(SYNCHRONIZE, FALSE, status.dwProcessId));
    SERVICE_STATUS ignored;
    ASSERT_TRUE(ControlService(service.get(), SERVICE_CONTROL_STOP, &ignored));
    ASSERT_TRUE(WaitForServiceState(service.get(), SERVICE_STOPPED, 5000));
    if (process)
        WaitForSingleObject(process.get(), 5000);
    for (const wchar_t* name : {L"VentaloSrv.exe", L"InstVentaloSrv.exe"})
        ASSERT_TRUE(AppendBytes(directory + name, "earlier version")) << ::testing::PrintToString(name);
    ASSERT_TRUE(StartServiceW(service.get(), 0, nullptr));
    ASSERT_TRUE(WaitForServiceState(service.get(), SERVICE_RUNNING, 5000));
}

}  // namespace

TEST_F(SetupTest, UpgradeKeepsTheValuesClosesTheManagerAndReplacesTheService)
{
    const std::wstring directory = DefaultInstallDir();
    const DWORD firstProcessId = InstallDefault();
    SeedCountedValues(m_settings);
    ManagerRun manager = StartManager(directory);
    ASSERT_TRUE(manager.process);
    ASSERT_NE(nullptr, WaitForManagerDialog(20000)) << "the manager shows its settings page";

    EXPECT_EQ(0u, RunSetup());

    ASSERT_EQ(static_cast<DWORD>(WAIT_OBJECT_0), WaitForSingleObject(manager.process.get(), 0))
        << "the setup has closed the manager before it ended";
    DWORD exitCode = kNoExitCode;
    GetExitCodeProcess(manager.process.get(), &exitCode);
    EXPECT_EQ(0u, exitCode) << "closed through its frame, not ended by force";
    EXPECT_TRUE(ManagerProcessIds().empty()) << "no manager runs";

    for (const auto& value : kCountedValues) {
        DWORD actual = 0xFFFFFFFF;
        EXPECT_TRUE(m_settings.GetDword(value.name, &actual)) << ::testing::PrintToString(value.name);
        EXPECT_EQ(value.value, actual) << ::testing::PrintToString(value.name) << " is kept";
    }
    ExpectInstalledIn(directory);
    const DWORD processId = RunningServiceProcessId();
    EXPECT_NE(0u, processId);
    EXPECT_NE(firstProcessId, processId) << "the service was replaced";
}

TEST_F(SetupTest, UpgradeWhileAnotherProgramHoldsTheServiceOpenKeepsTheService)
{
    const std::wstring directory = DefaultInstallDir();
    const DWORD firstProcessId = InstallDefault();
    {
        // As a services console or a monitoring agent holds it.
        CServiceHandle held(OpenVentaloService(SERVICE_QUERY_STATUS));
        ASSERT_TRUE(held);
        EXPECT_EQ(kSetupSucceeded, RunSetup());
    }
    ExpectInstalledIn(directory);
    EXPECT_NE(firstProcessId, RunningServiceProcessId()) << "the service was restarted from the new files";
    // A service deleted while a handle was open vanishes once it is stopped
    // and that handle is closed.
    CServiceHandle service(OpenVentaloService(SERVICE_STOP | SERVICE_QUERY_STATUS));
    ASSERT_TRUE(service);
    SERVICE_STATUS ignored;
    ASSERT_TRUE(ControlService(service.get(), SERVICE_CONTROL_STOP, &ignored));
    ASSERT_TRUE(WaitForServiceState(service.get(), SERVICE_STOPPED, 5000));
    service.reset();
    Sleep(500);
    ServiceConfig config;
    EXPECT_TRUE(QueryVentaloConfig(&config)) << "the service is still registered";
}

TEST_F(SetupTest, UpgradeEndsAManagerOnAnotherDesktop)
{
    const std::wstring directory = DefaultInstallDir();
    InstallDefault();
    MarkAsEarlierVersion(directory);
    OtherDesktop desktop;
    ASSERT_TRUE(desktop.IsOpen());
    ManagerRun manager = StartManager(directory, std::wstring(), desktop.Name());
    ASSERT_TRUE(manager.process);
    ASSERT_TRUE(WaitUntil([&] { return desktop.HasWindowTitled(L"Norvik Ventalo Manager MainFrm"); }, 20000));

    EXPECT_EQ(kSetupSucceeded, RunSetup());

    EXPECT_TRUE(manager.WaitForExit(0)) << "the manager was ended";
    ExpectInstalledIn(directory);
}

TEST_F(SetupTest, UpgradeReplacesReadOnlyAndHiddenFiles)
{
    const std::wstring directory = DefaultInstallDir();
    InstallDefault();
    MarkAsEarlierVersion(directory);
    ASSERT_TRUE(SetFileAttributesW((directory + L"VentaloSrv.exe").c_str(), FILE_ATTRIBUTE_READONLY));
    ASSERT_TRUE(SetFileAttributesW((directory + L"InstVentaloSrv.exe").c_str(),
                                   FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN));
    ASSERT_TRUE(SetFileAttributesW((directory + L"universe.ini").c_str(), FILE_ATTRIBUTE_HIDDEN));

    EXPECT_EQ(kSetupSucceeded, RunSetup());

    ExpectInstalledIn(directory);
    for (const wchar_t* name : {L"VentaloSrv.exe", L"InstVentaloSrv.exe", L"universe.ini"}) {
        const DWORD attributes = GetFileAttributesW((directory + name).c_str());
        EXPECT_EQ(0u, attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN))
            << ::testing::PrintToString(name) << " is an ordinary file again";
    }
}

// What makes an upgrade fail: a file of the installation that another
// program holds open, and how (none when file is null); or a key whose
// values nobody may set.
struct FailedUpgradeCase {
    const char* name;
    const wchar_t* file;
    DWORD shareMode;
    bool valuesLocked;
};

void PrintTo(const FailedUpgradeCase& failedCase, std::ostream* os)
{
    *os << failedCase.name;
}

// Denies everyone the setting of values on the shared key while it lives,
// and the changing of its rights too (the setup gives the key rights of its
// own before it writes): the key is given to SYSTEM, so that neither the
// setup nor the test has the owner's right to change them regardless.
// Reading, deleting and taking the key back stay allowed, so that the test
// can still check and clean up.
class ValueWriteDenial {
public:
    explicit ValueWriteDenial(bool active)
    {
        if (active)
            m_active = SetKeySecurity(WRITE_OWNER | WRITE_DAC, OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION,
                                      L"O:SYD:P(D;;0x40002;;;WD)(A;;KA;;;WD)");
    }
    ~ValueWriteDenial()
    {
        if (m_active) {
            SetKeySecurity(WRITE_OWNER, OWNER_SECURITY_INFORMATION, L"O:BA");
            SetKeySecurity(WRITE_DAC, DACL_SECURITY_INFORMATION, L"D:(A;;KA;;;WD)");
        }
    }
    bool IsActive() const { return m_active; }

private:
    static bool SetKeySecurity(REGSAM access, SECURITY_INFORMATION parts, const wchar_t* sddl)
    {
        CRegistryKey key;
        CLocalMemory descriptor;
        if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kVentaloKeyPath, 0, access | kProgramsView, key.receive()) !=
                ERROR_SUCCESS ||
            !ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl, SDDL_REVISION_1, descriptor.receive(),
                                                                  nullptr))
            return false;
        return RegSetKeySecurity(key.get(), parts, descriptor.get()) == ERROR_SUCCESS;
    }

    bool m_active = false;
};

class SetupFailedUpgradeTest : public SetupTest, public ::testing::WithParamInterface<FailedUpgradeCase> {};

TEST_P(SetupFailedUpgradeTest, LeavesTheEarlierInstallationWorking)
{
    const std::wstring directory = DefaultInstallDir();
    InstallDefault();
    MarkAsEarlierVersion(directory);
    SeedCountedValues(m_settings);
    ServiceConfig earlierConfig;
    ASSERT_TRUE(QueryVentaloConfig(&earlierConfig));
    const DWORD earlierProcessId = RunningServiceProcessId();
    const std::map<std::wstring, std::string> earlierFiles = ReadInstalledFiles(directory);
    const std::map<std::wstring, DWORD> earlierValues = ReadAllDwords();
    std::wstring earlierDir;
    ASSERT_TRUE(ReadMachineString(kVentaloKeyPath, L"InstalledDir", &earlierDir));

    {
        std::optional<HeldFile> held;
        if (GetParam().file) {
            held.emplace(directory + GetParam().file, GetParam().shareMode);
            ASSERT_TRUE(held->IsOpen());
        }
        ValueWriteDenial denial(GetParam().valuesLocked);
        ASSERT_EQ(GetParam().valuesLocked, denial.IsActive());
        EXPECT_EQ(kSetupFailed, RunSetup()) << "the setup reports that it failed";
    }

    DWORD processId = 0;
    EXPECT_TRUE(WaitUntil([&] { return (processId = RunningServiceProcessId()) != 0; }, 5000))
        << "the service runs again";
    EXPECT_NE(earlierProcessId, processId) << "it was stopped for the upgrade and started again";
    ServiceConfig config;
    ASSERT_TRUE(QueryVentaloConfig(&config));
    EXPECT_EQ(earlierConfig.binaryPath, config.binaryPath);
    EXPECT_EQ(0, _wcsicmp((directory + L"VentaloSrv.exe").c_str(), ProcessImagePath(processId).c_str()));

    const std::map<std::wstring, std::string> files = ReadInstalledFiles(directory);
    for (const auto& earlier : earlierFiles)
        EXPECT_TRUE(files.at(earlier.first) == earlier.second)
            << ::testing::PrintToString(earlier.first) << " is the earlier version's file";
    EXPECT_EQ(earlierValues, ReadAllDwords()) << "no value changed";
    std::wstring installedDir;
    EXPECT_TRUE(ReadMachineString(kVentaloKeyPath, L"InstalledDir", &installedDir));
    EXPECT_EQ(earlierDir, installedDir);
    EXPECT_TRUE(FileExists(ShortcutPath()));
    EXPECT_TRUE(MachineKeyExists(kListKey));
}

const FailedUpgradeCase kFailedUpgradeCases[] = {
    // Cannot even be read: the setup stops before it changes anything.
    {"TextsHeldExclusively", L"universe.ini", 0, false},
    // Readable but not writable: the service and its installer are already
    // replaced when the manager's copy fails, and must be put back.
    {"ManagerHeldForReading", L"VentaloMgr.exe", FILE_SHARE_READ, false},
    // Every new file is in place when the key's rights and values cannot be
    // written.
    {"ValuesCannotBeWritten", nullptr, 0, true},
};

INSTANTIATE_TEST_SUITE_P(Table, SetupFailedUpgradeTest, ::testing::ValuesIn(kFailedUpgradeCases),
                         [](const ::testing::TestParamInfo<FailedUpgradeCase>& info) { return info.param.name; });

TEST_F(SetupTest, FailedFirstInstallLeavesNothingBehind)
{
    const std::wstring directory = DefaultInstallDir();
    ASSERT_TRUE(CreateDirectoryW(VendorDir().c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryW(directory.c_str(), nullptr));
    const std::string foreign = "[Prefer]\r\n";
    {
        CFileHandle file(CreateFileW((directory + L"universe.ini").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0,
                                     nullptr));
        DWORD written = 0;
        ASSERT_TRUE(file && WriteFile(file.get(), foreign.data(), static_cast<DWORD>(foreign.size()), &written,
                                      nullptr));
    }

    {
        HeldFile held(directory + L"universe.ini", 0);
        ASSERT_TRUE(held.IsOpen());
        EXPECT_EQ(2u, RunSetup());
    }

    EXPECT_EQ(foreign, ReadFileBytes(directory + L"universe.ini")) << "the file found there is left alone";
    for (const wchar_t* name : {L"VentaloSrv.exe", L"InstVentaloSrv.exe", L"VentaloMgr.exe", kUninstallerName})
        EXPECT_FALSE(FileExists(directory + name)) << ::testing::PrintToString(name);
    CServiceHandle service(OpenVentaloService(SERVICE_QUERY_STATUS));
    EXPECT_FALSE(service) << "no service was registered";
    EXPECT_TRUE(MachineValueNames(kVentaloKeyPath).empty()) << "no value was written";
    EXPECT_FALSE(MachineKeyExists(kListKey));
    EXPECT_FALSE(FileExists(ShortcutPath()));
}
