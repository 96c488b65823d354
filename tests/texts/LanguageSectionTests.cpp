/*
 * Runs InitTexts over small universe.ini files and checks which text section becomes current,
 * which language class follows from its name and which text IDS_OK then gives. The table shows the
 * order of choice: the preferred language, the user's language, the 0x0400 entry and at last no
 * section, where a missing or empty entry passes on to the next step. Two smaller tables check the
 * language key's format and the class names without a file.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LangClass.h"
#include "Texts.h"
#include "TextsTestSupport.h"

namespace {

// Text sections that name themselves in IDS_OK, so that a lookup shows which one is current.
const char kTextSections[] =
    "[JAPANESE]\r\nIDS_OK=ok of JAPANESE\r\n"
    "[ENGLISH]\r\nIDS_OK=ok of ENGLISH\r\n"
    "[MAIN]\r\nIDS_OK=ok of MAIN\r\n"
    "[CHINESE_TRADITIONAL]\r\nIDS_OK=ok of CHINESE_TRADITIONAL\r\n"
    "[CHINESE_SIMPLIFIED]\r\nIDS_OK=ok of CHINESE_SIMPLIFIED\r\n"
    "[KOREAN]\r\nIDS_OK=ok of KOREAN\r\n";

// One file and user language with the outcome. The ini text holds only the part that chooses the
// language; the text sections are added when the file is written.
struct DecisionCase {
    const char* description;
    std::string ini;
    LANGID userLanguage;
    std::wstring expectedSection;
    int expectedClass;
    std::wstring expectedOk;  // the text of IDS_OK afterwards
};

}  // namespace

TEST_F(TextsTest, LanguageSectionDecisionTable)
{
    // Has no entry for 0x0407 or 0x0419, which the fallback cases need to get past a step. Adding
    // one of them would change what those cases test.
    const std::string everyLanguage =
        "[Language]\r\n0x0411=JAPANESE\r\n0x0409=ENGLISH\r\n0x0404=CHINESE_TRADITIONAL\r\n"
        "0x0c04=CHINESE_TRADITIONAL\r\n0x0804=CHINESE_SIMPLIFIED\r\n0x0412=KOREAN\r\n0x0400=MAIN\r\n";
    // The preference holds a key of the Language section, not a section name: LangId=0x0411 leads
    // to the entry 0x0411=JAPANESE and so to [JAPANESE], though the user's language is 0x0409.
    const std::vector<DecisionCase> cases = {
        {"preferred language wins over the user's", "[Prefer]\r\nLangId=0x0411\r\n" + everyLanguage, 0x0409,
         L"JAPANESE", LangClassJapanese, L"ok of JAPANESE"},
        {"user language without a preference", everyLanguage, 0x0409, L"ENGLISH", LangClassDefault,
         L"ok of ENGLISH"},
        // 3076 is 0x0C04 in decimal: a decimal key would pick MAIN.
        {"user language 0x0C04 is looked up as 0x0c04",
         "[Language]\r\n0x0c04=CHINESE_TRADITIONAL\r\n0x3076=MAIN\r\n", 0x0C04, L"CHINESE_TRADITIONAL",
         LangClassChineseTraditional, L"ok of CHINESE_TRADITIONAL"},
        {"Korean", everyLanguage, 0x0412, L"KOREAN", LangClassKoreanOrChineseSimplified, L"ok of KOREAN"},
        {"simplified Chinese", everyLanguage, 0x0804, L"CHINESE_SIMPLIFIED", LangClassKoreanOrChineseSimplified,
         L"ok of CHINESE_SIMPLIFIED"},
        {"no key for the user language falls back to 0x0400", everyLanguage, 0x0407, L"MAIN", LangClassDefault,
         L"ok of MAIN"},
        {"preference naming a missing key falls through to the user language",
         "[Prefer]\r\nLangId=0x0419\r\n" + everyLanguage, 0x0412, L"KOREAN", LangClassKoreanOrChineseSimplified,
         L"ok of KOREAN"},
        {"preference and user language both missing fall back to 0x0400",
         "[Prefer]\r\nLangId=0x0419\r\n" + everyLanguage, 0x0407, L"MAIN", LangClassDefault, L"ok of MAIN"},
        {"empty preference falls through to the user language", "[Prefer]\r\nLangId=\r\n" + everyLanguage, 0x0411,
         L"JAPANESE", LangClassJapanese, L"ok of JAPANESE"},
        {"preference naming an empty entry falls through",
         "[Prefer]\r\nLangId=0x0419\r\n[Language]\r\n0x0419=\r\n0x0409=ENGLISH\r\n", 0x0409, L"ENGLISH",
         LangClassDefault, L"ok of ENGLISH"},
        {"preference without a Language section", "[Prefer]\r\nLangId=0x0411\r\n", 0x0411, L"", LangClassDefault,
         L"OK"},
        {"no entry matches and no 0x0400", "[Language]\r\n0x0411=JAPANESE\r\n", 0x0409, L"", LangClassDefault,
         L"OK"},
        // The class compares exactly; the profile reader matches section names regardless of case.
        {"section names are case-sensitive for the class", "[Language]\r\n0x0411=Japanese\r\n", 0x0411,
         L"Japanese", LangClassDefault, L"ok of JAPANESE"},
        {"empty file", "", 0x0409, L"", LangClassDefault, L"OK"},
    };
    for (const DecisionCase& c : cases) {
        SCOPED_TRACE(c.description);
        ScopedTempDirectory caseDir;
        // The added text begins with a section header, so a case's own text must be empty or end
        // with a line end.
        ASSERT_TRUE(WriteBytes(caseDir.Path() + L"universe.ini", c.ini + kTextSections));
        // Must come before InitTexts, which chooses the section by the user's language.
        SetUserLanguage(c.userLanguage);

        InitTexts(caseDir.Path().c_str());
        EXPECT_EQ(c.expectedSection, ToWide(g_strLangSection));
        // Working the section out again from the stored path has to give the same name that
        // InitTexts kept.
        EXPECT_EQ(c.expectedSection, ToWide(ResolveLanguageSection(g_strIniPath)));
        EXPECT_EQ(c.expectedClass, LangClassFromSection(g_strLangSection));
        // Shows that the chosen section is really used. Where no section was chosen the default
        // "OK" is expected, although the file has texts in every section.
        EXPECT_EQ(c.expectedOk, ToWide(LoadText(IDS_OK)));
    }
}

TEST(TextsLanguageKey, ZeroPaddedLowerCaseHex)
{
    // The key has to be spelled as in the file: without the leading zero 0x0C04 would become
    // "0xc04" and miss the entry "0x0c04". Zero and 0xFFFF are the ends of the range.
    const struct {
        LANGID id;
        const wchar_t* expected;
    } cases[] = {
        {0x0C04, L"0x0c04"}, {0x0409, L"0x0409"}, {0x0400, L"0x0400"},
        {0xABCD, L"0xabcd"}, {0x0000, L"0x0000"}, {0xFFFF, L"0xffff"},
    };
    for (const auto& c : cases) {
        // A LANGID prints as a decimal number, so a failure for 0x0C04 is traced as 3076.
        SCOPED_TRACE(c.id);
        EXPECT_EQ(c.expected, ToWide(FormatLanguageKey(c.id)));
    }
}

TEST(TextsLangClass, ExactCaseSensitiveNames)
{
    // Another case, a trailing blank or a mere beginning of a name gives the default class, as do
    // an empty and a null name. Korean and simplified Chinese share one class.
    const struct {
        const wchar_t* section;
        int expected;
    } cases[] = {
        {L"CHINESE_TRADITIONAL", LangClassChineseTraditional},
        {L"KOREAN", LangClassKoreanOrChineseSimplified},
        {L"CHINESE_SIMPLIFIED", LangClassKoreanOrChineseSimplified},
        {L"JAPANESE", LangClassJapanese},
        {L"Japanese", LangClassDefault},
        {L"japanese", LangClassDefault},
        {L"Korean", LangClassDefault},
        {L"JAPANESE ", LangClassDefault},
        {L"CHINESE", LangClassDefault},
        {L"MAIN", LangClassDefault},
        {L"", LangClassDefault},
        {nullptr, LangClassDefault},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.section ? c.section : L"(null)"));
        EXPECT_EQ(c.expected, LangClassFromSection(c.section));
    }
}
