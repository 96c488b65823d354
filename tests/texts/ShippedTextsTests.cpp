// The universe.ini that ships beside the programs, read through the system's
// profile reader as the manager reads it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "EveryTextKey.h"
#include "LangClass.h"
#include "Texts.h"
#include "ProfileSection.h"
#include "AccessKeyMarks.h"
#include "TestStrings.h"
#include "TextsTestSupport.h"

namespace {

const wchar_t kMissing[] = L"<missing>";

int CountPlaceholders(const std::wstring& text)
{
    int count = 0;
    for (size_t at = text.find(L"###"); at != std::wstring::npos; at = text.find(L"###", at + 3))
        ++count;
    return count;
}

bool CarriesAccessKey(const TextKey& key)
{
    for (const AccessKeyPage& page : kAccessKeyPages) {
        for (int i = 0; i < page.nKeyed; ++i) {
            if (std::wstring(page.keyed[i].key.pszKey) == key.pszKey)
                return true;
        }
    }
    return false;
}

// Chinese, Japanese and Korean give the key as a Latin letter in
// parentheses after the text, "(&R)", as their system dialogs do.
bool IsCjkSection(const std::wstring& section)
{
    return section == L"JAPANESE" || section == L"KOREAN" || section == L"CHINESE_SIMPLIFIED"
           || section == L"CHINESE_TRADITIONAL";
}

wchar_t UpperCase(wchar_t ch)
{
    return static_cast<wchar_t>(reinterpret_cast<ULONG_PTR>(CharUpperW(reinterpret_cast<LPWSTR>(
        static_cast<ULONG_PTR>(ch)))));
}

class ShippedTextsTest : public TextsTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(CopyFileW(WinePathFromUnix(SHIPPED_UNIVERSE_INI).c_str(), IniPath().c_str(), FALSE));
    }

    std::wstring Read(LPCWSTR pszSection, const TextKey& key) const
    {
        return ToWide(ReadIniString(pszSection, key.pszKey, IniPath().c_str(), kMissing));
    }
};

}  // namespace

TEST_F(ShippedTextsTest, StoredAsUtf16WithByteOrderMark)
{
    const std::string bytes = ReadFileBytes(IniPath());
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ('\xff', bytes[0]);
    EXPECT_EQ('\xfe', bytes[1]);
}

// The languages shipped, spelt out here apart from the file.
const wchar_t* const kShippedSections[] = {
    L"ENGLISH", L"GERMAN",  L"FRENCH",  L"SPANISH", L"ITALIAN",  L"DUTCH",  L"PORTUGUESE",         L"PORTUGUESE_PORTUGAL",
    L"POLISH",  L"RUSSIAN", L"TURKISH", L"JAPANESE", L"KOREAN", L"CHINESE_SIMPLIFIED", L"CHINESE_TRADITIONAL",
};

TEST_F(ShippedTextsTest, UserLanguagesChooseTheirSectionAndClass)
{
    struct Case {
        LANGID language;
        const wchar_t* section;
        int langClass;
    } const cases[] = {
        {0x0409, L"ENGLISH", LangClassDefault},   {0x0809, L"ENGLISH", LangClassDefault},
        {0x1009, L"ENGLISH", LangClassDefault},   {0x4009, L"ENGLISH", LangClassDefault},
        {0x0407, L"GERMAN", LangClassDefault},    {0x0807, L"GERMAN", LangClassDefault},
        {0x0c07, L"GERMAN", LangClassDefault},    {0x040c, L"FRENCH", LangClassDefault},
        {0x080c, L"FRENCH", LangClassDefault},    {0x0c0c, L"FRENCH", LangClassDefault},
        {0x100c, L"FRENCH", LangClassDefault},    {0x0c0a, L"SPANISH", LangClassDefault},
        {0x040a, L"SPANISH", LangClassDefault},   {0x080a, L"SPANISH", LangClassDefault},
        {0x2c0a, L"SPANISH", LangClassDefault},   {0x540a, L"SPANISH", LangClassDefault},
        {0x580a, L"SPANISH", LangClassDefault},   {0x0410, L"ITALIAN", LangClassDefault},
        {0x0810, L"ITALIAN", LangClassDefault},   {0x0413, L"DUTCH", LangClassDefault},
        {0x0813, L"DUTCH", LangClassDefault},     {0x0416, L"PORTUGUESE", LangClassDefault},
        {0x0816, L"PORTUGUESE_PORTUGAL", LangClassDefault}, {0x0415, L"POLISH", LangClassDefault},
        {0x0419, L"RUSSIAN", LangClassDefault},   {0x041f, L"TURKISH", LangClassDefault},
        {0x0411, L"JAPANESE", LangClassJapanese}, {0x0412, L"KOREAN", LangClassKoreanOrChineseSimplified},
        {0x0804, L"CHINESE_SIMPLIFIED", LangClassKoreanOrChineseSimplified},
        {0x1004, L"CHINESE_SIMPLIFIED", LangClassKoreanOrChineseSimplified},
        {0x0404, L"CHINESE_TRADITIONAL", LangClassChineseTraditional},
        {0x0c04, L"CHINESE_TRADITIONAL", LangClassChineseTraditional},
        {0x1404, L"CHINESE_TRADITIONAL", LangClassChineseTraditional},
        // Catalan, Valencian, Basque and Galician: the system's language packs
        // for them fall back to Spanish, and so do their texts here.
        {0x0403, L"SPANISH", LangClassDefault},   {0x0803, L"SPANISH", LangClassDefault},
        {0x042d, L"SPANISH", LangClassDefault},   {0x0456, L"SPANISH", LangClassDefault},
        // No section of their own: the 0x0400 entry.
        {0x0406, L"ENGLISH", LangClassDefault},   {0x040b, L"ENGLISH", LangClassDefault},
        {0x041e, L"ENGLISH", LangClassDefault},
    };
    for (const Case& c : cases) {
        SetUserLanguage(c.language);
        const CString strSection = ResolveLanguageSection(IniPath().c_str());
        EXPECT_EQ(std::wstring(c.section), ToWide(strSection)) << std::hex << c.language;
        EXPECT_EQ(c.langClass, LangClassFromSection(strSection)) << std::hex << c.language;
    }
}

TEST_F(ShippedTextsTest, EveryLanguageIdNamesAShippedSection)
{
    std::vector<ProfileEntry> entries;
    ASSERT_TRUE(ReadProfileSection(IniPath(), L"Language", &entries));
    std::vector<std::wstring> named;
    for (const ProfileEntry& entry : entries) {
        ASSERT_TRUE(entry.bHasEquals) << Narrow(entry.key);
        // The form the manager looks up: "0x" and four lower-case hex digits.
        wchar_t* pEnd = nullptr;
        const unsigned long id = wcstoul(entry.key.c_str(), &pEnd, 16);
        EXPECT_EQ(ToWide(FormatLanguageKey(static_cast<LANGID>(id))), entry.key);
        EXPECT_NE(std::end(kShippedSections),
                  std::find_if(std::begin(kShippedSections), std::end(kShippedSections),
                               [&](const wchar_t* s) { return entry.value == s; }))
            << Narrow(entry.key) << "=" << Narrow(entry.value);
        named.push_back(entry.value);
    }
    for (const wchar_t* section : kShippedSections) {
        EXPECT_NE(named.end(), std::find(named.begin(), named.end(), section)) << Narrow(section) << " has no id";
    }
}

TEST_F(ShippedTextsTest, EveryLanguageHasEveryTextWithItsPlaceholders)
{
    for (LPCWSTR pszSection : kShippedSections) {
        for (const TextKey& key : kEveryTextKey) {
            const std::wstring text = Read(pszSection, key);
            EXPECT_NE(kMissing, text) << pszSection << " " << key.pszKey;
            EXPECT_FALSE(text.empty()) << pszSection << " " << key.pszKey;
            // A translation that lost "###" would drop the title or the hours.
            EXPECT_EQ(CountPlaceholders(key.pszDefault), CountPlaceholders(text)) << pszSection << " " << key.pszKey;
            // The reader returns at most 511 characters: a longer text would be cut.
            EXPECT_LT(text.size(), 511u) << pszSection << " " << key.pszKey;
        }
        // The dialogs are found by their title: it is the same in every language.
        EXPECT_EQ(L"Norvik Ventalo", Read(pszSection, IDS_NAME_VENTALOMGR)) << pszSection;
    }
}

TEST_F(ShippedTextsTest, EnglishIsTheDefaultsWithTheDoubleBlankMended)
{
    for (const TextKey& key : kEveryTextKey) {
        std::wstring expected = key.pszDefault;
        if (std::wstring(key.pszKey) == IDS_REMINDRESULT_MESSAGE1.pszKey)
            expected = L"Use ### to enable or disable automatic fan filter cleaning reminders.";
        // The access key's mark is all that a caption adds to its default.
        const std::wstring read = Read(L"ENGLISH", key);
        EXPECT_EQ(expected, CarriesAccessKey(key) ? WithoutAccessKeyMarks(read) : read) << key.pszKey;
    }
}

TEST_F(ShippedTextsTest, EveryCaptionOnAPageHasItsOwnAccessKeyInEveryLanguage)
{
    for (LPCWSTR pszSection : kShippedSections) {
        for (const AccessKeyPage& page : kAccessKeyPages) {
            std::vector<wchar_t> pageKeys;
            for (int i = 0; i < page.nKeyed; ++i) {
                const TextKey& key = page.keyed[i].key;
                const std::wstring text = Read(pszSection, key);
                SCOPED_TRACE(Narrow(pszSection) + " " + page.pszName + " " + Narrow(key.pszKey));
                const std::vector<wchar_t> marks = AccessKeyMarks(text);
                ASSERT_EQ(1u, marks.size()) << "exactly one access key";
                const wchar_t chKey = marks[0];
                EXPECT_TRUE(IsCharAlphaNumericW(chKey)) << "a letter or digit is the key";
                if (IsCjkSection(pszSection)) {
                    const std::wstring suffix = std::wstring(L"(&") + chKey + L")";
                    ASSERT_GT(text.size(), suffix.size());
                    EXPECT_EQ(suffix, text.substr(text.size() - suffix.size())) << "the key follows the text";
                    EXPECT_TRUE((chKey >= L'A' && chKey <= L'Z') || (chKey >= L'a' && chKey <= L'z'))
                        << "a Latin letter";
                }
                EXPECT_EQ(pageKeys.end(), std::find(pageKeys.begin(), pageKeys.end(), UpperCase(chKey)))
                    << "no other caption of the page has the key";
                pageKeys.push_back(UpperCase(chKey));
            }
        }
        // Enter and Esc serve OK and Cancel.
        for (const TextKey& key : kCaptionsWithoutAccessKey)
            EXPECT_TRUE(AccessKeyMarks(Read(pszSection, key)).empty()) << Narrow(pszSection) << " " << Narrow(key.pszKey);
    }
}

TEST_F(ShippedTextsTest, TranslationsAreReadAsWrittenNotAsAnsi)
{
    EXPECT_EQ(L"&Später erinnern", Read(L"GERMAN", IDS_REMINDLATER));
    EXPECT_EQ(L"後で通知する(&L)", Read(L"JAPANESE", IDS_REMINDLATER));
    EXPECT_EQ(L"&Напомнить позже", Read(L"RUSSIAN", IDS_REMINDLATER));
    EXPECT_EQ(L"İptal", Read(L"TURKISH", IDS_CANCEL));
    EXPECT_EQ(L"나중에 알림(&L)", Read(L"KOREAN", IDS_REMINDLATER));
    EXPECT_EQ(L"稍后提醒(&L)", Read(L"CHINESE_SIMPLIFIED", IDS_REMINDLATER));
    EXPECT_EQ(L"稍後提醒我(&L)", Read(L"CHINESE_TRADITIONAL", IDS_REMINDLATER));
}

// The usage hours go in as " %d ": a translation writes "###" without blanks
// of its own, so that no line shows two blanks in a row (the English text
// keeps the blanks of its default).
TEST_F(ShippedTextsTest, TheHoursLineOfEveryTranslationShowsNoDoubleBlank)
{
    for (LPCWSTR pszSection : kShippedSections) {
        if (std::wstring(pszSection) == L"ENGLISH")
            continue;
        for (DWORD dwHours : {0ul, 1ul, 1500ul, 4294967295ul}) {
            CString text(Read(pszSection, IDS_SETTINGPAGE_MESSAGE3).c_str());
            ReplacePlaceholder(text, FormatUsageHours(dwHours));
            EXPECT_EQ(std::wstring::npos, ToWide(text).find(L"  ")) << pszSection << " " << dwHours << ": \""
                                                                     << Narrow(ToWide(text)) << "\"";
        }
    }
}

// French sets a no-break space before ":", ";", "?" and "!", so that the
// mark never starts a line of its own.
TEST_F(ShippedTextsTest, FrenchDoublePunctuationFollowsANoBreakSpace)
{
    for (const TextKey& key : kEveryTextKey) {
        const std::wstring text = Read(L"FRENCH", key);
        for (size_t at = text.find_first_of(L":;?!"); at != std::wstring::npos;
             at = text.find_first_of(L":;?!", at + 1)) {
            EXPECT_TRUE(at > 0 && (text[at - 1] == L'\u00a0' || text[at - 1] == L'\u202f'))
                << key.pszKey << " at " << at << ": \"" << Narrow(text) << "\"";
        }
    }
}

// Wording a reader of each language asked for, as the pages show it (a
// case with hours shows the hours line with that many).
TEST_F(ShippedTextsTest, TranslationsSayWhatTheirReadersExpect)
{
    const DWORD kAsStored = 0xFFFFFFFF;
    const struct Case {
        const wchar_t* section;
        const TextKey& key;
        DWORD dwHours;
        const wchar_t* equals;    // null: not compared whole
        const wchar_t* contains;  // null: nothing required
        const wchar_t* lacks;     // null: nothing ruled out
    } cases[] = {
        // "ore" is plural only: one hour must not read "1 ore".
        {L"ITALIAN", IDS_SETTINGPAGE_MESSAGE3, 1, nullptr, L": 1 ", L" ore"},
        {L"ITALIAN", IDS_SETTINGPAGE_MESSAGE3, 1500, nullptr, L": 1500 ", nullptr},
        // The choice list names a state, not an action.
        {L"GERMAN", IDS_ENABLE, kAsStored, L"Aktiviert", nullptr, nullptr},
        {L"GERMAN", IDS_DISABLE, kAsStored, L"Deaktiviert", nullptr, nullptr},
        // The manual tells how to handle the filters, as the English says.
        {L"GERMAN", IDS_REMINDPAGE_MESSAGE2, kAsStored, nullptr, L"Handhabung der Lüfterfilter", L"herausnehmen"},
        {L"DUTCH", IDS_REMINDPAGE_MESSAGE2, kAsStored, nullptr, L"hanteren van de ventilatorfilters",
         L"verwijder"},
        // Switched on (enabled) and switched off (disabled): "set to use" and
        // "set to not use".
        {L"KOREAN", IDS_SETTINGRESULT_MESSAGE3, kAsStored, L"###이(가) 사용으로 설정되었습니다.", nullptr, nullptr},
        {L"KOREAN", IDS_SETTINGRESULT_MESSAGE1, kAsStored, L"###이(가) 사용 안 함으로 설정되었습니다.", nullptr,
         nullptr},
        // A check box label is no sentence.
        {L"CHINESE_SIMPLIFIED", IDS_REMINDPAGE_DONT, kAsStored, nullptr, nullptr, L"。"},
        {L"CHINESE_SIMPLIFIED", IDS_SETTINGPAGE_RESET, kAsStored, nullptr, nullptr, L"。"},
        {L"CHINESE_TRADITIONAL", IDS_REMINDPAGE_DONT, kAsStored, nullptr, nullptr, L"。"},
        {L"CHINESE_TRADITIONAL", IDS_SETTINGPAGE_RESET, kAsStored, nullptr, nullptr, L"。"},
        // Portugal's own words, not Brazil's; Brazil keeps its own.
        {L"PORTUGUESE_PORTUGAL", IDS_REMINDPAGE_MESSAGE1, kAsStored, nullptr, L"portátil", L"notebook"},
        {L"PORTUGUESE_PORTUGAL", IDS_REMINDPAGE_MESSAGE2, kAsStored, nullptr, L"utilizador", L"usuário"},
        {L"PORTUGUESE_PORTUGAL", IDS_REMINDPAGE_MESSAGE1, kAsStored, nullptr, L"arrefecimento", L"resfriamento"},
        {L"PORTUGUESE_PORTUGAL", IDS_SETTINGPAGE_MESSAGE2, kAsStored, L"Estado do ###", nullptr, nullptr},
        {L"PORTUGUESE_PORTUGAL", IDS_SETTINGPAGE_RESET, kAsStored, nullptr, L"Repor", nullptr},
        {L"PORTUGUESE_PORTUGAL", IDS_SETTINGRESULT_MESSAGE2, kAsStored, nullptr, L"aplicação", L"aplicativo"},
        {L"PORTUGUESE", IDS_REMINDPAGE_MESSAGE2, kAsStored, nullptr, L"usuário", nullptr},
    };
    for (const Case& c : cases) {
        CString shown(Read(c.section, c.key).c_str());
        if (c.dwHours != kAsStored)
            ReplacePlaceholder(shown, FormatUsageHours(c.dwHours));
        const std::wstring text = ToWide(shown);
        const std::string where = Narrow(c.section) + " " + Narrow(c.key.pszKey) + ": \"" + Narrow(text) + "\"";
        if (c.equals) {
            EXPECT_EQ(std::wstring(c.equals), text) << where;
        }
        if (c.contains) {
            EXPECT_NE(std::wstring::npos, text.find(c.contains)) << where << " lacks \"" << Narrow(c.contains) << "\"";
        }
        if (c.lacks) {
            EXPECT_EQ(std::wstring::npos, text.find(c.lacks)) << where << " has \"" << Narrow(c.lacks) << "\"";
        }
    }
}
