/*
 * Turns the shipped universe.ini into input for tests that walk its languages: list them, make one
 * current through a copy, then collect its texts. The current language is global state, so the
 * collected texts belong to whichever language was started last.
 */
#include "ShippedLanguages.h"

#include <algorithm>

#include "AccessKey.h"
#include "DialogHost.h"
#include "EveryTextKey.h"
#include "ProfileSection.h"
#include "TestPaths.h"
#include "Texts.h"

std::vector<ShippedLanguage> ReadShippedLanguages()
{
    std::vector<ShippedLanguage> languages;
    std::vector<ProfileEntry> entries;
    if (!ReadProfileSection(WinePathFromUnix(SHIPPED_UNIVERSE_INI), L"Language", &entries))
        return languages;
    for (const ProfileEntry& entry : entries) {
        if (!entry.bHasEquals || entry.key == L"0x0400")
            continue;
        // The first id wins: if 0x0407 and 0x0807 both name GERMAN, only 0x0407 is kept. The
        // comparison is case-sensitive.
        if (std::none_of(languages.begin(), languages.end(),
                         [&](const ShippedLanguage& known) { return known.section == entry.value; }))
            languages.push_back({entry.key, entry.value});
    }
    return languages;
}

std::wstring UseShippedLanguage(const std::wstring& directory, const std::wstring& id)
{
    const std::wstring ini = directory + L"universe.ini";
    // FALSE lets the copy replace an earlier one, so one directory can serve several languages in
    // turn.
    if (!CopyFileW(WinePathFromUnix(SHIPPED_UNIVERSE_INI).c_str(), ini.c_str(), FALSE)
        || !WritePrivateProfileStringW(L"Prefer", L"LangId", id.c_str(), ini.c_str()))
        return std::wstring();
    InitDialogTexts(directory);
    return static_cast<LPCWSTR>(g_strLangSection);
}

std::vector<std::wstring> CurrentLanguageTexts(DWORD dwHours)
{
    const CString hours = FormatUsageHours(dwHours);
    std::vector<std::wstring> texts;
    for (const TextKey& key : kEveryTextKey) {
        CString text = LoadText(key);
        texts.emplace_back(static_cast<LPCWSTR>(text));
        texts.emplace_back(static_cast<LPCWSTR>(TextWithoutAccessKey(text)));
        texts.emplace_back(static_cast<LPCWSTR>(LoadTitledText(key)));
        // Changes the text in place, so the stored and markless forms must be taken before it.
        ReplacePlaceholder(text, hours);
        texts.emplace_back(static_cast<LPCWSTR>(text));
    }
    return texts;
}

std::string LowerName(const std::wstring& section)
{
    std::string name;
    // Only A to Z are shifted, 'G' (71) to 'g' (103); the cast keeps one byte, so names must be
    // ASCII.
    for (wchar_t c : section)
        name += static_cast<char>(c >= L'A' && c <= L'Z' ? c - L'A' + L'a' : c);
    return name;
}
