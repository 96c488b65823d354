// The names by which managers of one user session find each other: the two
// session events (no "Global\" prefix, so each session has its own) and the
// hidden main frame's class and title.
#pragma once

#include <windows.h>

// Exists while a manager runs in the session.
#define MANAGER_APP_EVENT_NAME            L"Norvik Ventalo Manager App Event"
// Exists while a manager runs that the user (not a reminder) started.
#define MANAGER_USER_EXECUTED_EVENT_NAME  L"Norvik Ventalo Manager User Executed Event"

// A literal, not formatted from the load address: the programs are
// relocatable, and a second start must find the frame wherever it loaded.
#define MAIN_FRAME_CLASS_NAME             L"Afx:00400000:0"
#define MAIN_FRAME_TITLE                  L"Norvik Ventalo Manager MainFrm"

// The dialogs of a running manager are top-level windows of this class
// titled with the product title.
#define MANAGER_DIALOG_CLASS_NAME         L"#32770"
