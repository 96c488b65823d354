#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EventSignal.h"
#include "ModuleDirectory.h"
#include "SettingsStore.h"
#include "TestPaths.h"
#include "TestSettings.h"
#include "VentaloNames.h"

namespace {

const DWORD kUntouched = 0xDEADBEEF;

struct DwordCase {
    const char* description;
    DWORD type;
    std::vector<BYTE> bytes;
    bool expectedResult;
    DWORD expectedValue;
};

}  // namespace

TEST(ReadRegistryDword, ReadsFourByteValuesWhateverTheirType)
{
    const std::vector<DwordCase> cases = {
        {"dword", REG_DWORD, {0x07, 0, 0, 0}, true, 7},
        {"dword at the top of the range", REG_DWORD, {0xFF, 0xFF, 0xFF, 0xFF}, true, 0xFFFFFFFF},
        {"binary of four bytes", REG_BINARY, {0x2A, 0, 0, 0}, true, 42},
        {"string of one character and its terminator", REG_SZ, {'1', 0, 0, 0}, true, 0x31},
        {"two bytes read zero-extended", REG_BINARY, {0x34, 0x12}, true, 0x1234},
        {"empty value", REG_BINARY, {}, true, 0},
        {"qword is longer than four bytes", REG_QWORD, {1, 0, 0, 0, 0, 0, 0, 0}, false, kUntouched},
        {"string longer than four bytes", REG_SZ, {'1', 0, '2', 0, 0, 0}, false, kUntouched},
    };
    for (const DwordCase& c : cases) {
        SCOPED_TRACE(c.description);
        ScopedSettingsRoot root;
        root.SetRaw(L"Value", c.type, c.bytes.data(), static_cast<DWORD>(c.bytes.size()));
        DWORD value = kUntouched;
        EXPECT_EQ(c.expectedResult, ReadRegistryDword(L"Value", &value) != FALSE);
        EXPECT_EQ(c.expectedValue, value);
    }
}

TEST(ReadRegistryDword, MissingValueOrKeyLeavesTheOutputUntouched)
{
    ScopedSettingsRoot root;
    DWORD value = kUntouched;
    EXPECT_FALSE(ReadRegistryDword(L"Missing", &value));
    EXPECT_EQ(kUntouched, value);

    root.SetDword(L"Value", 1);
    root.DeleteKey();
    EXPECT_FALSE(ReadRegistryDword(L"Value", &value));
    EXPECT_EQ(kUntouched, value);
}

namespace {

struct DirCase {
    const char* description;
    DWORD type;
    std::wstring stored;
    bool terminated;
    bool expectedResult;
    std::wstring expectedPath;
};

std::wstring Chars(size_t count, wchar_t last = L'\\')
{
    std::wstring s = L"C:\\";
    while (s.size() < count - 1)
        s += L'd';
    s += last;
    return s;
}

}  // namespace

TEST(ReadInstalledDir, ReadsAtMost127CharactersAndAlwaysTerminates)
{
    const std::wstring untouched = L"untouched";
    const std::vector<DirCase> cases = {
        {"plain directory", REG_SZ, L"C:\\Apps\\X\\", true, true, L"C:\\Apps\\X\\"},
        {"expandable string type is ignored", REG_EXPAND_SZ, L"C:\\Apps\\Y\\", true, true, L"C:\\Apps\\Y\\"},
        {"binary type is ignored", REG_BINARY, L"C:\\Apps\\Z\\", true, true, L"C:\\Apps\\Z\\"},
        {"empty string", REG_SZ, L"", true, true, L""},
        {"127 characters", REG_SZ, Chars(127), true, true, Chars(127)},
        {"128 characters", REG_SZ, Chars(128), true, false, untouched},
        {"300 characters", REG_SZ, Chars(300), true, false, untouched},
        {"stored without terminator", REG_SZ, L"C:\\Apps\\X\\", false, true, L"C:\\Apps\\X\\"},
        {"127 characters without terminator", REG_SZ, Chars(127), false, true, Chars(127)},
        {"128 characters without terminator", REG_SZ, Chars(128), false, false, untouched},
    };
    for (const DirCase& c : cases) {
        SCOPED_TRACE(c.description);
        ScopedSettingsRoot root;
        DWORD bytes = static_cast<DWORD>((c.stored.size() + (c.terminated ? 1 : 0)) * sizeof(wchar_t));
        root.SetRaw(VALUE_INSTALLED_DIR, c.type, c.stored.c_str(), bytes);
        // Garbage after the buffer's end would show if the reader ran past it.
        wchar_t path[MAX_PATH];
        wmemset(path, L'#', MAX_PATH);
        lstrcpyW(path, untouched.c_str());
        EXPECT_EQ(c.expectedResult, ReadInstalledDir(path) != FALSE);
        EXPECT_EQ(c.expectedPath, std::wstring(path));
    }
}

TEST(ReadInstalledDir, OddByteCountAndEmbeddedTerminator)
{
    ScopedSettingsRoot root;
    const BYTE odd[] = {'A', 0, 'B', 0, 'C'};
    root.SetRaw(VALUE_INSTALLED_DIR, REG_SZ, odd, sizeof(odd));
    wchar_t path[MAX_PATH] = L"untouched";
    EXPECT_TRUE(ReadInstalledDir(path));
    EXPECT_STREQ(L"AB", path);

    const wchar_t embedded[] = L"C:\\A\\\0garbage";
    root.SetRaw(VALUE_INSTALLED_DIR, REG_SZ, embedded, sizeof(embedded) - sizeof(wchar_t));
    EXPECT_TRUE(ReadInstalledDir(path));
    EXPECT_STREQ(L"C:\\A\\", path);
}

TEST(ReadInstalledDir, MissingValueOrKeyFails)
{
    ScopedSettingsRoot root(false);
    wchar_t path[MAX_PATH] = L"untouched";
    EXPECT_FALSE(ReadInstalledDir(path));
    root.CreateKey();
    EXPECT_FALSE(ReadInstalledDir(path));
    EXPECT_STREQ(L"untouched", path);
}

TEST(GetModuleDirectory, IsTheExecutablesDirectoryWithTrailingBackslash)
{
    wchar_t dir[MAX_PATH] = L"";
    EXPECT_TRUE(GetModuleDirectory(dir));
    EXPECT_EQ(TestBinaryDirectory(), std::wstring(dir));
    EXPECT_EQ(L'\\', dir[lstrlenW(dir) - 1]);
}

TEST(SignalServiceEvent, SetsAnExistingEventAndIsSilentWhenItIsMissing)
{
    const wchar_t* name = L"Local\\Ventalo signal test event";
    HANDLE event = CreateEventW(NULL, FALSE, FALSE, name);
    ASSERT_NE(nullptr, event);
    EXPECT_TRUE(SignalServiceEvent(name)) << "delivered";
    EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(event, 0));
    CloseHandle(event);

    EXPECT_FALSE(SignalServiceEvent(L"Local\\Ventalo event nobody created")) << "lost";
    HANDLE missing = OpenEventW(SYNCHRONIZE, FALSE, L"Local\\Ventalo event nobody created");
    EXPECT_EQ(nullptr, missing);
}
