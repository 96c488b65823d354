// The access rights of the shared registry key. The LocalSystem service
// starts the program it finds in the key's InstalledDir in the user's
// session, so nobody but administrators may change the key.
#pragma once

#include <windows.h>

#include "HelperResult.h"

// Protected from inheritance, owned by Administrators: SYSTEM and
// Administrators with full control, Users with read, inherited by subkeys.
extern const wchar_t kSettingsKeySecurity[];

// Makes the key where missing, in the registry view of the programs this
// helper ships with, and gives it those rights.
HelperResult SecureSettingsKey();
