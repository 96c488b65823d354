// Every key of the manager's texts, for the tests that walk them all.
#pragma once

#include "TextKeys.h"

inline constexpr TextKey kEveryTextKey[] = {
    IDS_NAME_VENTALOMGR,        IDS_REMINDPAGE_MESSAGE1,    IDS_REMINDPAGE_MESSAGE2,    IDS_REMINDPAGE_DONT,
    IDS_SETTINGPAGE_MESSAGE1,   IDS_SETTINGPAGE_MESSAGE2,   IDS_SETTINGPAGE_MESSAGE3,   IDS_SETTINGPAGE_RESET,
    IDS_ENABLE,                 IDS_DISABLE,                IDS_OK,                     IDS_REMINDLATER,
    IDS_CANCEL,                 IDS_MINIMIZE,               IDS_CLOSE,
    IDS_REMINDRESULT_MESSAGE1,  IDS_SETTINGRESULT_MESSAGE1, IDS_SETTINGRESULT_MESSAGE2,
    IDS_SETTINGRESULT_MESSAGE3, IDS_SETTINGRESULT_MESSAGE4, IDS_SETTINGRESULT_RESET,   IDS_SETTINGPAGE_MANAGED,
};

// The texts that carry an access key, by the page that shows them together,
// in the page's reading order: every button caption but OK and Cancel (Enter
// and Esc serve those), and every check box label. The minimise and close
// buttons show no text, the result message only OK.
enum class KeyedControl { Button, CheckBox };

struct KeyedText {
    TextKey key;
    KeyedControl control;
};

struct AccessKeyPage {
    const char* pszName;
    int nState;  // the dialog state that shows the page
    KeyedText keyed[2];
    int nKeyed;
};

inline constexpr AccessKeyPage kAccessKeyPages[] = {
    {"Reminder", 1, {{IDS_REMINDLATER, KeyedControl::Button}, {IDS_REMINDPAGE_DONT, KeyedControl::CheckBox}}, 2},
    {"SettingsOn", 2, {{IDS_SETTINGPAGE_RESET, KeyedControl::CheckBox}, {}}, 1},
};

// The captions without an access key.
inline constexpr TextKey kCaptionsWithoutAccessKey[] = {IDS_OK, IDS_CANCEL};
