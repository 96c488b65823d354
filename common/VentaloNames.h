// Names shared by the service, the manager and the installer: the registry key
// the setup creates, its values, and the machine-wide events the service owns.
#pragma once

#include <windows.h>

// Under HKEY_LOCAL_MACHINE; the trailing backslash is part of the stored path.
#define VENTALO_KEY_PATH L"Software\\Norvik\\Norvik Ventalo\\"

#define VALUE_PASSED_HOURS      L"PassedHours"
#define VALUE_PASSED_MINUTES    L"PassedMinutes"
#define VALUE_REMINDING_HOURS   L"RemindingHours"
#define VALUE_REMINDING_MINUTES L"RemindingMinutes"
#define VALUE_DEFERRED_HOURS    L"DeferredHours"
#define VALUE_DEFERRED_MINUTES  L"DeferredMinutes"
#define VALUE_CHECKED_HOURS     L"CheckedHours"
#define VALUE_CHECKED_MINUTES   L"CheckedMinutes"
#define VALUE_ALLOW_REMINDING   L"AllowReminding"
#define VALUE_INSTALLED_DIR     L"InstalledDir"
// Written by the service only while a ReminderHours policy is in force.
#define VALUE_APPLIED_REMINDER_HOURS L"AppliedReminderHoursPolicy"

// Global\ so that the service in session 0 and a manager in any user session
// reach the same objects.
#define EVENT_FUNC_ENABLE   L"Global\\Norvik Ventalo Func Enable Event"
#define EVENT_FUNC_DISABLE  L"Global\\Norvik Ventalo Func Disable Event"
#define EVENT_REMIND_LATER  L"Global\\Norvik Ventalo Remind Later Event"
#define EVENT_TIME_RESET    L"Global\\Norvik Ventalo Time Reset Event"
#define EVENT_TIME_UPDATE   L"Global\\Norvik Ventalo Time Update Event"
#define EVENT_CONFIG_UPDATE L"Global\\Norvik Ventalo Config Update Event"

#define VENTALO_SERVICE_NAME  L"VentaloService"
#define VENTALO_SERVICE_EXE   L"VentaloSrv.exe"
#define VENTALO_MANAGER_EXE   L"VentaloMgr.exe"

// The service's source in the Application log, registered by the installer.
#define VENTALO_EVENT_SOURCE L"Norvik Ventalo"
#define VENTALO_EVENT_SOURCE_KEY L"SYSTEM\\CurrentControlSet\\Services\\EventLog\\Application\\Norvik Ventalo"
