/*
 * Checks how "###" in a text becomes the product title and how the usage hours are put into their
 * line. Replacement is tried on bare strings first, then through LoadTitledText with the default
 * texts and with texts from a file. InitTexts has to run before the loading functions, since it
 * sets the title they insert. The last test pins the string class's own replace, find, format and
 * compare.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Texts.h"
#include "TextsTestSupport.h"

namespace {

// One replacement with the text it leaves and the number of placeholders replaced. A null
// replacement counts as an empty one.
struct ReplaceCase {
    const char* description;
    const wchar_t* text;
    const wchar_t* replacement;
    std::wstring expected;
    int expectedCount;
};

}  // namespace

TEST(TextsPlaceholder, EveryPlaceholderOnceLeftToRight)
{
    // The search goes on behind the inserted text. In "#####" the first three characters become
    // "#", and with the two left over that makes "###", which stays: the count is 1. Searching
    // again from the start would replace it once more, and would never end with the replacement
    // "[###]".
    const std::vector<ReplaceCase> cases = {
        {"title keeps the two blanks after it",
         L"Use ###  to enable or disable automatic fan filter cleaning reminders.", L"Norvik Ventalo",
         L"Use Norvik Ventalo  to enable or disable automatic fan filter cleaning reminders.", 1},
        {"at the start", L"### status", L"Norvik Ventalo", L"Norvik Ventalo status", 1},
        {"at the end and twice", L"### and ###", L"T", L"T and T", 2},
        {"adjacent placeholders", L"######", L"<>", L"<><>", 2},
        {"four hashes leave one", L"####", L"T", L"T#", 1},
        {"two hashes are no placeholder", L"## #", L"T", L"## #", 0},
        {"replacement holding the placeholder is not searched again", L"a###b###c", L"[###]",
         L"a[###]b[###]c", 2},
        {"replacement and the rest forming a new placeholder", L"#####", L"#", L"###", 1},
        {"empty replacement removes it", L"Use ###  now", L"", L"Use   now", 1},
        {"null replacement removes it", L"### status", nullptr, L" status", 1},
        {"no placeholder", L"Reset", L"T", L"Reset", 0},
        {"empty text", L"", L"T", L"", 0},
    };
    for (const ReplaceCase& c : cases) {
        SCOPED_TRACE(c.description);
        CString text(c.text);
        // Changes the text in place and returns the count, so the text is compared only
        // afterwards.
        EXPECT_EQ(c.expectedCount, ReplacePlaceholder(text, c.replacement));
        EXPECT_EQ(c.expected, ToWide(text));
    }
}

TEST_F(TextsTest, DefaultsWithTheProductTitleAndTheUsageHours)
{
    // No file has been written in this test, so the title and the texts below are the defaults.
    InitTexts(dir.Path().c_str());
    ASSERT_EQ(L"Norvik Ventalo", ToWide(g_strProductTitle));
    // The Reset text has no placeholder and has to come through unchanged.
    const struct {
        const TextKey& key;
        const wchar_t* expected;
    } cases[] = {
        {IDS_REMINDRESULT_MESSAGE1,
         L"Use Norvik Ventalo  to enable or disable automatic fan filter cleaning reminders."},
        {IDS_SETTINGPAGE_MESSAGE2, L"Norvik Ventalo status"},
        {IDS_SETTINGRESULT_MESSAGE1, L"Norvik Ventalo is disabled."},
        {IDS_SETTINGRESULT_MESSAGE3, L"Norvik Ventalo is enabled."},
        {IDS_SETTINGRESULT_RESET, L"Reset"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.key.pszKey)));
        EXPECT_EQ(c.expected, ToWide(LoadTitledText(c.key)));
    }
    // The texts that name the product mention it exactly once.
    for (const TextKey* key : {&IDS_SETTINGPAGE_MESSAGE1, &IDS_SETTINGRESULT_MESSAGE2, &IDS_SETTINGRESULT_MESSAGE4}) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(key->pszKey)));
        CString text = LoadTitledText(*key);
        int first = text.Find(L"Norvik Ventalo");
        EXPECT_GE(first, 0);
        // Starting one place after the first hit, the search finds a second mention if there is
        // one; -1 means that the title stands there once.
        EXPECT_EQ(-1, text.Find(L"Norvik Ventalo", first + 1));
        EXPECT_EQ(-1, text.Find(L"###"));
    }

    // The usage hours line takes the number between blanks, not the title.
    EXPECT_EQ(L"Estimated fan filter usage time:  1500  hour(s)", ToWide(LoadUsageHoursText(1500)));
}

// The hours are a 32-bit unsigned number: the top of the range and the values
// above 2^31 show as the counts they are, never as negative numbers.
TEST_F(TextsTest, UsageHoursAreShownUnsigned)
{
    InitTexts(dir.Path().c_str());
    // Read as signed, 0x80000000 would show as -2147483648 and 0xFFFFFFFF as -1. 0x7FFFFFFF is the
    // last value for which both readings agree.
    const struct {
        DWORD hours;
        const wchar_t* expected;
    } cases[] = {
        {0, L" 0 "},
        {1500, L" 1500 "},
        {0x7FFFFFFF, L" 2147483647 "},
        {0x80000000, L" 2147483648 "},
        {0xFFFFFFFF, L" 4294967295 "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hours);
        EXPECT_EQ(c.expected, ToWide(FormatUsageHours(c.hours)));
        // The number brings its own blank on either side and the line has one there too, so two
        // blanks stand before and after it: "time:  1500  hour(s)".
        EXPECT_EQ(std::wstring(L"Estimated fan filter usage time: ") + c.expected + L" hour(s)",
                  ToWide(LoadUsageHoursText(c.hours)));
    }
}

// The title names the running manager's dialog for a second start: an empty
// or blank one in the file falls back to the default, other texts stay as
// the file has them.
TEST_F(TextsTest, AnEmptyProductTitleFallsBackToTheDefault)
{
    const struct {
        const char* description;
        const char* line;
        const wchar_t* title;
    } cases[] = {
        {"empty", "IDS_NAME_VENTALOMGR=\r\n", L"Norvik Ventalo"},
        {"blanks only", "IDS_NAME_VENTALOMGR=   \r\n", L"Norvik Ventalo"},
        {"translated", "IDS_NAME_VENTALOMGR=Ventalo Pro\r\n", L"Ventalo Pro"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.description);
        // Each case overwrites the same file, so InitTexts has to run again to take up the new
        // title. The empty IDS_CANCEL is in all of them, to show that only the title falls back to
        // its default.
        ASSERT_TRUE(WriteIni(std::string("[Language]\r\n0x0409=TEST\r\n[TEST]\r\nIDS_CANCEL=\r\n") + c.line));
        InitTexts(dir.Path().c_str());
        EXPECT_EQ(c.title, ToWide(g_strProductTitle));
        // The file has no such text, so the default "### status" is used with the title of this
        // case.
        EXPECT_EQ(std::wstring(c.title) + L" status", ToWide(LoadTitledText(IDS_SETTINGPAGE_MESSAGE2)));
        EXPECT_EQ(L"", ToWide(LoadText(IDS_CANCEL))) << "other empty texts are the file's";
    }
}

TEST_F(TextsTest, TranslatedTitleHoldingThePlaceholderIsInsertedAsItIs)
{
    // The title holds the placeholder itself and the message has it twice. Each of the message's
    // two is replaced once and the "###" inside the inserted title is left alone; a second pass
    // over the result would go on replacing it.
    ASSERT_TRUE(WriteIni("[Language]\r\n0x0409=TEST\r\n"
                         "[TEST]\r\nIDS_NAME_VENTALOMGR=Ven###talo\r\nIDS_SETTINGPAGE_MESSAGE2=### / ###\r\n"));
    InitTexts(dir.Path().c_str());
    EXPECT_EQ(L"Ven###talo", ToWide(g_strProductTitle));
    EXPECT_EQ(L"Ven###talo / Ven###talo", ToWide(LoadTitledText(IDS_SETTINGPAGE_MESSAGE2)));
    // This message is not in the file: a default text takes the file's title in the same way.
    EXPECT_EQ(L"Use Ven###talo  to enable or disable automatic fan filter cleaning reminders.",
              ToWide(LoadTitledText(IDS_REMINDRESULT_MESSAGE1)));
}

TEST(TextsCString, FindReplaceFormatCompare)
{
    // Matches are taken from the left and do not overlap: "aaa" with "aa" for "b" gives "ba", one
    // replacement. An empty or null old string matches nothing, so the text stays and the count is
    // 0.
    const struct {
        const char* description;
        const wchar_t* text;
        const wchar_t* oldText;
        const wchar_t* newText;
        const wchar_t* expected;
        int expectedCount;
    } replaceCases[] = {
        {"empty old string replaces nothing", L"abc", L"", L"x", L"abc", 0},
        {"null old string replaces nothing", L"abc", nullptr, L"x", L"abc", 0},
        {"non-overlapping from the left", L"aaaa", L"aa", L"b", L"bb", 2},
        {"odd rest stays", L"aaa", L"aa", L"b", L"ba", 1},
        {"longer replacement", L"a-b-c", L"-", L"--", L"a--b--c", 2},
        {"removal", L"-remind -page=2", L"-remind", L"", L" -page=2", 1},
        {"case-sensitive", L"ABC abc", L"abc", L"x", L"ABC x", 1},
        {"whole string", L"abc", L"abc", L"", L"", 1},
        {"absent", L"abc", L"d", L"x", L"abc", 0},
    };
    for (const auto& c : replaceCases) {
        SCOPED_TRACE(c.description);
        CString text(c.text);
        EXPECT_EQ(c.expectedCount, text.Replace(c.oldText, c.newText));
        EXPECT_EQ(c.expected, ToWide(text));
    }

    // The result counts from the beginning of the text, not from the start position: searching
    // "abcabc" for "c" from 3 gives 5. A start past the end or below zero and a null search text
    // give -1.
    const struct {
        const wchar_t* text;
        const wchar_t* sub;
        int start;
        int expected;
    } findCases[] = {
        {L"abcabc", L"c", 0, 2}, {L"abcabc", L"c", 3, 5}, {L"abcabc", L"x", 0, -1}, {L"abc", L"C", 0, -1},
        {L"abc", L"c", 4, -1},   {L"abc", L"a", -1, -1},  {L"abc", nullptr, 0, -1},
    };
    for (const auto& c : findCases) {
        // The same text is searched from several positions, so the trace names the position as
        // well.
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.text)) + " " + std::to_string(c.start));
        EXPECT_EQ(c.expected, CString(c.text).Find(c.sub, c.start));
    }

    // One string is used for all three formats, which also shows that Format replaces the old
    // content and does not append to it.
    CString formatted;
    formatted.Format(L"0x%04x", 0x0C04);
    EXPECT_EQ(L"0x0c04", ToWide(formatted));
    formatted.Format(L" %d ", -7);
    EXPECT_EQ(L" -7 ", ToWide(formatted));
    // %ls asks for a wide string whatever the function's own character type is.
    formatted.Format(L"%ls|%d", L"long text", 0);
    EXPECT_EQ(L"long text|0", ToWide(formatted));

    EXPECT_EQ(0, CString(L"JAPANESE").Compare(L"JAPANESE"));
    EXPECT_NE(0, CString(L"JAPANESE").Compare(L"Japanese"));
    EXPECT_NE(0, CString(L"JAPANESE").Compare(L"JAPANESE "));
    // Only the sign of the result means something, so the test does not ask for a certain number.
    EXPECT_LT(CString(L"A").Compare(L"B"), 0);
    // A null pointer compares like an empty text: equal to an empty string, unequal to "x".
    EXPECT_EQ(0, CString().Compare(nullptr));
    EXPECT_NE(0, CString(L"x").Compare(nullptr));
}
