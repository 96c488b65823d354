// Readers of the shared registry values, used by the service and the manager.
#pragma once

#include <windows.h>

// The root under which VENTALO_KEY_PATH is opened. The programs always use
// HKEY_LOCAL_MACHINE; tests point it at a private key of their own.
extern HKEY g_hSettingsRoot;

// Reads a 32-bit number: a REG_DWORD, a REG_BINARY of exactly 4 bytes, or a
// string (REG_SZ, REG_EXPAND_SZ) holding only a decimal number within 32 bits.
// Any other type or length counts as missing: FALSE, *pValue left as it was.
BOOL ReadRegistryDword(LPCWSTR pszName, DWORD* pValue);

// Reads InstalledDir (at most 127 characters) into a MAX_PATH buffer.
// On failure pszPath is left as it was.
BOOL ReadInstalledDir(LPWSTR pszPath);
