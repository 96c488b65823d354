// The uninstaller, run silently as the installed-programs entry runs it and
// as a roll-out runs it: the service, a running manager, the files, the
// directory, the shortcut, the entry and the shared key all go; what other
// products of the vendor keep beside them stays.
#include "SetupSupport.h"

#include <algorithm>

#include "InstallerProcess.h"
#include "TestPaths.h"
#include "TestSettings.h"

namespace {

// The directories "~nsu*.tmp" in %TEMP%: the uninstaller started from its
// own directory runs from a copy in one of them.
std::vector<std::wstring> UninstallerTempDirectories()
{
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    std::vector<std::wstring> directories;
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW((std::wstring(temp) + L"~nsu*.tmp").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE)
        return directories;
    do {
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            directories.push_back(std::wstring(temp) + data.cFileName);
    } while (FindNextFileW(find, &data));
    FindClose(find);
    return directories;
}

// The command line of the entry's QuietUninstallString. The uninstaller
// copies itself away and returns at once, so the test waits for its work.
void UninstallWithListEntryCommand(const std::wstring& directory)
{
    const std::vector<std::wstring> earlierTempDirectories = UninstallerTempDirectories();
    std::wstring command;
    ASSERT_TRUE(ReadMachineString(kListKey, L"QuietUninstallString", &command));
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION info;
    ASSERT_TRUE(CreateProcessW(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info));
    CloseHandle(info.hThread);
    CKernelHandle process(info.hProcess);
    ASSERT_EQ(static_cast<DWORD>(WAIT_OBJECT_0), WaitForSingleObject(process.get(), 30000));
    EXPECT_TRUE(WaitUntil(
        [&] { return !FileExists(directory) && !MachineKeyExists(kListKey) && !MachineKeyExists(kVentaloKeyPath); },
        30000))
        << "the uninstaller's copy has done its work";
    // The copy leaves itself and its directory for a restart to remove; the
    // test's prefix sees no restart.
    for (const std::wstring& tempDirectory : UninstallerTempDirectories()) {
        if (std::find(earlierTempDirectories.begin(), earlierTempDirectories.end(), tempDirectory) ==
            earlierTempDirectories.end())
            WaitUntil(
                [&] {
                    RemoveDirectoryTree(tempDirectory);
                    return !FileExists(tempDirectory);
                },
                10000);
    }
}

void UninstallWithUninstallerCopy(const std::wstring& directory)
{
    EXPECT_EQ(0u, RunUninstaller(directory));
}

struct UninstallCase {
    const char* name;
    void (*uninstall)(const std::wstring& directory);
};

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
    ASSERT_NE(nullptr, WaitForManagerDialog(20000));

    GetParam().uninstall(directory);

    ASSERT_EQ(static_cast<DWORD>(WAIT_OBJECT_0), WaitForSingleObject(manager.process.get(), 0))
        << "the uninstaller has closed the manager";
    DWORD exitCode = kNoExitCode;
    GetExitCodeProcess(manager.process.get(), &exitCode);
    EXPECT_EQ(0u, exitCode) << "closed through its frame, not ended by force";
    ExpectNothingLeftOf(directory);
    EXPECT_FALSE(FileExists(VendorDir())) << "the empty Norvik folder goes too";
    EXPECT_FALSE(MachineKeyExists(kVendorKey)) << "and the empty Norvik key";
}

const UninstallCase kUninstallCases[] = {
    {"ListEntryCommand", UninstallWithListEntryCommand},
    {"UninstallerCopy", UninstallWithUninstallerCopy},
};

INSTANTIATE_TEST_SUITE_P(Table, SetupUninstallTest, ::testing::ValuesIn(kUninstallCases),
                         [](const ::testing::TestParamInfo<UninstallCase>& info) { return info.param.name; });

TEST_F(SetupTest, UninstallKeepsWhatOtherVendorProductsKeep)
{
    const wchar_t otherKey[] = L"Software\\Norvik\\Norvik Other Tool";
    struct OtherKeyRemover {
        const wchar_t* key;
        ~OtherKeyRemover() { RegDeleteTreeW(HKEY_LOCAL_MACHINE, key); }
    } removeOtherKey = {otherKey};
    const std::wstring otherDir = VendorDir() + L"Norvik Other Tool\\";
    ASSERT_TRUE(CreateDirectoryW(VendorDir().c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryW(otherDir.c_str(), nullptr));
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
