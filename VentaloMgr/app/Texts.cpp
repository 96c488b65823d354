#include "Texts.h"

CString g_strIniPath;
CString g_strLangSection;
CString g_strProductTitle;

LANGID (WINAPI* g_pfnGetUserDefaultUILanguage)(void) = GetUserDefaultUILanguage;

namespace {

const int kValueBufferLength = 512;
const WCHAR kPlaceholder[] = L"###";

bool IsEmptyName(LPCWSTR psz)
{
    return !psz || !*psz;
}

}  // namespace

CString ReadIniString(LPCWSTR pszSection, LPCWSTR pszKey, LPCWSTR pszFile, LPCWSTR pszDefault)
{
    // The profile reader answers a null section or key with the list of all
    // sections or keys, may match an empty name against the lines before the
    // first section, and reads win.ini for a file without a name.
    if (IsEmptyName(pszSection) || IsEmptyName(pszKey) || IsEmptyName(pszFile))
        return CString(pszDefault);
    WCHAR szValue[kValueBufferLength];
    DWORD cch = GetPrivateProfileStringW(pszSection, pszKey, pszDefault ? pszDefault : L"", szValue,
                                         kValueBufferLength, pszFile);
    if (cch >= static_cast<DWORD>(kValueBufferLength))
        cch = kValueBufferLength - 1;
    return CString(szValue, static_cast<int>(cch));
}

CString FormatLanguageKey(LANGID wLangId)
{
    CString strKey;
    strKey.Format(L"0x%04x", static_cast<unsigned int>(wLangId));
    return strKey;
}

CString ResolveLanguageSection(LPCWSTR pszFile)
{
    CString strPreference = ReadIniString(L"Prefer", L"LangId", pszFile, L"");
    CString strName = ReadIniString(L"Language", strPreference, pszFile, L"");
    if (strName.IsEmpty())
        strName = ReadIniString(L"Language", FormatLanguageKey(g_pfnGetUserDefaultUILanguage()), pszFile, L"");
    if (strName.IsEmpty())
        strName = ReadIniString(L"Language", L"0x0400", pszFile, L"");
    return strName;
}

void InitTexts(LPCWSTR pszDirectory)
{
    g_strIniPath = pszDirectory;
    g_strIniPath += L"universe.ini";
    g_strLangSection = ResolveLanguageSection(g_strIniPath);
    g_strProductTitle = LoadText(IDS_NAME_VENTALOMGR);
}

CString LoadText(LPCWSTR pszKey, LPCWSTR pszDefault)
{
    return ReadIniString(g_strLangSection, pszKey, g_strIniPath, pszDefault);
}

CString LoadText(const TextKey& key)
{
    return LoadText(key.pszKey, key.pszDefault);
}

int ReplacePlaceholder(CString& strText, LPCWSTR pszReplacement)
{
    return strText.Replace(kPlaceholder, pszReplacement);
}

CString LoadTitledText(const TextKey& key)
{
    CString strText = LoadText(key);
    ReplacePlaceholder(strText, g_strProductTitle);
    return strText;
}
