#include "Texts.h"

#include <cwchar>

#include "ManagerPlatform.h"
#include "Utf8Profile.h"

CString g_strIniPath;
CString g_strLangSection;
CString g_strProductTitle;

namespace {

const int kValueBufferLength = 512;
const WCHAR kPlaceholder[] = L"###";

bool IsEmptyName(LPCWSTR psz)
{
    return !psz || !*psz;
}

bool IsDriveLetter(WCHAR ch)
{
    return (ch >= L'A' && ch <= L'Z') || (ch >= L'a' && ch <= L'z');
}

// Skips one non-empty path component and the backslash after it; null when
// there is none.
LPCWSTR SkipComponent(LPCWSTR psz)
{
    LPCWSTR pszEnd = wcschr(psz, L'\\');
    return pszEnd && pszEnd != psz ? pszEnd + 1 : nullptr;
}

// A drive path ("C:\...\") or a share ("\\server\share\...\"), ending in a
// backslash. The profile reader looks for a bare or relative name in the
// Windows directory or the current one, and "C:dir\" or "\dir\" depend on
// the current directory or drive, so only these name one place.
bool IsAbsoluteDirectory(LPCWSTR psz)
{
    if (IsEmptyName(psz) || psz[wcslen(psz) - 1] != L'\\')
        return false;
    if (IsDriveLetter(psz[0]) && psz[1] == L':' && psz[2] == L'\\')
        return true;
    if (psz[0] != L'\\' || psz[1] != L'\\')
        return false;
    LPCWSTR pszShare = SkipComponent(psz + 2);
    return pszShare && SkipComponent(pszShare);
}

}  // namespace

CString ReadIniString(LPCWSTR pszSection, LPCWSTR pszKey, LPCWSTR pszFile, LPCWSTR pszDefault)
{
    // The profile reader answers a null section or key with the list of all
    // sections or keys, may match an empty name against the lines before the
    // first section, and reads win.ini for a file without a name.
    if (IsEmptyName(pszSection) || IsEmptyName(pszKey) || IsEmptyName(pszFile))
        return CString(pszDefault);
    std::vector<WCHAR> text;
    if (ReadUtf8ProfileFile(pszFile, &text)) {
        LPCWSTR pValue = nullptr;
        size_t cchValue = 0;
        if (!FindProfileValue(text, pszSection, pszKey, &pValue, &cchValue))
            return CString(pszDefault);
        if (cchValue >= static_cast<size_t>(kValueBufferLength))
            cchValue = kValueBufferLength - 1;
        return CString(pValue, static_cast<int>(cchValue));
    }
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
        strName = ReadIniString(L"Language", FormatLanguageKey(g_managerPlatform.pfnGetUserDefaultUILanguage()),
                                pszFile, L"");
    if (strName.IsEmpty())
        strName = ReadIniString(L"Language", L"0x0400", pszFile, L"");
    return strName;
}

void InitTexts(LPCWSTR pszDirectory)
{
    g_strIniPath.Empty();
    if (IsAbsoluteDirectory(pszDirectory)) {
        g_strIniPath = pszDirectory;
        g_strIniPath += L"universe.ini";
    }
    g_strLangSection = ResolveLanguageSection(g_strIniPath);
    g_strProductTitle = LoadText(IDS_NAME_VENTALOMGR);
    // A second start finds the running manager's dialog by this title: an
    // empty one would match any untitled dialog of another program.
    if (g_strProductTitle.IsEmpty())
        g_strProductTitle = IDS_NAME_VENTALOMGR.pszDefault;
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

CString FormatUsageHours(DWORD dwHours)
{
    CString strHours;
    strHours.Format(L" %u ", static_cast<unsigned int>(dwHours));
    return strHours;
}

CString LoadUsageHoursText(DWORD dwHours)
{
    CString strText = LoadText(IDS_SETTINGPAGE_MESSAGE3);
    ReplacePlaceholder(strText, FormatUsageHours(dwHours));
    return strText;
}
