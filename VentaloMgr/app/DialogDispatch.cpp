#include "DialogDispatch.h"

#include "DialogState.h"
#include "MainFrame.h"
#include "MessageDlg.h"
#include "WelcomeDlg.h"

std::atomic<LONG> g_bClosing{0};
std::atomic<HWND> g_hWndMainFrame{nullptr};
bool g_bDialogThreadAbandoned = false;

int DialogStateForRequest(WPARAM wParam, LPARAM lParam, bool bRemindingOn)
{
    if (wParam == 0) {
        if (lParam == 1)
            return DialogStateRemind;
        if (lParam == 0)
            return bRemindingOn ? DialogStateSettingsOn : DialogStateSettingsOff;
        return DialogStateNone;
    }
    if (wParam == 1 && lParam >= DialogStateRemind && lParam <= DialogStateTimeReset)
        return static_cast<int>(lParam);
    return DialogStateNone;
}

DWORD WINAPI DialogThreadProc(LPVOID)
{
    const int nPage = g_nDialogState;
    if (nPage >= DialogStateRemind && nPage <= DialogStateSettingsOff) {
        CWelcomeDlg dialog;
        dialog.DoModal();
    }
    // The reminder or settings dialog leaves 4 to 7 behind when the choice
    // needs confirming; not once closing has begun (during the dialog's
    // fade-out, say): nobody would be left to close the message.
    if (IsResultState(g_nDialogState) && !g_bClosing.load()) {
        CMessageDlg message;
        message.DoModal();
    }
    if (g_bClosing.exchange(1) == 0)
        ::PostMessageW(g_hWndMainFrame, WM_DIALOGS_DONE, 0, 0);
    return 0;
}
