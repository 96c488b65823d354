/*
 * Defines the shared dialog state, initially without request or open dialog.
 */
#include "DialogState.h"

std::atomic<int> g_nDialogState(DialogStateNone);
std::atomic<HWND> g_hWndWelcomeDlg(nullptr);
std::atomic<HWND> g_hWndMessageDlg(nullptr);
