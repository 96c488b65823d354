// A silent first install, the values a first install writes beside those
// already there, and installing into a directory given with /D=.
#include "SetupSupport.h"

#include "InstallerProcess.h"
#include "TestPaths.h"
#include "VentaloNames.h"
#include "TestSettings.h"

namespace {

struct NamedDword {
    const wchar_t* name;
    DWORD value;
};

void ExpectValues(const std::vector<NamedDword>& expected)
{
    for (const NamedDword& value : expected) {
        DWORD actual = 0xFFFFFFFF;
        EXPECT_TRUE(ReadMachineDword(kVentaloKeyPath, value.name, &actual))
            << ::testing::PrintToString(value.name) << " is a REG_DWORD";
        EXPECT_EQ(value.value, actual) << ::testing::PrintToString(value.name);
    }
}

}  // namespace

TEST_F(SetupTest, SilentFirstInstallSetsUpEverything)
{
    ASSERT_FALSE(MachineKeyExists(kVentaloKeyPath)) << "a machine the setup never ran on";
    InstallDefault();

    ExpectInstalledIn(DefaultInstallDir());
    ExpectValues({{L"RemindingHours", 1500},
                  {L"RemindingMinutes", 0},
                  {L"DeferredHours", 5},
                  {L"DeferredMinutes", 0},
                  {L"AllowReminding", 1},
                  {L"PassedHours", 0},
                  {L"PassedMinutes", 0},
                  {L"CheckedHours", 1500},
                  {L"CheckedMinutes", 0}});
    EXPECT_EQ(10u, MachineValueNames(kVentaloKeyPath).size()) << "the ten shared values and nothing else";
    // The programs read their own view; nothing goes to the other one.
    EXPECT_FALSE(MachineKeyExists(kVentaloKeyPath, kOtherView));
    EXPECT_FALSE(MachineKeyExists(kListKey, kOtherView));
    // The service's Application log source, its texts in the service's program.
    EXPECT_EQ((std::vector<std::wstring>{L"EventMessageFile", L"TypesSupported"}),
              MachineValueNames(VENTALO_EVENT_SOURCE_KEY));
}

// What an administrator or an earlier setup stored before this first install
// of the programs, and all nine numbers afterwards.
struct PresetCase {
    const char* name;
    std::vector<NamedDword> before;
    std::vector<NamedDword> after;
};

void PrintTo(const PresetCase& presetCase, std::ostream* os)
{
    *os << presetCase.name;
}

class SetupPresetValuesTest : public SetupTest, public ::testing::WithParamInterface<PresetCase> {};

TEST_P(SetupPresetValuesTest, WritesOnlyWhatIsMissing)
{
    for (const NamedDword& value : GetParam().before)
        m_settings.SetDword(value.name, value.value);
    InstallDefault();
    ExpectValues(GetParam().after);
}

const PresetCase kPresetCases[] = {
    // No usage time yet: it starts at 0:00 and the reminder point at the
    // threshold that is in force, the preset one.
    {"ThresholdAndSwitchPreset",
     {{L"RemindingHours", 800}, {L"RemindingMinutes", 30}, {L"DeferredHours", 2}, {L"DeferredMinutes", 15},
      {L"AllowReminding", 0}},
     {{L"RemindingHours", 800}, {L"RemindingMinutes", 30}, {L"DeferredHours", 2}, {L"DeferredMinutes", 15},
      {L"AllowReminding", 0}, {L"PassedHours", 0}, {L"PassedMinutes", 0}, {L"CheckedHours", 800},
      {L"CheckedMinutes", 30}}},
    // A usage time already counted is no first install: it and the reminder
    // point stay; what is missing gets its default.
    {"UsageKeptDefaultsAdded",
     {{L"PassedHours", 12}, {L"PassedMinutes", 5}, {L"CheckedHours", 1400}, {L"CheckedMinutes", 20}},
     {{L"RemindingHours", 1500}, {L"RemindingMinutes", 0}, {L"DeferredHours", 5}, {L"DeferredMinutes", 0},
      {L"AllowReminding", 1}, {L"PassedHours", 12}, {L"PassedMinutes", 5}, {L"CheckedHours", 1400},
      {L"CheckedMinutes", 20}}},
};

INSTANTIATE_TEST_SUITE_P(Table, SetupPresetValuesTest, ::testing::ValuesIn(kPresetCases),
                         [](const ::testing::TestParamInfo<PresetCase>& info) { return info.param.name; });

// /D= as a roll-out gives it: the rest of the command line, blanks and all,
// with or without a trailing backslash.
struct DirectoryCase {
    const char* name;
    const wchar_t* argument;
};

void PrintTo(const DirectoryCase& directoryCase, std::ostream* os)
{
    *os << directoryCase.name;
}

const wchar_t kOtherTop[] = L"C:\\Programme Gr\u00F6\u00DFe\\";
const wchar_t kOtherDir[] = L"C:\\Programme Gr\u00F6\u00DFe\\L\u00FCfter Pr\u00FCfung\\";

class SetupDirectoryTest : public SetupTest, public ::testing::WithParamInterface<DirectoryCase> {};

TEST_P(SetupDirectoryTest, InstallsIntoTheDirectoryGiven)
{
    UseDirectory(kOtherDir, kOtherTop);
    EXPECT_EQ(0u, RunSetup(std::wstring(L"/D=") + GetParam().argument));

    ExpectInstalledIn(kOtherDir);
    EXPECT_FALSE(FileExists(DefaultInstallDir())) << "nothing in the default directory";
    EXPECT_FALSE(FileExists(VendorDir()));
}

const DirectoryCase kDirectoryCases[] = {
    {"BlanksAndUmlauts", L"C:\\Programme Gr\u00F6\u00DFe\\L\u00FCfter Pr\u00FCfung"},
    {"TrailingBackslash", L"C:\\Programme Gr\u00F6\u00DFe\\L\u00FCfter Pr\u00FCfung\\"},
};

INSTANTIATE_TEST_SUITE_P(Table, SetupDirectoryTest, ::testing::ValuesIn(kDirectoryCases),
                         [](const ::testing::TestParamInfo<DirectoryCase>& info) { return info.param.name; });

// A command line the setup cannot follow as it stands: a /D= that is no
// place to install or that NSIS would silently ignore, an unknown option, an
// absurd value. The setup refuses it before it changes anything, rather than
// install somewhere else or with other values.
struct RefusedCase {
    const char* name;
    const wchar_t* arguments;
};

void PrintTo(const RefusedCase& refusedCase, std::ostream* os)
{
    *os << refusedCase.name;
}

const wchar_t kQuotedDir[] = L"C:\\Ventalo Q\\";

class SetupRefusedCommandLineTest : public SetupTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(SetupRefusedCommandLineTest, ExitsWithItsCodeAndInstallsNothing)
{
    // A file where the other directory's parent should be.
    const std::wstring blocker = std::wstring(kOtherTop).substr(0, wcslen(kOtherTop) - 1);
    UseDirectory(kOtherDir, kOtherTop);
    UseDirectory(kQuotedDir, kQuotedDir);
    CFileHandle(CreateFileW(blocker.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    struct BlockerRemover {
        std::wstring path;
        ~BlockerRemover() { DeleteFileW(path.c_str()); }
    } removeBlocker = {blocker};
    ASSERT_TRUE(FileExists(blocker));

    EXPECT_EQ(kSetupBadCommandLine, RunSetup(GetParam().arguments));

    EXPECT_FALSE(FileExists(DefaultInstallDir())) << "not installed into the default directory instead";
    EXPECT_FALSE(FileExists(kQuotedDir));
    CServiceHandle service(OpenVentaloService(SERVICE_QUERY_STATUS));
    EXPECT_FALSE(service) << "no service was registered";
    EXPECT_TRUE(MachineValueNames(kVentaloKeyPath).empty()) << "no value was written";
    EXPECT_FALSE(MachineKeyExists(kListKey));
    EXPECT_FALSE(FileExists(ShortcutPath()));
    EXPECT_NE(std::wstring::npos, ReadLog(DefaultLogPath()).find(L"Failed with exit code 3: "))
        << "the log says why";
}

const RefusedCase kRefusedCases[] = {
    {"DirectoryBelowAFile", L"/D=C:\\Programme Gr\u00F6\u00DFe\\L\u00FCfter Pr\u00FCfung"},
    {"RelativeDirectory", L"/D=L\u00FCfter Pr\u00FCfung"},
    // What launchers make of a path with blanks, and a lower-case /d=: NSIS
    // takes neither as the directory.
    {"DirectoryQuotedWhole", L"\"/D=C:\\Ventalo Q\""},
    {"DirectoryLowerCase", L"/d=C:\\Ventalo Q"},
    {"DirectoryNotLast", L"/D=C:\\Ventalo Q /THRESHOLD=800"},
    {"UnknownOption", L"/QUIET"},
    {"SilentInLowerCase", L"/s"},
    {"ThresholdZero", L"/THRESHOLD=0"},
    {"ThresholdNotANumber", L"/THRESHOLD=many"},
    {"ThresholdWithLeadingZero", L"/THRESHOLD=0800"},
    {"ThresholdTooLarge", L"/THRESHOLD=100001"},
    {"ThresholdNegative", L"/THRESHOLD=-5"},
    {"PostponeEmpty", L"/POSTPONE="},
    {"PostponeLongerThanThreshold", L"/THRESHOLD=10 /POSTPONE=11"},
    {"LogWithoutFile", L"/LOG="},
};

INSTANTIATE_TEST_SUITE_P(Table, SetupRefusedCommandLineTest, ::testing::ValuesIn(kRefusedCases),
                         [](const ::testing::TestParamInfo<RefusedCase>& info) { return info.param.name; });

TEST_F(SetupTest, InstallingElsewhereMovesTheInstallation)
{
    UseDirectory(kOtherDir, kOtherTop);
    const DWORD firstProcessId = InstallDefault();
    m_settings.SetDword(L"PassedHours", 37);

    EXPECT_EQ(0u, RunSetup(std::wstring(L"/D=") + kOtherDir));

    ExpectInstalledIn(kOtherDir);
    EXPECT_NE(firstProcessId, RunningServiceProcessId());
    EXPECT_FALSE(FileExists(DefaultInstallDir())) << "the earlier directory is removed";
    EXPECT_FALSE(FileExists(VendorDir())) << "with its empty Norvik folder";
    DWORD passedHours = 0;
    EXPECT_TRUE(m_settings.GetDword(L"PassedHours", &passedHours));
    EXPECT_EQ(37u, passedHours) << "the usage time moves along";
}

TEST_F(SetupTest, UpgradeWithoutDirectoryStaysWhereInstalled)
{
    UseDirectory(kOtherDir, kOtherTop);
    ASSERT_EQ(0u, RunSetup(std::wstring(L"/D=") + kOtherDir));
    DWORD firstProcessId = 0;
    ASSERT_TRUE(WaitUntil([&] { return (firstProcessId = RunningServiceProcessId()) != 0; }, 5000));

    EXPECT_EQ(0u, RunSetup());

    ExpectInstalledIn(kOtherDir);
    EXPECT_NE(firstProcessId, RunningServiceProcessId());
    EXPECT_FALSE(FileExists(DefaultInstallDir())) << "the default directory is not used";
}
