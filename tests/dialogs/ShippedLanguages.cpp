#include "ShippedLanguages.h"

#include <algorithm>

#include "DialogHost.h"
#include "EveryTextKey.h"
#include "TestPaths.h"
#include "Texts.h"

std::vector<ShippedLanguage> ReadShippedLanguages()
{
    std::vector<ShippedLanguage> languages;
    const std::wstring ini = WinePathFromUnix(SHIPPED_UNIVERSE_INI);
    // "key=value" strings, each ended by a null, the last by two.
    std::vector<wchar_t> buffer(32768);
    if (!GetPrivateProfileSectionW(L"Language", buffer.data(), static_cast<DWORD>(buffer.size()), ini.c_str()))
        return languages;
    for (const wchar_t* p = buffer.data(); *p; p += wcslen(p) + 1) {
        const std::wstring entry = p;
        const size_t equals = entry.find(L'=');
        if (equals == std::wstring::npos || entry.compare(0, equals, L"0x0400") == 0)
            continue;
        const ShippedLanguage language = {entry.substr(0, equals), entry.substr(equals + 1)};
        if (std::none_of(languages.begin(), languages.end(),
                         [&](const ShippedLanguage& known) { return known.section == language.section; }))
            languages.push_back(language);
    }
    return languages;
}

bool UseShippedLanguage(const std::wstring& directory, const ShippedLanguage& language)
{
    const std::wstring ini = directory + L"universe.ini";
    if (!CopyFileW(WinePathFromUnix(SHIPPED_UNIVERSE_INI).c_str(), ini.c_str(), FALSE)
        || !WritePrivateProfileStringW(L"Prefer", L"LangId", language.id.c_str(), ini.c_str()))
        return false;
    InitDialogTexts(directory);
    return language.section == static_cast<LPCWSTR>(g_strLangSection);
}

std::vector<std::wstring> CurrentLanguageTexts(DWORD dwHours)
{
    CString hours;
    hours.Format(L" %d ", static_cast<int>(dwHours));
    std::vector<std::wstring> texts;
    for (const TextKey& key : kEveryTextKey) {
        CString text = LoadText(key);
        texts.emplace_back(static_cast<LPCWSTR>(text));
        texts.emplace_back(static_cast<LPCWSTR>(LoadTitledText(key)));
        ReplacePlaceholder(text, hours);
        texts.emplace_back(static_cast<LPCWSTR>(text));
    }
    return texts;
}

std::string LowerName(const std::wstring& section)
{
    std::string name;
    for (wchar_t c : section)
        name += static_cast<char>(c >= L'A' && c <= L'Z' ? c - L'A' + L'a' : c);
    return name;
}
