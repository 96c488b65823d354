// The uninstaller, run silently as the installed-programs entry runs it and
// as a roll-out runs it: the service, a running manager, the files, the
// directory, the shortcut, the entry and the shared key all go; what other
// products of the vendor keep beside them stays.
#include "SetupSupport.h"


#include "InstallerProcess.h"
#include "TestPaths.h"
#include "TestSettings.h"
#include "VentaloNames.h"

namespace {

// The command line of the entry's QuietUninstallString, as a roll-out runs
// it and waits for it: when it returns, its work is done.
void UninstallWithListEntryCommand(const std::wstring& directory)
{
    // The stored string is split by hand, because the helper runs a program and its arguments as
    // two values. With "C:\a b.exe" /x the closing quote stands at index 11, so ten characters
    // from index 1 give C:\a b.exe and the rest from index 13 gives /x. The search starts at 1 to
    // pass over the opening quote.
    std::wstring command;
    ASSERT_TRUE(ReadMachineString(kListKey, L"QuietUninstallString", &command));
    // "<uninstaller>" <arguments>
    const size_t programEnd = command.find(L"\" ", 1);
    // An empty string fails here cleanly, as index 0 of an empty wstring reads as the null
    // character.
    ASSERT_TRUE(command[0] == L'"' && programEnd != std::wstring::npos) << command.c_str();
    EXPECT_EQ(0u, RunInstaller(command.substr(1, programEnd - 1), command.substr(programEnd + 2)));

    CServiceHandle service(OpenVentaloService(SERVICE_QUERY_STATUS));
    EXPECT_FALSE(service) << "the service is gone when the command returns";
    EXPECT_TRUE(ManagerProcessIds().empty()) << "and no manager runs";
    for (const wchar_t* name : kProgramFiles)
        EXPECT_FALSE(FileExists(directory + name)) << ::testing::PrintToString(name) << " is gone";
    EXPECT_FALSE(MachineKeyExists(kListKey));
    EXPECT_FALSE(MachineKeyExists(kVentaloKeyPath));
    // The uninstaller's own file, which it held open, follows a moment later.
    EXPECT_TRUE(WaitUntil([&] { return !FileExists(directory); }, 10000)) << "the directory goes";
    // Taken once the directory has gone, so the list of folders stays fixed while the loop deletes
    // them.
    const std::vector<std::wstring> folders = FinishingFolders();
    EXPECT_FALSE(folders.empty()) << "the copy ran from a folder of its own";
    for (const std::wstring& folder : folders) {
        // The copy and then its folder go at the next restart, as the copy
        // says once it has removed the directory.
        EXPECT_TRUE(WaitUntil([&] { return IsDeletionPending(folder.substr(0, folder.size() - 1)); }, 10000));
        // Checked without waiting: the copy is queued before its folder, so once the folder is
        // pending the copy must be too.
        EXPECT_TRUE(IsDeletionPending(folder + kUninstallerName));
        const std::wstring copy = folder + kUninstallerName;
        // Deleting fails while the copy still runs, so it is tried again until it works or the
        // file is gone. The result is not checked, since this only tidies up for the tests that
        // follow.
        WaitUntil([&] { return DeleteFileW(copy.c_str()) || !FileExists(copy); }, 10000);
        // Works on an empty folder only, so it has to come after the copy's deletion.
        RemoveDirectoryW(folder.c_str());
    }
}

void UninstallWithUninstallerCopy(const std::wstring& directory)
{
    EXPECT_EQ(0u, RunUninstaller(directory));
}

struct UninstallCase {
    const char* name;
    // Returns void because the ASSERT macros used in the functions behind it need a void function.
    void (*uninstall)(const std::wstring& directory);
};

// GoogleTest finds this by the type's namespace, so it has to stay beside UninstallCase; without
// it a failure would show the raw bytes of the struct.
void PrintTo(const UninstallCase& uninstallCase, std::ostream* os)
{
    *os << uninstallCase.name;
}

}  // namespace

class SetupUninstallTest : public SetupTest, public ::testing::WithParamInterface<UninstallCase> {};

TEST_P(SetupUninstallTest, LeavesNothingBehind)
{
    const std::wstring directory = DefaultInstallDir();
    InstallDefault();
    ManagerRun manager = StartManager(directory);
    ASSERT_TRUE(manager.process);
    // The uninstall must not start before the manager has a window, or there would be nothing to
    // ask to close and the exit code below could not be 0.
    ASSERT_NE(nullptr, WaitForManagerDialog(20000));

    GetParam().uninstall(directory);

    // A timeout of 0 only looks: the manager must have ended by the time the uninstaller returned.
    ASSERT_EQ(static_cast<DWORD>(WAIT_OBJECT_0), WaitForSingleObject(manager.process.get(), 0))
        << "the uninstaller has closed the manager";
    DWORD exitCode = kNoExitCode;
    GetExitCodeProcess(manager.process.get(), &exitCode);
    EXPECT_EQ(0u, exitCode) << "closed through its frame, not ended by force";
    ExpectNothingLeftOf(directory);
    EXPECT_FALSE(FileExists(VendorDir())) << "the empty Norvik folder goes too";
    EXPECT_FALSE(MachineKeyExists(kVendorKey)) << "and the empty Norvik key";
    EXPECT_FALSE(MachineKeyExists(VENTALO_EVENT_SOURCE_KEY)) << "and the service's log source";
}

const UninstallCase kUninstallCases[] = {
    {"ListEntryCommand", UninstallWithListEntryCommand},
    {"UninstallerCopy", UninstallWithUninstallerCopy},
};

// The name from the table ends the test's name, as in
// Table/SetupUninstallTest.LeavesNothingBehind/ListEntryCommand, so names in the table must be
// unique and made of characters GoogleTest allows there.
INSTANTIATE_TEST_SUITE_P(Table, SetupUninstallTest, ::testing::ValuesIn(kUninstallCases),
                         [](const ::testing::TestParamInfo<UninstallCase>& info) { return info.param.name; });

TEST_F(SetupTest, UninstallKeepsWhatOtherVendorProductsKeep)
{
    const wchar_t otherKey[] = L"Software\\Norvik\\Norvik Other Tool";
    // Set up before the key is created, so the key goes even when a failed ASSERT leaves the test
    // early.
    struct OtherKeyRemover {
        const wchar_t* key;
        ~OtherKeyRemover() { RegDeleteTreeW(HKEY_LOCAL_MACHINE, key); }
    } removeOtherKey = {otherKey};
    const std::wstring otherDir = VendorDir() + L"Norvik Other Tool\\";
    ASSERT_TRUE(CreateDirectoryW(VendorDir().c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryW(otherDir.c_str(), nullptr));
    // The unnamed handle closes at the end of this statement, so the file is not in use when the
    // uninstaller runs.
    CFileHandle(CreateFileW((otherDir + L"settings.txt").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr));
    CRegistryKey created;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_LOCAL_MACHINE, otherKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                             created.receive(), nullptr));
    created.reset();

    InstallDefault();
    EXPECT_EQ(0u, RunUninstaller(DefaultInstallDir()));

    ExpectNothingLeftOf(DefaultInstallDir());
    EXPECT_TRUE(FileExists(otherDir + L"settings.txt"));
    EXPECT_TRUE(MachineKeyExists(otherKey));
}

TEST_F(SetupTest, UninstallEndsAManagerOnAnotherDesktop)
{
    const std::wstring directory = DefaultInstallDir();
    InstallDefault();
    OtherDesktop desktop;
    ASSERT_TRUE(desktop.IsOpen());
    ManagerRun manager = StartManager(directory, std::wstring(), desktop.Name());
    ASSERT_TRUE(manager.process);
    ASSERT_TRUE(WaitUntil([&] { return desktop.HasWindowTitled(L"Norvik Ventalo Manager MainFrm"); }, 20000))
        << "the manager runs on the other desktop";
    // A window search covers only the desktop of the calling thread, so the frame found above
    // through the other desktop must be missing here. This proves that the uninstaller meets a
    // manager it cannot find by its window.
    ASSERT_EQ(nullptr, FindManagerFrame()) << "where the setup's desktop does not show it";

    EXPECT_EQ(kSetupSucceeded, RunUninstaller(directory));

    EXPECT_TRUE(manager.WaitForExit(0)) << "the manager was ended";
    ExpectNothingLeftOf(directory);
}

TEST_F(SetupTest, UninstallLeavesAFileInUseForTheRestartAndSaysSo)
{
    const std::wstring directory = DefaultInstallDir();
    InstallDefault();
    {
        // Sharing is for reading only, without FILE_SHARE_DELETE, so nobody can delete the file
        // while this handle lives. The block closes it again before the checks below.
        HeldFile held(directory + L"universe.ini", FILE_SHARE_READ);
        ASSERT_TRUE(held.IsOpen());
        EXPECT_EQ(kSetupRestartNeeded, RunUninstaller(directory));
    }
    EXPECT_TRUE(IsDeletionPending(directory + L"universe.ini"));
    // NSIS names the directory with its trailing backslash.
    EXPECT_TRUE(IsDeletionPending(directory)) << "and the directory after it";
    // One file in use must not keep the others: these go at once, and only the held file and its
    // directory wait.
    for (const wchar_t* name : {L"VentaloSrv.exe", L"InstVentaloSrv.exe", L"VentaloMgr.exe"})
        EXPECT_FALSE(FileExists(directory + name)) << ::testing::PrintToString(name);
    EXPECT_FALSE(MachineKeyExists(kListKey));
    EXPECT_FALSE(MachineKeyExists(kVentaloKeyPath));
    CServiceHandle service(OpenVentaloService(SERVICE_QUERY_STATUS));
    EXPECT_FALSE(service);
}

TEST_F(SetupTest, UninstallEndsByForceAManagerThatCannotBeAskedToClose)
{
    const std::wstring directory = DefaultInstallDir();
    InstallDefault();
    // Suspended before it made a window: no window to close, as for a
    // manager in another session.
    std::wstring line = L"\"" + directory + L"VentaloMgr.exe\"";
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION info;
    // The command line is passed as a writable buffer, since CreateProcessW may change it in
    // place.
    ASSERT_TRUE(CreateProcessW(nullptr, &line[0], nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr,
                               directory.c_str(), &startup, &info));
    // Closing the handle does not resume the thread, so the process stays suspended until it is
    // ended.
    CloseHandle(info.hThread);
    CKernelHandle process(info.hProcess);

    EXPECT_EQ(kSetupSucceeded, RunUninstaller(directory));

    ASSERT_EQ(static_cast<DWORD>(WAIT_OBJECT_0), WaitForSingleObject(process.get(), 0)) << "the manager was ended";
    // Starts at 0, which is not the expected code, so a failed query cannot pass the check.
    DWORD exitCode = 0;
    GetExitCodeProcess(process.get(), &exitCode);
    EXPECT_EQ(static_cast<DWORD>(ERROR_PROCESS_ABORTED), exitCode) << "by force, after asking found no window";
    ExpectNothingLeftOf(directory);
}
