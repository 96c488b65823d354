// Readers of the shared registry values, used by the service and the manager.
#pragma once

#include <windows.h>

// The root under which VENTALO_KEY_PATH is opened. The programs always use
// HKEY_LOCAL_MACHINE; tests point it at a private key of their own.
extern HKEY g_hSettingsRoot;

// Reads a value of at most 4 bytes as a 32-bit number, whatever its stored
// type. On failure *pValue is left as it was.
BOOL ReadRegistryDword(LPCWSTR pszName, DWORD* pValue);

// Reads InstalledDir (at most 127 characters) into a MAX_PATH buffer.
// On failure pszPath is left as it was.
BOOL ReadInstalledDir(LPWSTR pszPath);
