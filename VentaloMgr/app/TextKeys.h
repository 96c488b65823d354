// The keys of the manager's texts in universe.ini, each with the English
// default that is shown when the file, the section or the key is missing.
// "###" stands for the product title unless noted otherwise.
#pragma once

#include <windows.h>

struct TextKey {
    LPCWSTR pszKey;
    LPCWSTR pszDefault;
};

inline constexpr TextKey IDS_NAME_VENTALOMGR = {L"IDS_NAME_VENTALOMGR", L"Norvik Ventalo"};
inline constexpr TextKey IDS_REMINDPAGE_MESSAGE1 = {
    L"IDS_REMINDPAGE_MESSAGE1",
    L"Your notebook has been working great for a while now. It's time to check and clean the fan filters to "
    L"ensure your notebook's optimized cooling and system performance."};
inline constexpr TextKey IDS_REMINDPAGE_MESSAGE2 = {
    L"IDS_REMINDPAGE_MESSAGE2", L"Check your notebook's user manual for the fan filter handling instructions."};
inline constexpr TextKey IDS_REMINDPAGE_DONT = {L"IDS_REMINDPAGE_DONT", L"Do not show this message again."};
inline constexpr TextKey IDS_SETTINGPAGE_MESSAGE1 = {
    L"IDS_SETTINGPAGE_MESSAGE1",
    L"### is a program that gives you regular reminders to check and clean fan filters to help ensure optimized "
    L"cooling and system performance."};
inline constexpr TextKey IDS_SETTINGPAGE_MESSAGE2 = {L"IDS_SETTINGPAGE_MESSAGE2", L"### status"};
// Here "###" stands for the usage hours (LoadUsageHoursText).
inline constexpr TextKey IDS_SETTINGPAGE_MESSAGE3 = {L"IDS_SETTINGPAGE_MESSAGE3",
                                                     L"Estimated fan filter usage time: ### hour(s)"};
inline constexpr TextKey IDS_SETTINGPAGE_RESET = {L"IDS_SETTINGPAGE_RESET", L"Reset the usage time."};
inline constexpr TextKey IDS_ENABLE = {L"IDS_ENABLE", L"enable"};
inline constexpr TextKey IDS_DISABLE = {L"IDS_DISABLE", L"disable"};
inline constexpr TextKey IDS_OK = {L"IDS_OK", L"OK"};
inline constexpr TextKey IDS_REMINDLATER = {L"IDS_REMINDLATER", L"Remind me later"};
inline constexpr TextKey IDS_CANCEL = {L"IDS_CANCEL", L"Cancel"};
// What screen readers call the minimise and close buttons, which show only
// a picture.
inline constexpr TextKey IDS_MINIMIZE = {L"IDS_MINIMIZE", L"Minimize"};
inline constexpr TextKey IDS_CLOSE = {L"IDS_CLOSE", L"Close"};
// Two blanks after the placeholder.
inline constexpr TextKey IDS_REMINDRESULT_MESSAGE1 = {
    L"IDS_REMINDRESULT_MESSAGE1", L"Use ###  to enable or disable automatic fan filter cleaning reminders."};
inline constexpr TextKey IDS_SETTINGRESULT_MESSAGE1 = {L"IDS_SETTINGRESULT_MESSAGE1", L"### is disabled."};
inline constexpr TextKey IDS_SETTINGRESULT_MESSAGE2 = {
    L"IDS_SETTINGRESULT_MESSAGE2",
    L"Fan filter cleaning reminders will no longer appear. Remember to check and clean the fan filters regularly "
    L"to ensure optimized cooling and system performance. You may use the ### application to enable the "
    L"automatic cleaning reminders again."};
inline constexpr TextKey IDS_SETTINGRESULT_MESSAGE3 = {L"IDS_SETTINGRESULT_MESSAGE3", L"### is enabled."};
inline constexpr TextKey IDS_SETTINGRESULT_MESSAGE4 = {
    L"IDS_SETTINGRESULT_MESSAGE4",
    L"Fan filter cleaning reminders will appear regularly after continued use of your notebook, advising you to "
    L"check and clean fan filters to ensure optimized cooling and system performance. You may use the ### "
    L"application to enable or disable the automatic cleaning reminders."};
inline constexpr TextKey IDS_SETTINGRESULT_RESET = {L"IDS_SETTINGRESULT_RESET", L"Reset"};
// On the settings page while a Group Policy value is in force.
inline constexpr TextKey IDS_SETTINGPAGE_MANAGED = {L"IDS_SETTINGPAGE_MANAGED",
                                                    L"Some settings are managed by your organization."};
