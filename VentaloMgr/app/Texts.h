// Localized texts: the lookup in universe.ini with the English defaults as
// fallback, the choice of the current language section, and the "###"
// placeholder.
#pragma once

#include <windows.h>

#include "TextKeys.h"
#include "WfxString.h"

// Set once at start-up, in this order, and read-only afterwards.
extern CString g_strIniPath;       // installation directory + "universe.ini"; empty when none
extern CString g_strLangSection;   // the current language's section; empty when none
extern CString g_strProductTitle;  // dialog titles and the replacement of "###"

// The value of pszKey in pszSection of the profile file, at most 511
// characters (a longer value is cut). A missing file, section or key gives
// pszDefault; so does an empty or null section or key name.
CString ReadIniString(LPCWSTR pszSection, LPCWSTR pszKey, LPCWSTR pszFile, LPCWSTR pszDefault);

// The key of a language in section "Language": "0x" and four lower-case hex digits.
CString FormatLanguageKey(LANGID wLangId);

// The text section to use: the "Prefer" section's choice, else the user's
// user-interface language, else the "0x0400" entry; empty when none is set.
CString ResolveLanguageSection(LPCWSTR pszFile);

// Start-up: g_strIniPath from the directory, then g_strLangSection, then
// g_strProductTitle (its default when the file gives an empty one). Only an absolute directory ending in a backslash (a
// drive path "C:\dir\" or a share "\\server\share\") is read; for any
// other, g_strIniPath stays empty and every text is its default.
void InitTexts(LPCWSTR pszDirectory);

// The text of the current language, or the default. The file is read on
// every call.
CString LoadText(LPCWSTR pszKey, LPCWSTR pszDefault);
CString LoadText(const TextKey& key);

// Replaces every "###" by pszReplacement (the inserted text is not searched
// again); returns the number of replacements.
int ReplacePlaceholder(CString& strText, LPCWSTR pszReplacement);

// LoadText with every "###" replaced by the product title.
CString LoadTitledText(const TextKey& key);

// The usage hours as the hours line shows them: one blank, the unsigned
// decimal number, one blank. The registry holds them as 32-bit unsigned
// numbers, so 0xFFFFFFFF is 4294967295 hours, never a negative count.
CString FormatUsageHours(DWORD dwHours);

// IDS_SETTINGPAGE_MESSAGE3 with every "###" replaced by FormatUsageHours.
CString LoadUsageHoursText(DWORD dwHours);
