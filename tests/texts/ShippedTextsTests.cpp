// The universe.ini that ships beside the programs, read through the system's
// profile reader as the manager reads it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LangClass.h"
#include "Texts.h"
#include "TextsTestSupport.h"

namespace {

const TextKey kEveryKey[] = {
    IDS_NAME_VENTALOMGR,       IDS_REMINDPAGE_MESSAGE1,    IDS_REMINDPAGE_MESSAGE2,    IDS_REMINDPAGE_DONT,
    IDS_SETTINGPAGE_MESSAGE1,  IDS_SETTINGPAGE_MESSAGE2,   IDS_SETTINGPAGE_MESSAGE3,   IDS_SETTINGPAGE_RESET,
    IDS_ENABLE,                IDS_DISABLE,                IDS_OK,                     IDS_REMINDLATER,
    IDS_CANCEL,                IDS_MINIMIZE,               IDS_CLOSE,
    IDS_REMINDRESULT_MESSAGE1,  IDS_SETTINGRESULT_MESSAGE1, IDS_SETTINGRESULT_MESSAGE2,
    IDS_SETTINGRESULT_MESSAGE3, IDS_SETTINGRESULT_MESSAGE4, IDS_SETTINGRESULT_RESET,
};

const wchar_t kMissing[] = L"<missing>";

int CountPlaceholders(const std::wstring& text)
{
    int count = 0;
    for (size_t at = text.find(L"###"); at != std::wstring::npos; at = text.find(L"###", at + 3))
        ++count;
    return count;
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

TEST_F(ShippedTextsTest, UserLanguagesChooseTheirSectionAndClass)
{
    struct Case {
        LANGID language;
        const wchar_t* section;
        int langClass;
    } const cases[] = {
        {0x0409, L"ENGLISH", LangClassDefault},  {0x0809, L"ENGLISH", LangClassDefault},
        {0x0407, L"GERMAN", LangClassDefault},   {0x0c07, L"GERMAN", LangClassDefault},
        {0x0411, L"JAPANESE", LangClassJapanese},
        // No key of their own: the 0x0400 entry.
        {0x040c, L"ENGLISH", LangClassDefault},  {0x0c04, L"ENGLISH", LangClassDefault},
    };
    for (const Case& c : cases) {
        SetUserLanguage(c.language);
        const CString strSection = ResolveLanguageSection(IniPath().c_str());
        EXPECT_EQ(std::wstring(c.section), ToWide(strSection)) << std::hex << c.language;
        EXPECT_EQ(c.langClass, LangClassFromSection(strSection)) << std::hex << c.language;
    }
}

TEST_F(ShippedTextsTest, EveryLanguageHasEveryTextWithItsPlaceholders)
{
    for (LPCWSTR pszSection : {L"ENGLISH", L"GERMAN", L"JAPANESE"}) {
        for (const TextKey& key : kEveryKey) {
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
    for (const TextKey& key : kEveryKey) {
        std::wstring expected = key.pszDefault;
        if (std::wstring(key.pszKey) == IDS_REMINDRESULT_MESSAGE1.pszKey)
            expected = L"Use ### to enable or disable automatic fan filter cleaning reminders.";
        EXPECT_EQ(expected, Read(L"ENGLISH", key)) << key.pszKey;
    }
}

TEST_F(ShippedTextsTest, TranslationsAreReadAsWrittenNotAsAnsi)
{
    EXPECT_EQ(L"Später erinnern", Read(L"GERMAN", IDS_REMINDLATER));
    EXPECT_EQ(L"後で通知する", Read(L"JAPANESE", IDS_REMINDLATER));
}
