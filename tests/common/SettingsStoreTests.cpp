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

std::vector<BYTE> Utf16(const std::wstring& text, bool terminated = true)
{
    std::vector<BYTE> bytes;
    for (wchar_t ch : text) {
        bytes.push_back(static_cast<BYTE>(ch & 0xFF));
        bytes.push_back(static_cast<BYTE>(ch >> 8));
    }
    if (terminated) {
        bytes.push_back(0);
        bytes.push_back(0);
    }
    return bytes;
}

}  // namespace

// A number is a REG_DWORD, four bytes of REG_BINARY, or a string holding just
// a decimal number; every other value counts as missing.
TEST(ReadRegistryDword, ReadsNumbersOnlyFromTheirOwnTypesOrDecimalStrings)
{
    const std::vector<DwordCase> cases = {
        {"dword", REG_DWORD, {0x07, 0, 0, 0}, true, 7},
        {"dword at the top of the range", REG_DWORD, {0xFF, 0xFF, 0xFF, 0xFF}, true, 0xFFFFFFFF},
        {"dword of two bytes", REG_DWORD, {0x01, 0}, false, kUntouched},
        {"binary of four bytes", REG_BINARY, {0x2A, 0, 0, 0}, true, 42},
        {"binary of three bytes", REG_BINARY, {0x01, 0, 0}, false, kUntouched},
        {"binary of two bytes", REG_BINARY, {0x34, 0x12}, false, kUntouched},
        {"empty binary", REG_BINARY, {}, false, kUntouched},
        {"binary of eight bytes", REG_BINARY, {1, 0, 0, 0, 0, 0, 0, 0}, false, kUntouched},
        {"qword", REG_QWORD, {1, 0, 0, 0, 0, 0, 0, 0}, false, kUntouched},
        {"big-endian dword", REG_DWORD_BIG_ENDIAN, {0, 0, 0, 1}, false, kUntouched},
        {"no type, four bytes", REG_NONE, {1, 0, 0, 0}, false, kUntouched},
        {"string \"1\"", REG_SZ, Utf16(L"1"), true, 1},
        {"string \"0\"", REG_SZ, Utf16(L"0"), true, 0},
        {"string \"12\"", REG_SZ, Utf16(L"12"), true, 12},
        {"string of the top of the range", REG_SZ, Utf16(L"4294967295"), true, 0xFFFFFFFF},
        {"string with leading zeros", REG_SZ, Utf16(L"0001500"), true, 1500},
        {"string without its terminator", REG_SZ, Utf16(L"25", false), true, 25},
        {"expandable string", REG_EXPAND_SZ, Utf16(L"5"), true, 5},
        {"string past the top of the range", REG_SZ, Utf16(L"4294967296"), false, kUntouched},
        {"string far past the top", REG_SZ, Utf16(L"99999999999"), false, kUntouched},
        {"string of letters", REG_SZ, Utf16(L"abc"), false, kUntouched},
        {"string with a leading blank", REG_SZ, Utf16(L" 12"), false, kUntouched},
        {"string with a trailing blank", REG_SZ, Utf16(L"12 "), false, kUntouched},
        {"string with a sign", REG_SZ, Utf16(L"+1"), false, kUntouched},
        {"negative string", REG_SZ, Utf16(L"-1"), false, kUntouched},
        {"hexadecimal string", REG_SZ, Utf16(L"0x10"), false, kUntouched},
        {"digits then letters", REG_SZ, Utf16(L"12abc"), false, kUntouched},
        {"empty string", REG_SZ, Utf16(L""), false, kUntouched},
        {"string of no bytes at all", REG_SZ, {}, false, kUntouched},
        {"string longer than any number", REG_SZ, Utf16(L"00000000000000000000001"), false, kUntouched},
        {"multi-string", REG_MULTI_SZ, {'1', 0, 0, 0, 0, 0}, false, kUntouched},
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
