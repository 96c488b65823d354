// Access keys in the captions as written in universe.ini: which character is
// the key, the text shown without keyboard cues, the form the system's
// controls and readers take, and the shortcut readers announce.
#include <gtest/gtest.h>

#include "AccessKey.h"
#include "TestStrings.h"

namespace {

struct AccessKeyCase {
    const wchar_t* pszWritten;
    const wchar_t* pszShown;
    wchar_t chKey;
    const wchar_t* pszMarked;
    const wchar_t* pszShortcut;
};

const AccessKeyCase kCases[] = {
    {L"Remind me &later", L"Remind me later", L'l', L"Remind me &later", L"Alt+L"},
    {L"&Do not show this message again.", L"Do not show this message again.", L'D',
     L"&Do not show this message again.", L"Alt+D"},
    {L"\u5F8C\u3067\u901A\u77E5\u3059\u308B(&L)", L"\u5F8C\u3067\u901A\u77E5\u3059\u308B(L)", L'L',
     L"\u5F8C\u3067\u901A\u77E5\u3059\u308B(&L)", L"Alt+L"},
    {L"&\u041D\u0430\u043F\u043E\u043C\u043D\u0438\u0442\u044C", L"\u041D\u0430\u043F\u043E\u043C\u043D\u0438\u0442\u044C",
     L'\u041D', L"&\u041D\u0430\u043F\u043E\u043C\u043D\u0438\u0442\u044C", L"Alt+\u041D"},
    {L"Nutzungsdauer &zur\u00FCcksetzen.", L"Nutzungsdauer zur\u00FCcksetzen.", L'z',
     L"Nutzungsdauer &zur\u00FCcksetzen.", L"Alt+Z"},
    // No mark: the text as it stands.
    {L"Cancel", L"Cancel", L'\0', L"Cancel", L""},
    {L"", L"", L'\0', L"", L""},
    // "&&" is one '&'; an '&' before a blank or at the end is an '&' too,
    // which the system's form doubles.
    {L"R&&D &Reset", L"R&D Reset", L'R', L"R&&D &Reset", L"Alt+R"},
    {L"Fish & Chips", L"Fish & Chips", L'\0', L"Fish && Chips", L""},
    {L"Trailing &", L"Trailing &", L'\0', L"Trailing &&", L""},
    // Only the first mark counts.
    {L"&One &Two", L"One &Two", L'O', L"&One &&Two", L"Alt+O"},
};

}  // namespace

TEST(AccessKeyTest, TheFirstMarkMakesTheKeyAndTheFormsFollow)
{
    for (const AccessKeyCase& c : kCases) {
        SCOPED_TRACE(Narrow(c.pszWritten));
        EXPECT_EQ(std::wstring(c.pszShown), std::wstring(TextWithoutAccessKey(c.pszWritten)));
        EXPECT_EQ(c.chKey, AccessKeyOf(c.pszWritten));
        EXPECT_EQ(std::wstring(c.pszMarked), std::wstring(MarkedAccessKeyText(c.pszWritten)));
        EXPECT_EQ(std::wstring(c.pszShortcut), std::wstring(AccessKeyShortcut(c.pszWritten)));
        const AccessKeyText parsed = ParseAccessKey(c.pszWritten);
        if (c.chKey) {
            ASSERT_GE(parsed.nKey, 0);
            EXPECT_EQ(c.chKey, parsed.strShown.GetAt(parsed.nKey)) << "the key's place in the shown text";
        } else {
            EXPECT_EQ(-1, parsed.nKey);
        }
        // The system's form reads back as the same key and shown text.
        EXPECT_EQ(c.chKey, AccessKeyOf(MarkedAccessKeyText(c.pszWritten)));
        EXPECT_EQ(std::wstring(c.pszShown), std::wstring(TextWithoutAccessKey(MarkedAccessKeyText(c.pszWritten))));
    }
}

TEST(AccessKeyTest, ATypedCharacterIsTheKeyWhateverItsCase)
{
    EXPECT_TRUE(IsAccessKeyOf(L"Remind me &later", L'l'));
    EXPECT_TRUE(IsAccessKeyOf(L"Remind me &later", L'L'));
    EXPECT_FALSE(IsAccessKeyOf(L"Remind me &later", L'r'));
    EXPECT_TRUE(IsAccessKeyOf(L"&\u041D\u0430\u043F\u043E\u043C\u043D\u0438\u0442\u044C", L'\u043D'));
    EXPECT_TRUE(IsAccessKeyOf(L"&\u00DCbernehmen", L'\u00FC'));
    EXPECT_FALSE(IsAccessKeyOf(L"Cancel", L'C'));
    EXPECT_FALSE(IsAccessKeyOf(L"Fish & Chips", L' '));
    EXPECT_FALSE(IsAccessKeyOf(L"Remind me &later", L'\0'));
}
