// Resource identifiers of VentaloMgr.
#pragma once

// Application icon; the main frame's menu and accelerator table share the id.
#define IDR_MAINFRAME 128

// Dialog templates.
#define IDD_WELCOME 129
#define IDD_MESSAGE 131

// Buttons of the dialog templates.
#define IDC_BTN_OK 1001
#define IDC_BTN_CANCEL 1002
#define IDC_BTN_LATER 1004
#define IDC_BTN_CLOSE 1005
#define IDC_BTN_MINIMIZE 1006
// The window the pages lay over their painted check box (not in a template).
#define IDC_CHECKBOX 1007

// Commands of the accelerator table: Enter and Esc.
#define ID_ACCEL_ENTER 32771
#define ID_ACCEL_ESC 32772
// The main frame's menu.
#define ID_APP_EXIT 0xE141
