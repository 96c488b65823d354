#include "MainFrame.h"

#include <algorithm>

#include "DialogDispatch.h"
#include "DialogState.h"
#include "DisplayScale.h"
#include "LangClass.h"
#include "ManagerNames.h"
#include "ManagerPlatform.h"
#include "Policies.h"
#include "ScopedHandles.h"
#include "SettingsStore.h"
#include "Texts.h"
#include "VentaloNames.h"

namespace {

// How long the frame waits for the dialog thread when it stops the dialogs.
const DWORD kDialogThreadWaitMs = 1500;
// How often it looks for a dialog window published after closing began.
const DWORD kLookAgainMs = 20;

// Only the main thread touches it.
CKernelHandle g_hDialogThread;

// A policy that forces reminders on or off is what the settings page shows.
bool RemindingOn()
{
    Policies policies;
    ReadPolicies(&policies);
    if (policies.bSet[PolicyRemindersEnabled])
        return policies.dwValue[PolicyRemindersEnabled] == 1;
    DWORD dwAllow = 0;
    return ReadRegistryDword(VALUE_ALLOW_REMINDING, &dwAllow) && dwAllow == 1;
}

void PostCloseTo(HWND hWnd)
{
    if (hWnd)
        ::PostMessageW(hWnd, WM_CLOSE, 0, 0);
}

}  // namespace

BOOL CMainFrame::PreCreateWindow(CREATESTRUCTW& cs)
{
    if (!CFrameWnd::PreCreateWindow(cs))
        return FALSE;
    cs.dwExStyle &= ~WS_EX_CLIENTEDGE;
    // A second start finds this frame by its class and title.
    if (!RegisterNamedWndClass(MAIN_FRAME_CLASS_NAME, 0, nullptr, nullptr, nullptr))
        return FALSE;
    cs.lpszClass = MAIN_FRAME_CLASS_NAME;
    return TRUE;
}

BOOL CMainFrame::OnCmdMsg(UINT nID, int nCode)
{
    if (m_wndView.GetSafeHwnd() && m_wndView.OnCommand(MAKEWPARAM(nID, nCode), 0))
        return TRUE;
    return CFrameWnd::OnCmdMsg(nID, nCode);
}

int CMainFrame::OnCreate(LPCREATESTRUCTW lpCreateStruct)
{
    if (CFrameWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    if (!m_wndView.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(0, 0, 0, 0), this,
                          AFX_IDW_PANE_FIRST))
        return -1;
    ComputeDisplayScale();
    g_fTextScale = g_fDisplayScale;
    g_hWndMainFrame = m_hWnd;
    g_nLangClass = LangClassFromSection(g_strLangSection);
    m_bDialogsStopped = FALSE;
    return 0;
}

void CMainFrame::OnSetFocus(HWND)
{
    m_wndView.SetFocus();
}

LRESULT CMainFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_DIALOGS_DONE:
        StopDialogs();
        PostMessage(WM_CLOSE);
        break;
    case WM_DESTROY:
    case WM_CLOSE:
        if (!m_bDialogsStopped)
            StopDialogs();
        break;
    case WM_START_DIALOG:
        StartDialogThread(wParam, lParam);
        break;
    default:
        break;
    }
    return CFrameWnd::WindowProc(message, wParam, lParam);
}

void CMainFrame::StartDialogThread(WPARAM wParam, LPARAM lParam)
{
    // One start per manager: a second request while a dialog is open is ignored.
    if (g_nDialogState != DialogStateNone)
        return;
    const int nState = DialogStateForRequest(wParam, lParam, wParam == 0 && lParam == 0 && RemindingOn());
    if (nState == DialogStateNone)
        PostMessage(WM_CLOSE);
    else
        g_nDialogState = nState;
    // Started also for a rejected request: it shows nothing and ends at once.
    g_hDialogThread.reset(g_managerPlatform.pfnCreateThread(nullptr, 0, DialogThreadProc, nullptr, 0, nullptr));
    // Without it nothing would ever end this manager, and it would hold the
    // session's App Event, refusing every later start, until logoff.
    if (!g_hDialogThread)
        PostMessage(WM_CLOSE);
}

void CMainFrame::StopDialogs()
{
    // Only the first stop closes the dialogs; after the dialog thread's own
    // end there is nothing left to close.
    const bool bClose = g_bClosing.exchange(1) == 0;
    HWND hClosed[2] = {};
    const DWORD dwStart = ::GetTickCount();
    for (;;) {
        // A dialog that was being created when closing began publishes its
        // window later: each window published meanwhile is closed too.
        if (bClose) {
            const HWND hDialogs[2] = {g_hWndWelcomeDlg, g_hWndMessageDlg};
            for (int i = 0; i < 2; ++i) {
                if (hDialogs[i] != hClosed[i])
                    PostCloseTo(hClosed[i] = hDialogs[i]);
            }
        }
        if (!g_hDialogThread)
            break;
        const DWORD dwElapsed = ::GetTickCount() - dwStart;
        if (dwElapsed >= kDialogThreadWaitMs) {
            g_bDialogThreadAbandoned = true;
            break;
        }
        if (::WaitForSingleObject(g_hDialogThread.get(), std::min(kDialogThreadWaitMs - dwElapsed, kLookAgainMs)) ==
            WAIT_OBJECT_0)
            break;
    }
    g_hDialogThread.reset();
    m_bDialogsStopped = TRUE;
}
