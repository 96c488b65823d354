// The manager's private window messages, in one place.
#pragma once

#include <windows.h>

// Dialog thread -> main frame: the dialogs are done.
constexpr UINT WM_DIALOGS_DONE = WM_USER + 222;
// Start-up -> main frame: run a dialog (lParam: the page state).
constexpr UINT WM_START_DIALOG = WM_USER + 301;
// Time Update worker -> settings page: the usage hours changed.
constexpr UINT WM_TIME_UPDATE = WM_USER + 302;
// Fade-out end -> dialog: end through OnOK / OnCancel.
constexpr UINT WM_END_DIALOG_OK = WM_USER + 401;
constexpr UINT WM_END_DIALOG_CANCEL = WM_USER + 402;
// Combo box -> settings page, sent after every selection the user makes:
// wParam 0, lParam a ComboSelInfo that lives only during the call.
constexpr UINT WM_COMBO_SELCHANGE = WM_USER + 1001;
