// The languages of the shipped universe.ini, each chosen as a user's
// [Prefer] LangId chooses it, for the tests that walk every language.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

struct ShippedLanguage {
    std::wstring id;       // a key of [Language], "0x0407"
    std::wstring section;  // "GERMAN"
};

// One per section, with the first id that names it (not 0x0400), in the
// file's order; empty when the file cannot be read.
std::vector<ShippedLanguage> ReadShippedLanguages();

// The shipped universe.ini copied into the directory (ending in a
// backslash) with [Prefer] LangId set to the id ("0x0407"), and the
// manager's texts started from there as the manager starts them. Returns
// the section chosen; empty when none was, or the file could not be made.
std::wstring UseShippedLanguage(const std::wstring& directory, const std::wstring& id);

// Every text of the current language as a page may show it: as stored,
// without its access key's mark (as a caption shows while keyboard cues are
// hidden), with "###" made the product title, and with "###" made the usage
// hours.
std::vector<std::wstring> CurrentLanguageTexts(DWORD dwHours);

// "GERMAN" as "german", for file names.
std::string LowerName(const std::wstring& section);
