// universe.ini saved as UTF-8, with and without a byte-order mark, as an
// administrator editing the texts in an ordinary editor saves it: read as the
// text it is, and alike to the same file in UTF-16, the build's format.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EveryTextKey.h"
#include "TestStrings.h"
#include "Texts.h"
#include "TextsTestSupport.h"

namespace {

// Put in front of the converted text by WriteText; the text itself never carries a mark.
const char kUtf8Mark[] = "\xEF\xBB\xBF";

// The German texts as an administrator would write them, with the product
// title in them.
const wchar_t kGermanIni[] =
    L"[Language]\r\n"
    L"0x0407=GERMAN\r\n"
    L"[GERMAN]\r\n"
    L"IDS_SETTINGPAGE_MESSAGE1=### ist ein Programm, das Sie regelm\u00e4\u00dfig daran erinnert, die "
    L"L\u00fcfterfilter zu pr\u00fcfen und zu reinigen.\r\n"
    L"IDS_REMINDLATER=Sp\u00e4ter erinnern\r\n"
    L"IDS_CANCEL=Abbrechen\r\n";

// The forms in which WriteText can save one and the same text. The first two differ only in the
// three mark bytes.
enum class Encoding { Utf8, Utf8WithMark, Utf16 };

const char* Name(Encoding encoding)
{
    switch (encoding) {
    case Encoding::Utf8:
        return "UTF-8 without byte-order mark";
    case Encoding::Utf8WithMark:
        return "UTF-8 with byte-order mark";
    case Encoding::Utf16:
        return "UTF-16 with byte-order mark";
    }
    // Reached only by a value outside the enumerators; the name serves just the failure trace.
    return "?";
}

// The whole text, NUL characters included.
std::string Utf8Of(const std::wstring& text)
{
    // WideCharToMultiByte treats a length of zero as an error, so empty text is answered before
    // the call.
    if (text.empty())
        return std::string();
    const int cch = static_cast<int>(text.size());
    const int cb = WideCharToMultiByte(CP_UTF8, 0, text.data(), cch, nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<size_t>(cb), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), cch, &bytes[0], cb, nullptr, nullptr);
    return bytes;
}

// Replaces whatever the path held before, so a test can save one file in several encodings in
// turn. The text must come without a byte-order mark, as the marked forms add their own.
bool WriteText(const std::wstring& path, const std::wstring& text, Encoding encoding)
{
    switch (encoding) {
    case Encoding::Utf8:
        return WriteBytes(path, Utf8Of(text));
    case Encoding::Utf8WithMark:
        return WriteBytes(path, kUtf8Mark + Utf8Of(text));
    case Encoding::Utf16:
        return WriteUtf16File(path, text);
    }
    return false;
}

// UTF-16 runs along with the UTF-8 forms, so the same expectations also hold for the build's
// format.
const Encoding kEncodings[] = {Encoding::Utf8, Encoding::Utf8WithMark, Encoding::Utf16};

}  // namespace

TEST_F(TextsTest, GermanTextsSavedAsUtf8ShowRight)
{
    // Must match the 0x0407 entry of the file's [Language] section, which leads to [GERMAN].
    SetUserLanguage(0x0407);
    for (Encoding encoding : kEncodings) {
        SCOPED_TRACE(Name(encoding));
        ASSERT_TRUE(WriteText(IniPath(), kGermanIni, encoding));
        // Runs after the file is written, in each round, so that the section is chosen from the
        // encoding under test.
        InitTexts(dir.Path().c_str());
        EXPECT_EQ(L"GERMAN", ToWide(g_strLangSection));
        // The ### of the file's line has given way to the product title, while the umlauts around
        // it stay intact.
        EXPECT_EQ(L"Norvik Ventalo ist ein Programm, das Sie regelm\u00e4\u00dfig daran erinnert, die "
                  L"L\u00fcfterfilter zu pr\u00fcfen und zu reinigen.",
                  ToWide(LoadTitledText(IDS_SETTINGPAGE_MESSAGE1)));
        EXPECT_EQ(L"Sp\u00e4ter erinnern", ToWide(LoadText(IDS_REMINDLATER)));
        EXPECT_EQ(L"Abbrechen", ToWide(LoadText(IDS_CANCEL)));
        // kGermanIni has no IDS_OK line, so this text comes from outside the file.
        EXPECT_EQ(L"OK", ToWide(LoadText(IDS_OK))) << "a key the section lacks";
    }
}

namespace {

// One lookup to be made in both files. It holds no expected value, since the UTF-16 twin supplies
// that; the description only labels a failure.
struct LookupCase {
    const char* description;
    const wchar_t* section;
    const wchar_t* key;
};

std::wstring Repeat(const std::wstring& text, size_t count)
{
    std::wstring result;
    for (size_t i = 0; i < count; ++i)
        result += text;
    return result;
}

}  // namespace

// Every way of writing a file the profile reader knows, read from UTF-8 with
// and without its mark, gives what the system's reader gives for the same
// text in UTF-16. Each file holds a character beyond ASCII, as a UTF-8 file
// read here always does.
TEST_F(TextsTest, Utf8FilesReadAlikeToTheirUtf16Twin)
{
    const std::wstring umlauts = L"\u00e4\u00f6\u00fc\u00df \u65e5\u672c \u0416";
    const std::wstring text =
        L"IDS_OK=before any section\r\n"
        L"[MAIN]\r\n"
        L"IDS_OK=main " + umlauts + L"\r\n"
        L"  IDS_CANCEL  =   blanks around   \r\n"
        L"\tIDS_TAB\t=\tx\t\r\n"
        L"EMPTY=\r\n"
        L"NOEQUALS\r\n"
        L"QUOTED=\"in quotes\"\r\n"
        L"SINGLE='single'\r\n"
        L"HALFQUOTE=\"open\r\n"
        L"MIXED=\"mixed'\r\n"
        L"ONEQUOTE=\"\r\n"
        L"EQUALS=a=b=c\r\n"
        L"DUP=first\r\n"
        L"DUP=second\r\n"
        L"lower=lower key\r\n"
        L"LONG=" + Repeat(L"\u00e4bcdefghij", 60) + L"\r\n"
        L"SURROGATE=\U0001F600 \u00e4\r\n"
        L"NUL=be" + std::wstring(1, L'\0') + L"fore\r\n"
        L"; comment=not a value\r\n"
        L"[Other]   \r\n"
        L"IDS_OK=other\r\n"
        L"  [Indented]\r\n"
        L"IDS_OK=indented\r\n"
        L"[Trailing] after\r\n"
        L"IDS_OK=trailing\r\n"
        L"[MAIN]\r\n"
        L"IDS_OK=second main\r\n"
        L"LATER=in the second MAIN\r\n"
        L"[LF]\nIDS_OK=lf only\nIDS_CANCEL=next\n"
        L"[CR]\rIDS_OK=cr only\rIDS_CANCEL=next cr\r"
        L"[LAST]\r\n"
        L"IDS_OK=no line end";
    // Rows must name sections and keys as the text above has them, apart from those meant to miss
    // or to differ in case: "LOWER" looks up the line written as "lower".
    const LookupCase cases[] = {
        {"present key", L"MAIN", L"IDS_OK"},
        {"names match regardless of case", L"main", L"ids_ok"},
        {"blanks around name and value", L"MAIN", L"IDS_CANCEL"},
        {"tabs around name and value", L"MAIN", L"IDS_TAB"},
        {"empty value", L"MAIN", L"EMPTY"},
        {"line without an equals sign", L"MAIN", L"NOEQUALS"},
        {"double quotes", L"MAIN", L"QUOTED"},
        {"single quotes", L"MAIN", L"SINGLE"},
        {"an opening quote alone", L"MAIN", L"HALFQUOTE"},
        {"quotes that differ", L"MAIN", L"MIXED"},
        {"a single quote character", L"MAIN", L"ONEQUOTE"},
        {"equals signs in the value", L"MAIN", L"EQUALS"},
        {"a key twice", L"MAIN", L"DUP"},
        {"a lower-case key", L"MAIN", L"LOWER"},
        {"600 characters cut to 511", L"MAIN", L"LONG"},
        {"a character beyond the basic plane", L"MAIN", L"SURROGATE"},
        {"a NUL character ends the value", L"MAIN", L"NUL"},
        {"missing key", L"MAIN", L"IDS_REMINDLATER"},
        {"a key only in the second section of the name", L"MAIN", L"LATER"},
        {"missing section", L"NONE", L"IDS_OK"},
        {"blanks after the header", L"Other", L"IDS_OK"},
        {"indented header", L"Indented", L"IDS_OK"},
        {"text after the header's bracket", L"Trailing", L"IDS_OK"},
        {"line feeds alone", L"LF", L"IDS_OK"},
        {"line feeds alone, next line", L"LF", L"IDS_CANCEL"},
        {"carriage returns alone", L"CR", L"IDS_OK"},
        {"carriage returns alone, next line", L"CR", L"IDS_CANCEL"},
        {"last line without its end", L"LAST", L"IDS_OK"},
        {"empty section name", L"", L"IDS_OK"},
        {"empty key name", L"MAIN", L""},
    };
    // Kept under a second name, so the twin stays in place while the UTF-8 file is rewritten for
    // each encoding.
    const std::wstring twin = dir.Path() + L"twin.ini";
    ASSERT_TRUE(WriteText(twin, text, Encoding::Utf16));
    for (Encoding encoding : {Encoding::Utf8, Encoding::Utf8WithMark}) {
        SCOPED_TRACE(Name(encoding));
        ASSERT_TRUE(WriteText(IniPath(), text, encoding));
        for (const LookupCase& c : cases) {
            SCOPED_TRACE(c.description);
            // Both reads get the same default, so a key that one reader finds and the other misses
            // shows up as a difference.
            const std::wstring expected = ToWide(ReadIniString(c.section, c.key, twin.c_str(), L"<default>"));
            const CString value = ReadIniString(c.section, c.key, IniPath().c_str(), L"<default>");
            EXPECT_EQ(expected, ToWide(value));
            // The stored length must end at the first NUL. For the key NUL the file holds "be", a
            // NUL and "fore"; a value of "be" with a length of 7 would fail here.
            EXPECT_EQ(wcslen(value), static_cast<size_t>(value.GetLength()));
        }
    }
    // The system reader's answers the twin gives, spelt out for the main rows.
    EXPECT_EQ(L"main " + umlauts, ToWide(ReadIniString(L"MAIN", L"IDS_OK", IniPath().c_str(), L"")));
    EXPECT_EQ(L"blanks around", ToWide(ReadIniString(L"MAIN", L"IDS_CANCEL", IniPath().c_str(), L"")));
    EXPECT_EQ(L"in quotes", ToWide(ReadIniString(L"MAIN", L"QUOTED", IniPath().c_str(), L"")));
    EXPECT_EQ(511, ReadIniString(L"MAIN", L"LONG", IniPath().c_str(), L"").GetLength());
}

// The shipped file re-saved as UTF-8 by an editor: every text of every
// language reads as from the shipped UTF-16 file.
TEST_F(TextsTest, TheShippedTextsResavedAsUtf8ReadTheSame)
{
    const std::wstring shipped = dir.Path() + L"shipped.ini";
    // Works on a copy in the test's own directory, and the final FALSE lets the copy replace a
    // file of that name.
    ASSERT_TRUE(CopyFileW(WinePathFromUnix(SHIPPED_UNIVERSE_INI).c_str(), shipped.c_str(), FALSE));
    const std::string bytes = ReadFileBytes(shipped);
    // The loop below skips two bytes for the mark, so the file must have at least those.
    ASSERT_GE(bytes.size(), 2u);
    std::wstring text;
    // Joins low and high byte into one character: E4 00 becomes 0x00E4. Without the unsigned casts
    // a signed char E4 would extend to 0xFFE4. Testing i + 1 keeps an odd last byte from reading
    // past the end.
    for (size_t i = 2; i + 1 < bytes.size(); i += 2)
        text += static_cast<wchar_t>(static_cast<unsigned char>(bytes[i]) |
                                     static_cast<unsigned char>(bytes[i + 1]) << 8);
    const wchar_t* const sections[] = {L"ENGLISH", L"GERMAN",   L"FRENCH", L"RUSSIAN", L"TURKISH",
                                       L"JAPANESE", L"KOREAN", L"CHINESE_SIMPLIFIED", L"CHINESE_TRADITIONAL"};
    for (Encoding encoding : {Encoding::Utf8, Encoding::Utf8WithMark}) {
        SCOPED_TRACE(Name(encoding));
        ASSERT_TRUE(WriteText(IniPath(), text, encoding));
        for (const wchar_t* section : sections) {
            for (const TextKey& key : kEveryTextKey) {
                const std::wstring expected = ToWide(ReadIniString(section, key.pszKey, shipped.c_str(), L"<missing>"));
                // Without this, a key absent from both files would compare equal and pass. It also
                // requires each listed section of the shipped file to hold every key of the table.
                EXPECT_NE(L"<missing>", expected) << Narrow(section) << " " << key.pszKey;
                EXPECT_EQ(expected, ToWide(ReadIniString(section, key.pszKey, IniPath().c_str(), L"<missing>")))
                    << Narrow(section) << " " << key.pszKey;
            }
        }
        // The choice of section is compared too, as it depends on reading [Language] from each
        // file. Both calls see the same user language, so only the encoding differs.
        for (LANGID language : {0x0407, 0x0411, 0x0419}) {
            SetUserLanguage(language);
            EXPECT_EQ(ToWide(ResolveLanguageSection(shipped.c_str())),
                      ToWide(ResolveLanguageSection(IniPath().c_str())))
                << std::hex << language;
        }
    }
}

// Bytes that are not UTF-8 can only be the ANSI code page's: such a file is
// read as before, by the system's reader.
TEST_F(TextsTest, AFileThatIsNotUtf8IsReadAsAnsi)
{
    // E4 opens a three-byte sequence in UTF-8 and needs a continuation byte next, but "t" follows,
    // so the file can't pass as UTF-8.
    const std::string ansi = "[MAIN]\r\nIDS_REMINDLATER=Sp\xE4ter \xFC\r\n";
    ASSERT_TRUE(WriteIni(ansi));
    const std::string value = "Sp\xE4ter \xFC";
    wchar_t expected[32] = {};
    // The expected text is converted with the machine's own code page, so the test doesn't assume
    // which one is set. The -1 includes the terminator, leaving expected ready to be used as a
    // string.
    ASSERT_GT(MultiByteToWideChar(CP_ACP, 0, value.c_str(), -1, expected, 32), 0);
    EXPECT_EQ(std::wstring(expected), ToWide(ReadIniString(L"MAIN", L"IDS_REMINDLATER", IniPath().c_str(), L"")));
}

// An edit saved while the manager runs shows at the next lookup, in UTF-8 as
// in the build's format, also when the edit changes the format.
TEST_F(TextsTest, AUtf8FileIsReadAgainForEveryText)
{
    SetUserLanguage(0x0407);
    for (Encoding encoding : {Encoding::Utf8, Encoding::Utf8WithMark}) {
        SCOPED_TRACE(Name(encoding));
        ASSERT_TRUE(
            WriteText(IniPath(), L"[Language]\r\n0x0407=GERMAN\r\n[GERMAN]\r\nIDS_OK=Gr\u00fc\u00dfe\r\n", encoding));
        // The only InitTexts of the round: the rewrite and the deletion below must show through
        // LoadText alone.
        InitTexts(dir.Path().c_str());
        EXPECT_EQ(L"Gr\u00fc\u00dfe", ToWide(LoadText(IDS_OK)));
        ASSERT_TRUE(
            WriteText(IniPath(), L"[Language]\r\n0x0407=GERMAN\r\n[GERMAN]\r\nIDS_OK=\u00c4nderung\r\n", encoding));
        EXPECT_EQ(L"\u00c4nderung", ToWide(LoadText(IDS_OK)));
        // With the file gone the lookup falls back to "OK"; a text remembered from the last read
        // would still give the edited word.
        ASSERT_TRUE(DeleteFileW(IniPath().c_str()));
        EXPECT_EQ(L"OK", ToWide(LoadText(IDS_OK)));
    }
    // Re-saved in another format while the manager runs: the new one is read.
    const wchar_t kBuilt[] = L"[Language]\r\n0x0407=GERMAN\r\n[GERMAN]\r\nIDS_OK=Gebaut \u00e4\r\n";
    const wchar_t kEdited[] = L"[Language]\r\n0x0407=GERMAN\r\n[GERMAN]\r\nIDS_OK=Bearbeitet \u00e4\r\n";
    ASSERT_TRUE(WriteText(IniPath(), kBuilt, Encoding::Utf16));
    // Dates the first version well back, so the edit below differs in its last-write time even
    // when both writes fall within one tick of the clock.
    ASSERT_TRUE(SetLastWriteTime(IniPath(), 2020));
    InitTexts(dir.Path().c_str());
    EXPECT_EQ(L"Gebaut \u00e4", ToWide(LoadText(IDS_OK)));
    // A second lookup with the file unchanged must give the same text as the first.
    EXPECT_EQ(L"Gebaut \u00e4", ToWide(LoadText(IDS_OK)));
    // From here the format changes with no new InitTexts, first to UTF-8 without a mark and then
    // back to UTF-16, so what was learnt about the earlier file must not decide how the new one is
    // read.
    ASSERT_TRUE(WriteText(IniPath(), kEdited, Encoding::Utf8));
    EXPECT_EQ(L"Bearbeitet \u00e4", ToWide(LoadText(IDS_OK)));
    ASSERT_TRUE(WriteText(IniPath(), kBuilt, Encoding::Utf16));
    EXPECT_EQ(L"Gebaut \u00e4", ToWide(LoadText(IDS_OK)));
}
