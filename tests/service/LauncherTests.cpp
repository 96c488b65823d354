/*
 * Checks how the launcher finds the manager's executable, builds its command line and starts it
 * for the user at the console. A typical test stores an installed directory, creates or omits the
 * file, calls LaunchManager or StartProcessInConsoleSession and reads what FakeCreateProcessAsUser
 * recorded; no manager ever really runs. The result these tests expect is 1 once a start was
 * attempted, even a failed one, and 0 when none was. The last test instead records calls to the
 * library loader while real DLLs load.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FakeServicePlatform.h"
#include "Launcher.h"
#include "TestPaths.h"
#include "TestSettings.h"
#include "VentaloNames.h"

namespace {

// googletest builds a new fixture object for each test, so root, dir and the base class's fake are
// not carried from one test to the next.
class LauncherTest : public FakePlatformTest {
protected:
    ScopedSettingsRoot root;
    ScopedTempDirectory dir;
};

std::wstring CommandLineFor(const std::wstring& directory)
{
    return L"\"" + directory + L"VentaloMgr.exe\" -remind";
}

}  // namespace

TEST_F(LauncherTest, StartsTheManagerFromInstalledDirWithRemind)
{
    dir.Touch(L"VentaloMgr.exe");
    root.SetString(VALUE_INSTALLED_DIR, dir.Path());
    EXPECT_EQ(1, LaunchManager());
    ASSERT_EQ(1u, fake.StartedCommandLines().size());
    EXPECT_EQ(CommandLineFor(dir.Path()), fake.StartedCommandLines()[0]);
    EXPECT_EQ(static_cast<DWORD>(CREATE_NEW_CONSOLE | CREATE_UNICODE_ENVIRONMENT), fake.startedEnvironmentFlags[0]);
    // The same flags as a number, 0x10 for the console and 0x400 for the Unicode environment, so
    // the value is pinned apart from the names.
    EXPECT_EQ(0x410u, fake.startedEnvironmentFlags[0]);
}

TEST_F(LauncherTest, DirectoryWithoutTrailingBackslashStartsNothing)
{
    dir.Touch(L"VentaloMgr.exe");
    // Without the separator, C:\T\a followed by the file name reads C:\T\aVentaloMgr.exe, which is
    // not the file created above.
    std::wstring withoutSlash = dir.Path().substr(0, dir.Path().size() - 1);
    root.SetString(VALUE_INSTALLED_DIR, withoutSlash);
    EXPECT_EQ(0, LaunchManager());
    EXPECT_TRUE(fake.StartedCommandLines().empty());
}

TEST_F(LauncherTest, MissingManagerFileStartsNothing)
{
    root.SetString(VALUE_INSTALLED_DIR, dir.Path());
    EXPECT_EQ(0, LaunchManager());
    EXPECT_TRUE(fake.StartedCommandLines().empty());
}

TEST_F(LauncherTest, WithoutUsableInstalledDirTheServicesOwnDirectoryIsUsed)
{
    // Beside the test executable, which plays the service here.
    const std::wstring ownDir = TestBinaryDirectory();
    const std::wstring manager = ownDir + L"VentaloMgr.exe";
    // An empty file is enough: it has to exist, but the fake start never runs it.
    HANDLE file = CreateFileW(manager.c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
    ASSERT_NE(INVALID_HANDLE_VALUE, file);
    CloseHandle(file);

    struct Case {
        const char* description;
        bool store;
        std::wstring installedDir;
    };
    // The long value is 3 + 124 + 1 = 128 characters and ends in a backslash as required. A stored
    // directory that merely lacks the manager starts nothing, as the test above shows, so a start
    // here means the length made the launcher fall back.
    const Case cases[] = {
        {"value missing", false, L""},
        {"value of 128 characters", true, L"C:\\" + std::wstring(124, L'x') + L"\\"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        // Clears what the previous case stored, so the outcome does not depend on the order of the
        // cases.
        root.DeleteValue(VALUE_INSTALLED_DIR);
        if (c.store)
            root.SetString(VALUE_INSTALLED_DIR, c.installedDir);
        // Leaves this case's start as the only entry, at index 0.
        fake.startedCommandLines.clear();
        EXPECT_EQ(1, LaunchManager());
        ASSERT_EQ(1u, fake.StartedCommandLines().size());
        EXPECT_EQ(CommandLineFor(ownDir), fake.StartedCommandLines()[0]);
    }
    // The file lies beside the test binary, not in the temporary directory, so it is removed by
    // hand; left there, it would be found by later launches that fall back to this directory.
    DeleteFileW(manager.c_str());
}

TEST_F(LauncherTest, NoUserAtTheConsoleStartsNothingAndFailedStartsStillCount)
{
    dir.Touch(L"VentaloMgr.exe");
    root.SetString(VALUE_INSTALLED_DIR, dir.Path());
    fake.tokenAvailable = false;
    EXPECT_EQ(0, LaunchManager());
    EXPECT_TRUE(fake.StartedCommandLines().empty());

    fake.tokenAvailable = true;
    // The fake records the command line before it fails, so one entry is expected below although
    // no process was made.
    fake.processStartFails = true;
    EXPECT_EQ(1, LaunchManager());
    EXPECT_EQ(1u, fake.StartedCommandLines().size());
}

TEST_F(LauncherTest, StartProcessTakesTheCommandLineAsGiven)
{
    // A writable array, because the CreateProcess functions take a non-const command line. No file
    // is created for this path: the check for existence seen with LaunchManager does not apply
    // here.
    wchar_t commandLine[] = L"\"C:\\Apps\\X\\VentaloMgr.exe\" -remind";
    EXPECT_EQ(1, StartProcessInConsoleSession(commandLine));
    ASSERT_EQ(1u, fake.StartedCommandLines().size());
    EXPECT_EQ(L"\"C:\\Apps\\X\\VentaloMgr.exe\" -remind", fake.StartedCommandLines()[0]);
}

TEST_F(LauncherTest, TheManagerGetsTheUsersEnvironmentOrTheServicesWhenThereIsNone)
{
    wchar_t commandLine[] = L"\"C:\\Apps\\X\\VentaloMgr.exe\" -remind";
    EXPECT_EQ(1, StartProcessInConsoleSession(commandLine));
    ASSERT_EQ(1u, fake.createdEnvironments.size());
    // Compares addresses: the very block that was created is the one handed to the new process.
    EXPECT_EQ(fake.createdEnvironments[0], fake.startedEnvironments[0]);
    EXPECT_EQ(fake.createdEnvironments, fake.destroyedEnvironments) << "the block is destroyed after the start";

    // With no user block a null pointer is passed, which makes Windows give the new process the
    // caller's own environment. The start fails as well, yet it is still recorded, hence two
    // entries below.
    fake.environmentFails = true;
    fake.processStartFails = true;
    EXPECT_EQ(1, StartProcessInConsoleSession(commandLine));
    ASSERT_EQ(2u, fake.startedEnvironments.size());
    EXPECT_EQ(nullptr, fake.startedEnvironments[1]);
    // Still the one from the first start: the second created no block, so there is none to
    // destroy.
    EXPECT_EQ(1u, fake.destroyedEnvironments.size());
}

// The user at the physical console, whatever session the service runs in,
// and a primary token: a process cannot be started with an impersonation one.
TEST_F(LauncherTest, StartsWithAPrimaryTokenOfTheConsoleSessionsUser)
{
    // Two sessions, since 1 is also the fake's default and a fixed session number would pass with
    // it alone.
    for (DWORD console : {1u, 7u}) {
        SCOPED_TRACE(console);
        fake.consoleSession = console;
        fake.tokenSessions.clear();
        fake.startedTokenTypes.clear();
        wchar_t commandLine[] = L"\"C:\\Apps\\X\\VentaloMgr.exe\" -remind";
        EXPECT_EQ(1, StartProcessInConsoleSession(commandLine));
        EXPECT_EQ(std::vector<DWORD>{console}, fake.tokenSessions);
        // The type is read from the token that reaches the process start, after the launcher's
        // duplication, so this checks the kind of token the launcher asked for.
        EXPECT_EQ(std::vector<TOKEN_TYPE>{TokenPrimary}, fake.startedTokenTypes);
    }
}

namespace {

struct LoadCall {
    std::wstring name;
    DWORD flags;
};
// Globals, because the loader's signature leaves no room for a context pointer. Both are set
// afresh before each use.
std::vector<LoadCall> g_loadCalls;
bool g_searchFlagsRefused = false;

// Records the call before deciding on it, so a refused attempt counts too. A refusal imitates a
// loader that does not know the flag; any other call goes to the real loader and returns a real
// module.
HMODULE WINAPI RecordingLoadLibraryEx(LPCWSTR name, HANDLE file, DWORD flags)
{
    g_loadCalls.push_back({name, flags});
    if (g_searchFlagsRefused && (flags & LOAD_LIBRARY_SEARCH_SYSTEM32)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return NULL;
    }
    return LoadLibraryExW(name, file, flags);
}

}  // namespace

// Where the loader does not know the search flags, the session and
// environment DLLs still load, from the system directory.
TEST_F(LauncherTest, SystemDllsLoadWithOrWithoutTheLoadersSearchFlags)
{
    wchar_t system[MAX_PATH];
    ASSERT_GT(GetSystemDirectoryW(system, MAX_PATH), 0u);
    const DWORD searchFlags = LOAD_LIBRARY_SEARCH_SYSTEM32;
    struct Case {
        bool refused;
        std::vector<std::wstring> names;
        std::vector<DWORD> flags;
    };
    // When the flag is refused, a second call with flags 0 is expected, now with the full path,
    // because a bare name would then follow the ordinary search order.
    const Case cases[] = {
        {false, {L"userenv.dll"}, {searchFlags}},
        {true, {L"userenv.dll", std::wstring(system) + L"\\userenv.dll"}, {searchFlags, 0}},
    };
    g_platform.pfnLoadLibraryEx = RecordingLoadLibraryEx;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refused);
        g_loadCalls.clear();
        g_searchFlagsRefused = c.refused;
        HMODULE module = LoadSystemLibrary(L"userenv.dll");
        EXPECT_NE(nullptr, module);
        EXPECT_NE(nullptr, module ? GetProcAddress(module, "CreateEnvironmentBlock") : nullptr);
        // Stops the test on a wrong count, so the loop below cannot index past the end of
        // g_loadCalls.
        ASSERT_EQ(c.names.size(), g_loadCalls.size());
        for (size_t i = 0; i < c.names.size(); ++i) {
            EXPECT_EQ(c.names[i], g_loadCalls[i].name);
            EXPECT_EQ(c.flags[i], g_loadCalls[i].flags);
        }
    }

    // A DLL that is simply not there is not looked for again elsewhere.
    g_loadCalls.clear();
    // The last case left this true. With the flag accepted the real loader fails because the file
    // is missing, and the single call expected below shows that not every failure leads to a
    // second try.
    g_searchFlagsRefused = false;
    EXPECT_EQ(nullptr, LoadSystemLibrary(L"ventalo-no-such.dll"));
    EXPECT_EQ(1u, g_loadCalls.size());
}
