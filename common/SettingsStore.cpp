#include "SettingsStore.h"

#include "ScopedHandles.h"
#include "VentaloNames.h"

HKEY g_hSettingsRoot = HKEY_LOCAL_MACHINE;

namespace {

// InstalledDir is read through a buffer of 256 bytes: 127 characters and the
// terminator. Longer directories are treated as missing.
const DWORD kInstalledDirChars = 128;

}  // namespace

BOOL ReadRegistryDword(LPCWSTR pszName, DWORD* pValue)
{
    CRegistryKey key;
    if (RegOpenKeyExW(g_hSettingsRoot, VENTALO_KEY_PATH, 0, KEY_QUERY_VALUE, key.receive()) != ERROR_SUCCESS)
        return FALSE;
    // Zero-filled so that a value shorter than 4 bytes reads as its zero-extended
    // number instead of leaving stale bytes in the result.
    DWORD dwData = 0;
    DWORD cbData = sizeof(dwData);
    LONG lResult = RegQueryValueExW(key.get(), pszName, NULL, NULL, reinterpret_cast<BYTE*>(&dwData), &cbData);
    if (lResult != ERROR_SUCCESS)
        return FALSE;
    *pValue = dwData;
    return TRUE;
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
