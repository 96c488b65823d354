// The product's setup, VentaloSetup.exe from the build tree, run silently as a
// roll-out runs it, and what it leaves on the machine as the tests read it
// back: the files, the shared values, the service, the Start-menu shortcut,
// the installed-programs entry and the manager it has to close.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ManagerProcess.h"
#include "ScmTestSupport.h"
#include "ScopedHandles.h"

// Written out here rather than taken from the setup, so that a wrong name in
// the setup fails.
extern const wchar_t kListKey[];
extern const wchar_t kVendorKey[];
extern const wchar_t kUninstallerName[];
// The files the setup puts into the directory besides the uninstaller.
extern const wchar_t* const kProgramFiles[4];

// The registry view the setup of this build writes and its programs read:
// the 64-bit setup the 64-bit view, the 32-bit one the 32-bit view (the test
// has the programs' bitness); and the other view, which must stay empty.
#ifdef _WIN64
constexpr REGSAM kProgramsView = KEY_WOW64_64KEY;
constexpr REGSAM kOtherView = KEY_WOW64_32KEY;
#else
constexpr REGSAM kProgramsView = KEY_WOW64_32KEY;
constexpr REGSAM kOtherView = KEY_WOW64_64KEY;
#endif

// "<Program Files>\Norvik\Norvik Ventalo\" as the setup of this build's
// bitness finds Program Files, with the trailing backslash; and its "Norvik"
// parent.
std::wstring DefaultInstallDir();
std::wstring VendorDir();
// The all-users Start-menu shortcut.
std::wstring ShortcutPath();
// The file of that name as the build made it.
std::string BuildFileBytes(const wchar_t* name);

// The setup's documented exit codes, written out here so that a changed code
// in the setup fails.
enum SetupExitCode : DWORD {
    kSetupSucceeded = 0,
    kSetupFailed = 2,
    kSetupBadCommandLine = 3,
    kSetupNewerInstalled = 4,
    kSetupOtherBitnessInstalled = 5,
    kSetupProgramNotStarted = 6,
    kSetupUnsafeDirectory = 7,
    kSetupRestartNeeded = 3010,
};

// The log every run appends to unless /LOG= names another:
// <ProgramData>\Norvik\Norvik Ventalo\setup.log, in its folder.
std::wstring DefaultLogFolder();
std::wstring DefaultLogPath();
// A log's text without its byte-order mark; empty when there is none.
std::wstring ReadLog(const std::wstring& path);

// Runs VentaloSetup.exe /S <arguments> and returns its exit code.
DWORD RunSetup(const std::wstring& arguments = std::wstring());
// Runs the uninstaller in the directory (trailing backslash) silently and
// waits for it: a copy of it is run from a temporary directory with _?= the
// directory, which is what the uninstaller does by itself when started from
// there, except that it then returns at once.
DWORD RunUninstaller(const std::wstring& directory);

// Values under HKLM in the programs' view, or in the view given.
bool ReadMachineString(const wchar_t* key, const wchar_t* name, std::wstring* value, REGSAM view = kProgramsView);
bool ReadMachineDword(const wchar_t* key, const wchar_t* name, DWORD* value, REGSAM view = kProgramsView);
bool MachineKeyExists(const wchar_t* key, REGSAM view = kProgramsView);
bool WriteMachineString(const wchar_t* key, const wchar_t* name, const std::wstring& value,
                        REGSAM view = kProgramsView);
std::vector<std::wstring> MachineValueNames(const wchar_t* key);

struct Shortcut {
    std::wstring target;
    std::wstring arguments;
    std::wstring workingDirectory;
};
bool ReadShortcut(const std::wstring& path, Shortcut* shortcut);

// The executable a process runs, or empty.
std::wstring ProcessImagePath(DWORD processId);
// Tells the running service to reload its values, as a writer of the values
// outside the service does; false when the service's event does not exist.
bool SignalConfigUpdate();

// A file held open by the test, with the sharing it allows others.
class HeldFile {
public:
    HeldFile(const std::wstring& path, DWORD shareMode);
    bool IsOpen() const { return static_cast<bool>(m_file); }

private:
    CFileHandle m_file;
};

// A second desktop of the test's window station. A manager there is out of
// reach of a window search on the setup's desktop, as one in another session
// is (which a test cannot start).
class OtherDesktop {
public:
    OtherDesktop();
    bool IsOpen() const { return static_cast<bool>(m_desktop); }
    const wchar_t* Name() const;
    // Whether a top-level window with this title is on the desktop.
    bool HasWindowTitled(const wchar_t* title) const;

private:
    CDesktopHandle m_desktop;
};

// The folders in %TEMP% ("~VentaloUninstall{<GUID>}", trailing backslash)
// whose uninstaller copy finishes for an uninstaller run in place; each is
// left for a restart to remove, which the test's prefix never sees.
std::vector<std::wstring> FinishingFolders();

// Whether the file is scheduled for deletion at the next restart.
bool IsDeletionPending(const std::wstring& path);

// No installation, service, manager, shortcut or entry before and after each
// test.
class SetupTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Remembers a directory (trailing backslash) the test installs into, so
    // that the cleanup uninstalls from it and removes it with its top folder.
    void UseDirectory(const std::wstring& directory, const std::wstring& topDirectory);

    // A first silent install into the default directory, checked to succeed
    // with the service running; returns the service's process id.
    DWORD InstallDefault();

    // Everything an installation in the directory consists of.
    void ExpectInstalledIn(const std::wstring& directory);
    // Nothing of the installation in the directory is left.
    void ExpectNothingLeftOf(const std::wstring& directory);

    ScopedMachineSettings m_settings;

private:
    void CleanMachine();

    struct UsedDirectory {
        std::wstring directory;
        std::wstring topDirectory;
    };
    std::vector<UsedDirectory> m_directories;
};
