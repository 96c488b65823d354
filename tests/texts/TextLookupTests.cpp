#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LangClass.h"
#include "Texts.h"
#include "TestStrings.h"
#include "TextsTestSupport.h"

namespace {

struct KeyRow {
    const TextKey& key;
    const wchar_t* name;
    const wchar_t* englishDefault;
};

// The keys as they are written in universe.ini and their English defaults,
// spelt out here independently of the product's table.
const std::vector<KeyRow>& KeyTable()
{
    static const std::vector<KeyRow> rows = {
        {IDS_NAME_VENTALOMGR, L"IDS_NAME_VENTALOMGR", L"Norvik Ventalo"},
        {IDS_REMINDPAGE_MESSAGE1, L"IDS_REMINDPAGE_MESSAGE1",
         L"Your notebook has been working great for a while now. It's time to check and clean the fan filters to "
         L"ensure your notebook's optimized cooling and system performance."},
        {IDS_REMINDPAGE_MESSAGE2, L"IDS_REMINDPAGE_MESSAGE2",
         L"Check your notebook's user manual for the fan filter handling instructions."},
        {IDS_REMINDPAGE_DONT, L"IDS_REMINDPAGE_DONT", L"Do not show this message again."},
        {IDS_SETTINGPAGE_MESSAGE1, L"IDS_SETTINGPAGE_MESSAGE1",
         L"### is a program that gives you regular reminders to check and clean fan filters to help ensure "
         L"optimized cooling and system performance."},
        {IDS_SETTINGPAGE_MESSAGE2, L"IDS_SETTINGPAGE_MESSAGE2", L"### status"},
        {IDS_SETTINGPAGE_MESSAGE3, L"IDS_SETTINGPAGE_MESSAGE3", L"Estimated fan filter usage time: ### hour(s)"},
        {IDS_SETTINGPAGE_RESET, L"IDS_SETTINGPAGE_RESET", L"Reset the usage time."},
        {IDS_ENABLE, L"IDS_ENABLE", L"enable"},
        {IDS_DISABLE, L"IDS_DISABLE", L"disable"},
        {IDS_OK, L"IDS_OK", L"OK"},
        {IDS_REMINDLATER, L"IDS_REMINDLATER", L"Remind me later"},
        {IDS_CANCEL, L"IDS_CANCEL", L"Cancel"},
        {IDS_REMINDRESULT_MESSAGE1, L"IDS_REMINDRESULT_MESSAGE1",
         L"Use ###  to enable or disable automatic fan filter cleaning reminders."},
        {IDS_SETTINGRESULT_MESSAGE1, L"IDS_SETTINGRESULT_MESSAGE1", L"### is disabled."},
        {IDS_SETTINGRESULT_MESSAGE2, L"IDS_SETTINGRESULT_MESSAGE2",
         L"Fan filter cleaning reminders will no longer appear. Remember to check and clean the fan filters "
         L"regularly to ensure optimized cooling and system performance. You may use the ### application to "
         L"enable the automatic cleaning reminders again."},
        {IDS_SETTINGRESULT_MESSAGE3, L"IDS_SETTINGRESULT_MESSAGE3", L"### is enabled."},
        {IDS_SETTINGRESULT_MESSAGE4, L"IDS_SETTINGRESULT_MESSAGE4",
         L"Fan filter cleaning reminders will appear regularly after continued use of your notebook, advising you "
         L"to check and clean fan filters to ensure optimized cooling and system performance. You may use the ### "
         L"application to enable or disable the automatic cleaning reminders."},
        {IDS_SETTINGRESULT_RESET, L"IDS_SETTINGRESULT_RESET", L"Reset"},
    };
    return rows;
}

}  // namespace

TEST_F(TextsTest, WithoutTheFileEveryTextIsItsEnglishDefault)
{
    InitTexts(dir.Path().c_str());
    EXPECT_EQ(dir.Path() + L"universe.ini", ToWide(g_strIniPath));
    EXPECT_EQ(L"", ToWide(g_strLangSection));
    EXPECT_EQ(LangClassDefault, LangClassFromSection(g_strLangSection));
    EXPECT_EQ(L"Norvik Ventalo", ToWide(g_strProductTitle));
    ASSERT_EQ(19u, KeyTable().size());
    for (const KeyRow& row : KeyTable()) {
        SCOPED_TRACE(Narrow(row.name));
        EXPECT_STREQ(row.name, row.key.pszKey);
        EXPECT_STREQ(row.englishDefault, row.key.pszDefault);
        EXPECT_EQ(row.englishDefault, ToWide(LoadText(row.key)));
        EXPECT_EQ(row.englishDefault, ToWide(LoadText(row.name, row.englishDefault)));
    }
}

TEST_F(TextsTest, EveryKeyIsLookedUpByItsNameInTheCurrentSection)
{
    // The section translates every key but the last one, which keeps its default.
    std::string ini = "[Language]\r\n0x0409=TEST\r\n[TEST]\r\n";
    for (size_t i = 0; i + 1 < KeyTable().size(); ++i)
        ini += Narrow(KeyTable()[i].name) + "=text of " + Narrow(KeyTable()[i].name) + "\r\n";
    ASSERT_TRUE(WriteIni(ini));

    InitTexts(dir.Path().c_str());
    EXPECT_EQ(L"TEST", ToWide(g_strLangSection));
    EXPECT_EQ(L"text of IDS_NAME_VENTALOMGR", ToWide(g_strProductTitle));
    for (size_t i = 0; i < KeyTable().size(); ++i) {
        const KeyRow& row = KeyTable()[i];
        SCOPED_TRACE(Narrow(row.name));
        std::wstring expected = i + 1 < KeyTable().size() ? std::wstring(L"text of ") + row.name : row.englishDefault;
        EXPECT_EQ(expected, ToWide(LoadText(row.key)));
    }
}

TEST_F(TextsTest, TextsOfOtherSectionsAndBeforeTheFirstSectionAreNotUsed)
{
    ASSERT_TRUE(WriteIni("IDS_OK=before any section\r\n"
                         "[Language]\r\n0x0409=TEST\r\n"
                         "[OTHER]\r\nIDS_CANCEL=other cancel\r\n"
                         "[TEST]\r\nIDS_ENABLE=  on  \r\nIDS_DISABLE=\r\n"));
    InitTexts(dir.Path().c_str());
    EXPECT_EQ(L"OK", ToWide(LoadText(IDS_OK)));
    EXPECT_EQ(L"Cancel", ToWide(LoadText(IDS_CANCEL)));
    // The reader trims blanks around a value; a key with an empty value is the file's (empty) text.
    EXPECT_EQ(L"on", ToWide(LoadText(IDS_ENABLE)));
    EXPECT_EQ(L"", ToWide(LoadText(IDS_DISABLE)));

    // Without a section, not even the lines before the first section count.
    g_strLangSection.Empty();
    EXPECT_EQ(L"OK", ToWide(LoadText(IDS_OK)));
}

TEST_F(TextsTest, TheFileIsReadAgainForEveryText)
{
    ASSERT_TRUE(WriteIni("[Language]\r\n0x0409=TEST\r\n[TEST]\r\nIDS_OK=first\r\n"));
    // Dated back, so that the edit below surely changes the time the reader may compare.
    ASSERT_TRUE(SetLastWriteTime(IniPath(), 2020));
    InitTexts(dir.Path().c_str());
    EXPECT_EQ(L"first", ToWide(LoadText(IDS_OK)));

    ASSERT_TRUE(WriteIni("[Language]\r\n0x0409=TEST\r\n[TEST]\r\nIDS_OK=edited while running\r\n"));
    EXPECT_EQ(L"edited while running", ToWide(LoadText(IDS_OK)));

    ASSERT_TRUE(DeleteFileW(IniPath().c_str()));
    EXPECT_EQ(L"OK", ToWide(LoadText(IDS_OK)));
    // The section chosen at start-up stays.
    EXPECT_EQ(L"TEST", ToWide(g_strLangSection));
}
