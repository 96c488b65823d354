/*
 * Feeds ReadIniString and InitTexts with real universe.ini files, from ordinary to badly broken,
 * and checks that a lookup gives the file's text or the caller's default. Values come back cut at
 * 511 characters, and empty or null section names, key names and paths give the default. The tests
 * write into the fixture's directory or into a fresh one per case; InitTexts has to run before the
 * globals it fills are checked.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cwchar>
#include <functional>
#include <string>
#include <vector>

#include "Texts.h"
#include "TextsTestSupport.h"

namespace {

// A recognisable run of characters: a longer value shows where it was cut.
std::string Pattern(size_t length)
{
    std::string text;
    for (size_t i = 0; i < length; ++i)
        text += static_cast<char>('a' + i % 26);
    return text;
}

// Turns each byte into one wide character, which is enough for the plain letters the tests pass
// in.
std::wstring Widen(const std::string& text)
{
    return std::wstring(text.begin(), text.end());
}

// Gives the same bytes on every run, since the seed is fixed and unsigned arithmetic wraps in a
// defined way. A failure with these bytes can therefore be repeated.
std::string BinaryNoise(size_t length)
{
    std::string bytes;
    unsigned int seed = 12345;
    for (size_t i = 0; i < length; ++i) {
        seed = seed * 1103515245u + 12345u;
        // Takes bits 16 to 23 of the state, as the low bits of such a generator repeat after short
        // cycles.
        char ch = static_cast<char>(seed >> 16);
        bytes += ch == '[' ? 'x' : ch;  // no section header can arise by chance
    }
    return bytes;
}

// One lookup and its result. The section, key and default may be null and are handed to
// ReadIniString as they are.
struct ReadCase {
    const char* description;
    const wchar_t* section;
    const wchar_t* key;
    const wchar_t* defaultText;
    std::wstring expected;
};

}  // namespace

TEST_F(TextsTest, ReadIniStringTable)
{
    // The same key stands before the first section and in [MAIN] with different texts, so an
    // answer from the wrong place shows. The three long values lie on both sides of the limit: 511
    // characters fit, 512 lose one and 600 lose 89.
    ASSERT_TRUE(WriteIni("IDS_OK=before any section\r\n"
                         "[MAIN]\r\n"
                         "IDS_OK=main ok\r\n"
                         "EMPTY=\r\n"
                         "LONG511=" + Pattern(511) + "\r\n"
                         "LONG512=" + Pattern(512) + "\r\n"
                         "LONG600=" + Pattern(600) + "\r\n"));
    const std::vector<ReadCase> cases = {
        {"present key", L"MAIN", L"IDS_OK", L"default", L"main ok"},
        {"names match regardless of case", L"main", L"ids_ok", L"default", L"main ok"},
        {"missing key", L"MAIN", L"IDS_CANCEL", L"default", L"default"},
        {"missing section", L"OTHER", L"IDS_OK", L"default", L"default"},
        {"empty value is the file's text", L"MAIN", L"EMPTY", L"default", L""},
        {"null default of a missing key", L"MAIN", L"IDS_CANCEL", nullptr, L""},
        {"511 characters come back whole", L"MAIN", L"LONG511", L"default", Widen(Pattern(511))},
        {"512 characters are cut to 511", L"MAIN", L"LONG512", L"default", Widen(Pattern(511))},
        {"600 characters are cut to 511", L"MAIN", L"LONG600", L"default", Widen(Pattern(511))},
        {"empty section", L"", L"IDS_OK", L"default", L"default"},
        {"null section", nullptr, L"IDS_OK", L"default", L"default"},
        {"empty key", L"MAIN", L"", L"default", L"default"},
        {"null key", L"MAIN", nullptr, L"default", L"default"},
        {"empty section and key", L"", L"", L"default", L"default"},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.description);
        CString value = ReadIniString(c.section, c.key, IniPath().c_str(), c.defaultText);
        EXPECT_EQ(c.expected, ToWide(value));
        // The string's stored length has to end at its terminator. A length left at the size of a
        // read buffer would pass a look at the text alone but break later appends and comparisons.
        EXPECT_EQ(wcslen(value), static_cast<size_t>(value.GetLength()));
    }
}

TEST_F(TextsTest, EmptyNamesNeverMatchThoughTheProfileReaderWouldAnswerThem)
{
    ASSERT_TRUE(WriteIni("IDS_OK=before any section\r\n[MAIN]\r\nIDS_OK=main ok\r\nIDS_CANCEL=main cancel\r\n"));
    const std::wstring path = IniPath();

    // What the reader itself gives: the keys before the first section for an empty
    // section name, and the list of all keys or sections for a null name.
    WCHAR raw[512];
    // The reader returns the number of characters copied without the terminator, so the pair makes
    // exactly the text it gave.
    EXPECT_EQ(L"before any section",
              std::wstring(raw, GetPrivateProfileStringW(L"", L"IDS_OK", L"default", raw, 512, path.c_str())));
    // A list of names puts a NUL after each one, so the expected text needs its length spelled
    // out: 6 + 1 + 10 + 1 = 18. Without it the string would end after IDS_OK.
    EXPECT_EQ(std::wstring(L"IDS_OK\0IDS_CANCEL\0", 18),
              std::wstring(raw, GetPrivateProfileStringW(L"MAIN", nullptr, L"default", raw, 512, path.c_str())));

    // The same names that the reader has just answered now have to give the default, which shows
    // that ReadIniString turns them away itself.
    EXPECT_EQ(L"default", ToWide(ReadIniString(L"", L"IDS_OK", path.c_str(), L"default")));
    EXPECT_EQ(L"default", ToWide(ReadIniString(L"MAIN", nullptr, path.c_str(), L"default")));
    EXPECT_EQ(L"default", ToWide(ReadIniString(L"MAIN", L"", path.c_str(), L"default")));
    EXPECT_EQ(L"default", ToWide(ReadIniString(nullptr, L"IDS_OK", path.c_str(), L"default")));

    // The current section empty: LoadText gives the default, not the text before any section.
    g_strIniPath = path.c_str();
    // The path still names a good file, so the default can only come from the empty section name.
    g_strLangSection.Empty();
    EXPECT_EQ(L"OK", ToWide(LoadText(IDS_OK)));
}

TEST_F(TextsTest, FileWithoutAUsablePathGivesTheDefault)
{
    const struct {
        const char* description;
        const wchar_t* file;
    } cases[] = {
        {"null path", nullptr},
        {"empty path", L""},
        {"missing directory", L"Z:\\no such directory\\universe.ini"},
    };
    // Without a usable name the reader would fall back to win.ini, which has this entry.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.description);
        EXPECT_EQ(L"default", ToWide(ReadIniString(L"mail", L"MAPI", c.file, L"default")));
        // Finding the section has to cope with the same unusable paths, and gives an empty name
        // for them.
        EXPECT_EQ(L"", ToWide(ResolveLanguageSection(c.file)));
    }
}

namespace {

// One broken file and what is expected of it. The text is read with the section given here, not
// with the section InitTexts found, so the two expectations are independent: a file can have no
// usable Language section and still yield its text.
struct BadFileCase {
    const char* description;
    // Creates the file, or whatever stands in its place, at the given path. False means that the
    // case could not be set up and stops the test.
    std::function<bool(const std::wstring& path)> make;
    const wchar_t* section;
    const wchar_t* key;
    std::wstring expected;
    std::wstring expectedLangSection;
};

}  // namespace

TEST_F(TextsTest, BadFilesNeverCrashAndGiveTheFilesTextOrTheDefault)
{
    // Both strings are captured by reference in the cases below, so they must be declared before
    // them and live as long as the table.
    const std::string language = "[Language]\r\n0x0409=MAIN\r\n";
    const std::string huge(100000, 'z');
    const std::vector<BadFileCase> cases = {
        {"missing file", [](const std::wstring&) { return true; }, L"MAIN", L"IDS_OK", L"OK", L""},
        {"directory named universe.ini",
         [](const std::wstring& path) { return CreateDirectoryW(path.c_str(), NULL) != FALSE; }, L"MAIN", L"IDS_OK",
         L"OK", L""},
        {"binary file", [](const std::wstring& path) { return WriteBytes(path, BinaryNoise(4096)); }, L"MAIN",
         L"IDS_OK", L"OK", L""},
        {"binary bytes before the sections",
         [&](const std::wstring& path) {
             // The line end after the noise puts [Language] at the start of its own line. Joined
             // to the last noise bytes it would not be a section header.
             return WriteBytes(path, BinaryNoise(4096) + "\r\n" + language + "[MAIN]\r\nIDS_OK=after noise\r\n");
         },
         L"MAIN", L"IDS_OK", L"after noise", L"MAIN"},
        {"UTF-16 LE with byte order mark",
         [](const std::wstring& path) {
             // These characters survive only if the file is read as UTF-16; the Japanese ones have
             // no place in a Western code page.
             return WriteUtf16File(path, L"[Language]\r\n0x0409=MAIN\r\n[MAIN]\r\nIDS_OK=W\u00e9rt \u65e5\u672c\r\n");
         },
         L"MAIN", L"IDS_OK", L"W\u00e9rt \u65e5\u672c", L"MAIN"},
        {"line of 100 000 characters before the sections",
         [&](const std::wstring& path) {
             return WriteBytes(path, huge + "\r\n" + language + "[MAIN]\r\nIDS_OK=x\r\n");
         },
         L"MAIN", L"IDS_OK", L"x", L"MAIN"},
        {"value of 100 000 characters",
         [&](const std::wstring& path) {
             // The rest of the line is dropped, not carried into another value: the result is the
             // first 511 characters.
             return WriteBytes(path, language + "[MAIN]\r\nIDS_OK=" + Pattern(100000) + "\r\n");
         },
         L"MAIN", L"IDS_OK", Widen(Pattern(511)), L"MAIN"},
        {"section and key names of 100 000 characters",
         [&](const std::wstring& path) {
             // The long names come before the wanted section and again inside it, so the reader
             // has to pass over them twice to reach IDS_OK.
             return WriteBytes(path, "[" + huge + "]\r\n" + huge + "=y\r\n" + language + "[MAIN]\r\n" + huge +
                                         "=y\r\nIDS_OK=x\r\n");
         },
         L"MAIN", L"IDS_OK", L"x", L"MAIN"},
        {"value of 100 000 characters in the Language section",
         [&](const std::wstring& path) {
             // The entry for 0x0409 is not empty, so it wins over 0x0400 although no section has
             // that name. It is cut to 511 characters like other values, and IDS_OK is still found
             // because the lookup names MAIN itself.
             return WriteBytes(path, "[Language]\r\n0x0409=" + huge + "\r\n0x0400=MAIN\r\n[MAIN]\r\nIDS_OK=x\r\n");
         },
         L"MAIN", L"IDS_OK", L"x", Widen(huge.substr(0, 511))},
        {"no line ends at all", [&](const std::wstring& path) { return WriteBytes(path, huge); }, L"MAIN", L"IDS_OK",
         L"OK", L""},
    };
    for (const BadFileCase& c : cases) {
        SCOPED_TRACE(c.description);
        // A fresh directory for each case, as one case puts a directory where the next has to
        // write a file.
        ScopedTempDirectory caseDir;
        ASSERT_TRUE(c.make(caseDir.Path() + L"universe.ini"));
        // Has to come before the checks: it sets the language section, the product title and the
        // path that the lookup below uses.
        InitTexts(caseDir.Path().c_str());
        EXPECT_EQ(c.expectedLangSection, ToWide(g_strLangSection));
        // None of the files holds a product title, so the default one is expected in each case.
        EXPECT_EQ(L"Norvik Ventalo", ToWide(g_strProductTitle));
        CString value = ReadIniString(c.section, c.key, g_strIniPath, IDS_OK.pszDefault);
        EXPECT_EQ(c.expected, ToWide(value));
        EXPECT_EQ(wcslen(value), static_cast<size_t>(value.GetLength()));
    }
}

TEST_F(TextsTest, ValueWithANulCharacterEndsThere)
{
    // The explicit length carries the bytes behind the NUL into the file; a plain literal would
    // stop at "be". The 22 bytes end after "fore", so the last line has no line end.
    ASSERT_TRUE(WriteIni(std::string("[MAIN]\r\nIDS_OK=be\0fore\r\n", 22)));
    CString value = ReadIniString(L"MAIN", L"IDS_OK", IniPath().c_str(), L"default");
    // The value in the file is 7 characters long with the NUL counted. Keeping that number as the
    // length would fail here, though the text looks right up to the NUL.
    EXPECT_EQ(wcslen(value), static_cast<size_t>(value.GetLength()));
    EXPECT_EQ(L"be", ToWide(value));
}

TEST_F(TextsTest, FileOpenedExclusivelyGivesTheDefaults)
{
    ASSERT_TRUE(WriteIni("[Language]\r\n0x0409=MAIN\r\n[MAIN]\r\nIDS_OK=from the file\r\n"));
    // Share mode 0 makes other attempts to open the file fail for as long as this handle is open.
    HANDLE file = CreateFileW(IniPath().c_str(), GENERIC_READ | GENERIC_WRITE, 0, NULL, OPEN_EXISTING, 0, NULL);
    ASSERT_NE(INVALID_HANDLE_VALUE, file);
    InitTexts(dir.Path().c_str());
    EXPECT_EQ(L"", ToWide(g_strLangSection));
    EXPECT_EQ(L"default", ToWide(ReadIniString(L"MAIN", L"IDS_OK", IniPath().c_str(), L"default")));
    // Must be closed before the last lookup, which expects to read the file again.
    CloseHandle(file);

    // Readable again: the file's text.
    EXPECT_EQ(L"from the file", ToWide(ReadIniString(L"MAIN", L"IDS_OK", IniPath().c_str(), L"default")));
}

TEST_F(TextsTest, SectionsDifferingOnlyInCaseAnswerConsistently)
{
    // Two sections whose names the reader takes for the same one. The test does not say which of
    // them wins, only that the answer is the same however the name is written.
    ASSERT_TRUE(WriteIni("[Language]\r\n0x0409=main\r\n"
                         "[MAIN]\r\nIDS_OK=upper ok\r\n"
                         "[main]\r\nIDS_OK=lower ok\r\nIDS_CANCEL=lower cancel\r\n"));
    InitTexts(dir.Path().c_str());
    ASSERT_EQ(L"main", ToWide(g_strLangSection));

    // IDS_CANCEL stands only in the second section: a reader that stops at the first gives the
    // default "Cancel", one that goes on gives "lower cancel".
    const struct {
        const TextKey& key;
        std::vector<std::wstring> allowed;  // the file's texts or the default
    } cases[] = {
        {IDS_OK, {L"upper ok", L"lower ok"}},
        {IDS_CANCEL, {L"lower cancel", L"Cancel"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.key.pszKey)));
        // Read through the current section, then compared with direct lookups under three
        // spellings of its name.
        const std::wstring first = ToWide(LoadText(c.key));
        EXPECT_NE(c.allowed.end(), std::find(c.allowed.begin(), c.allowed.end(), first))
            << testing::PrintToString(first);
        for (const wchar_t* section : {L"MAIN", L"main", L"Main"}) {
            SCOPED_TRACE(testing::PrintToString(std::wstring(section)));
            EXPECT_EQ(first, ToWide(ReadIniString(section, c.key.pszKey, IniPath().c_str(), c.key.pszDefault)));
        }
    }
}
