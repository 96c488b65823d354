#include "SettingsStore.h"

#include "ScopedHandles.h"
#include "VentaloNames.h"

HKEY g_hSettingsRoot = HKEY_LOCAL_MACHINE;

namespace {

// InstalledDir is read through a buffer of 256 bytes: 127 characters and the
// terminator. Longer directories are treated as missing.
const DWORD kInstalledDirChars = 128;

// The longest number text read: ten digits for 4294967295 and a few leading
// zeros.
const DWORD kNumberTextChars = 15;

// Only digits, at least one, up to an optional terminator, and the number
// within 32 bits. Blanks, signs and anything after the digits make it no
// number: a value that looks different from what the service writes is
// treated as missing rather than guessed at.
BOOL ParseDecimal(const WCHAR* pszText, DWORD cchText, DWORD* pValue)
{
    while (cchText > 0 && pszText[cchText - 1] == L'\0')
        --cchText;
    if (cchText == 0)
        return FALSE;
    ULONGLONG ullValue = 0;
    for (DWORD i = 0; i < cchText; ++i) {
        if (pszText[i] < L'0' || pszText[i] > L'9')
            return FALSE;
        ullValue = ullValue * 10 + static_cast<ULONGLONG>(pszText[i] - L'0');
        if (ullValue > 0xFFFFFFFFull)
            return FALSE;
    }
    *pValue = static_cast<DWORD>(ullValue);
    return TRUE;
}

BOOL NumberFromRegistryData(DWORD dwType, const void* pData, DWORD cbData, DWORD* pValue)
{
    switch (dwType) {
    case REG_DWORD:
    case REG_BINARY:
        // Four bytes in the machine's order; a shorter or longer value (a
        // QWORD, three bytes of binary) is not a 32-bit number.
        if (cbData != sizeof(DWORD))
            return FALSE;
        CopyMemory(pValue, pData, sizeof(DWORD));
        return TRUE;
    case REG_SZ:
    case REG_EXPAND_SZ:
        // A value added without its type ("reg add ... /d 1") is a string:
        // read the decimal number it holds, never its character codes.
        return ParseDecimal(static_cast<const WCHAR*>(pData), cbData / sizeof(WCHAR), pValue);
    default:
        return FALSE;
    }
}

}  // namespace

BOOL ReadRegistryDword(LPCWSTR pszName, DWORD* pValue)
{
    CRegistryKey key;
    if (RegOpenKeyExW(g_hSettingsRoot, VENTALO_KEY_PATH, 0, KEY_QUERY_VALUE, key.receive()) != ERROR_SUCCESS)
        return FALSE;
    // A longer value is no number of this store: the query fails.
    WCHAR szData[kNumberTextChars];
    DWORD dwType = REG_NONE;
    DWORD cbData = sizeof(szData);
    if (RegQueryValueExW(key.get(), pszName, NULL, &dwType, reinterpret_cast<BYTE*>(szData), &cbData) !=
        ERROR_SUCCESS)
        return FALSE;
    return NumberFromRegistryData(dwType, szData, cbData, pValue);
}

BOOL ReadInstalledDir(LPWSTR pszPath)
{
    CRegistryKey key;
    if (RegOpenKeyExW(g_hSettingsRoot, VENTALO_KEY_PATH, 0, KEY_QUERY_VALUE, key.receive()) != ERROR_SUCCESS)
        return FALSE;
    WCHAR szDir[kInstalledDirChars];
    DWORD cbData = sizeof(szDir);
    LONG lResult =
        RegQueryValueExW(key.get(), VALUE_INSTALLED_DIR, NULL, NULL, reinterpret_cast<BYTE*>(szDir), &cbData);
    if (lResult != ERROR_SUCCESS)
        return FALSE;
    // Registry strings need not carry their terminator. A stored string that
    // fills the whole buffer without one has 128 characters: too long.
    DWORD cchData = cbData / sizeof(WCHAR);
    if (cchData > 0 && szDir[cchData - 1] == L'\0')
        --cchData;
    else if (cchData == kInstalledDirChars)
        return FALSE;
    szDir[cchData] = L'\0';
    lstrcpyW(pszPath, szDir);
    return TRUE;
}
