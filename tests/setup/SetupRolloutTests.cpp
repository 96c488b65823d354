// What an administrator rolling the setup out silently relies on: refusals
// with their own exit codes before anything changes, the values the command
// line sets, and the log of every run.
#include "SetupSupport.h"

#include "InstallerProcess.h"
#include "TestPaths.h"
#include "TestSettings.h"

namespace {

struct NamedDword {
    const wchar_t* name;
    DWORD value;
};

void ExpectDwords(ScopedMachineSettings& settings, const std::vector<NamedDword>& expected)
{
    for (const NamedDword& value : expected) {
        // Starts at a value no test expects, so that a read that leaves it untouched cannot pass
        // for an expected 0.
        DWORD actual = 0xFFFFFFFF;
        EXPECT_TRUE(settings.GetDword(value.name, &actual)) << ::testing::PrintToString(value.name);
        EXPECT_EQ(value.value, actual) << ::testing::PrintToString(value.name);
    }
}

bool Contains(const std::wstring& text, const std::wstring& part)
{
    return text.find(part) != std::wstring::npos;
}

}  // namespace

TEST_F(SetupTest, TheOtherBitnessInstalledIsRefused)
{
    // What the setup of the other bitness leaves in its own registry view.
    struct OtherEntryRemover {
        // Runs at the end of the test, also when an ASSERT leaves it early, so the entry cannot
        // make later tests fail. RegDeleteKeyExW takes the view as a parameter because the key
        // lies outside the default one.
        ~OtherEntryRemover() { RegDeleteKeyExW(HKEY_LOCAL_MACHINE, kListKey, kOtherView, 0); }
    } removeOtherEntry;
    ASSERT_TRUE(WriteMachineString(kListKey, L"DisplayName", L"Norvik Ventalo", kOtherView));
    ASSERT_TRUE(WriteMachineString(kListKey, L"DisplayVersion", L"1.0.0", kOtherView));

    EXPECT_EQ(kSetupOtherBitnessInstalled, RunSetup());

    EXPECT_FALSE(FileExists(DefaultInstallDir()));
    CServiceHandle service(OpenVentaloService(SERVICE_QUERY_STATUS));
    EXPECT_FALSE(service) << "the other one's service is not taken over";
    EXPECT_TRUE(MachineValueNames(kVentaloKeyPath).empty());
    // Looks in the setup's own view, where the refused run must not have left an entry. The one
    // planted above is in the other view and does not count.
    EXPECT_FALSE(MachineKeyExists(kListKey));
    EXPECT_TRUE(Contains(ReadLog(DefaultLogPath()), L"Failed with exit code 5: The "));
}

TEST_F(SetupTest, ANewerVersionStaysUnlessForced)
{
    const std::wstring directory = DefaultInstallDir();
    const DWORD processId = InstallDefault();
    // Only the recorded version changes; the installed programs stay the same. The setup under
    // test is 1.0.0, so it now finds a newer version than itself.
    ASSERT_TRUE(WriteMachineString(kListKey, L"DisplayVersion", L"1.10.0"));

    EXPECT_EQ(kSetupNewerInstalled, RunSetup());
    // A service that had been stopped and started again would have a new process ID.
    EXPECT_EQ(processId, RunningServiceProcessId()) << "refused before the service was touched";
    std::wstring version;
    EXPECT_TRUE(ReadMachineString(kListKey, L"DisplayVersion", &version));
    EXPECT_EQ(L"1.10.0", version);

    EXPECT_EQ(kSetupSucceeded, RunSetup(L"/FORCE"));
    ExpectInstalledIn(directory);
}

TEST_F(SetupTest, AnOlderOrEqualVersionIsReplacedWithoutForce)
{
    InstallDefault();
    // Again only the recorded version is altered, here to one below the setup's own 1.0.0.
    ASSERT_TRUE(WriteMachineString(kListKey, L"DisplayVersion", L"0.9.12"));
    EXPECT_EQ(kSetupSucceeded, RunSetup());
    ExpectInstalledIn(DefaultInstallDir());
}

TEST_F(SetupTest, OptionsSetTheValuesOfAFirstInstall)
{
    // The options are given in hours, and the minutes beside them become 0. With no usage time
    // stored yet, the reminder point follows the new threshold: 800:00 for both.
    EXPECT_EQ(kSetupSucceeded, RunSetup(L"/THRESHOLD=800 /POSTPONE=12 /DISABLED"));

    ExpectInstalledIn(DefaultInstallDir());
    ExpectDwords(m_settings, {{L"RemindingHours", 800},
                              {L"RemindingMinutes", 0},
                              {L"DeferredHours", 12},
                              {L"DeferredMinutes", 0},
                              {L"AllowReminding", 0},
                              {L"PassedHours", 0},
                              {L"PassedMinutes", 0},
                              {L"CheckedHours", 800},
                              {L"CheckedMinutes", 0}});
}

TEST_F(SetupTest, OptionsOnAnUpgradeChangeOnlyWhatTheyName)
{
    InstallDefault();
    // Values that differ from what a first install writes, apart from AllowReminding, so that a
    // reset to the defaults would show. RemindingHours is left out and still holds the 1500 of the
    // install.
    const std::vector<NamedDword> counted = {{L"PassedHours", 37},     {L"PassedMinutes", 12},
                                             {L"CheckedHours", 1400},  {L"CheckedMinutes", 30},
                                             {L"RemindingMinutes", 15}, {L"DeferredHours", 7},
                                             {L"DeferredMinutes", 45}, {L"AllowReminding", 1}};
    for (const NamedDword& value : counted)
        m_settings.SetDword(value.name, value.value);

    // The threshold goes from 1500:15 to 900:00, because the option replaces the hours and minutes
    // together. The reminder point stays at 1400:30, although it now lies above the threshold.
    EXPECT_EQ(kSetupSucceeded, RunSetup(L"/THRESHOLD=900"));

    ExpectDwords(m_settings, {{L"RemindingHours", 900},
                              {L"RemindingMinutes", 0},
                              {L"DeferredHours", 7},
                              {L"DeferredMinutes", 45},
                              {L"AllowReminding", 1},
                              {L"PassedHours", 37},
                              {L"PassedMinutes", 12},
                              {L"CheckedHours", 1400},
                              {L"CheckedMinutes", 30}});
}

TEST_F(SetupTest, APostponementAboveTheStoredThresholdIsRefused)
{
    // Stored before anything is installed. The command line names no threshold, so the 11 hours
    // can only be refused by comparing them with these 10.
    m_settings.SetDword(L"RemindingHours", 10);
    EXPECT_EQ(kSetupBadCommandLine, RunSetup(L"/POSTPONE=11"));
    EXPECT_FALSE(FileExists(DefaultInstallDir()));
    DWORD deferred = 0;
    EXPECT_FALSE(m_settings.GetDword(L"DeferredHours", &deferred)) << "nothing written";
}

TEST_F(SetupTest, EveryRunIsLogged)
{
    InstallDefault();
    // The uninstaller runs before the log is read, so that the text holds the lines of both
    // programs and shows that the second run did not overwrite the first.
    EXPECT_EQ(0u, RunUninstaller(DefaultInstallDir()));

    const std::wstring log = ReadLog(DefaultLogPath());
    EXPECT_TRUE(Contains(log, L"setup: Norvik Ventalo 1.0.0 (")) << "the setup's start, with its version";
    // DefaultInstallDir() ends in a backslash, while the log names the directory without one, so
    // the last character is cut off.
    EXPECT_TRUE(Contains(log, L"setup: Installing into " + DefaultInstallDir().substr(0, DefaultInstallDir().size() - 1)));
    EXPECT_TRUE(Contains(log, L"setup: Installed.\r\n"));
    EXPECT_TRUE(Contains(log, L"uninstall: Uninstalled.\r\n"));
    EXPECT_TRUE(FileExists(DefaultLogPath())) << "the log outlives the uninstall";
}

TEST_F(SetupTest, TheLogGoesWhereLogSays)
{
    ScopedTempDirectory temp;
    // The folder "Roll out" does not exist in the fresh temporary directory, so the log can be
    // written only if the folder is created. Its blank is the reason the whole option is quoted
    // below.
    const std::wstring log = temp.Path() + L"Roll out\\ventalo setup.log";

    // The malformed threshold ends the run before it installs anything. The log must still go to
    // the given file, so /LOG has to take effect even when another option is refused.
    EXPECT_EQ(kSetupBadCommandLine, RunSetup(L"\"/LOG=" + log + L"\" /THRESHOLD=abc"));

    const std::wstring text = ReadLog(log);
    EXPECT_TRUE(Contains(text, L"Failed with exit code 3: Unknown or malformed option: /THRESHOLD=abc")) << text.c_str();
    EXPECT_FALSE(FileExists(DefaultLogPath())) << "nothing in the default log";
}
