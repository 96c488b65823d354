#include "MainFrame.h"

#include "DialogDispatch.h"
#include "DialogState.h"
#include "DisplayScale.h"
#include "LangClass.h"
#include "ManagerMessages.h"
#include "ManagerNames.h"
#include "ScopedHandles.h"
#include "SettingsStore.h"
#include "Texts.h"
#include "VentaloNames.h"

namespace {

// How long the frame waits for the dialog thread when it stops the dialogs.
const DWORD kDialogThreadWaitMs = 1500;

// Only the main thread touches it.
CKernelHandle g_hDialogThread;
bool g_bDialogThreadAbandoned = false;

bool RemindingOn()
{
    DWORD dwAllow = 0;
    return ReadRegistryDword(VALUE_ALLOW_REMINDING, &dwAllow) && dwAllow == 1;
}

void PostCloseTo(HWND hWnd)
{
    if (hWnd)
        ::PostMessageW(hWnd, WM_CLOSE, 0, 0);
}

}  // namespace

bool CMainFrame::DialogThreadAbandoned()
{
    return g_bDialogThreadAbandoned;
}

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
    g_hDialogThread.reset(::CreateThread(nullptr, 0, DialogThreadProc, nullptr, 0, nullptr));
}

void CMainFrame::StopDialogs()
{
    if (g_bClosing.exchange(1) == 0) {
        PostCloseTo(g_hWndWelcomeDlg);
        PostCloseTo(g_hWndMessageDlg);
    }
    if (g_hDialogThread) {
        if (::WaitForSingleObject(g_hDialogThread.get(), kDialogThreadWaitMs) != WAIT_OBJECT_0)
            g_bDialogThreadAbandoned = true;
        g_hDialogThread.reset();
    }
    m_bDialogsStopped = TRUE;
}
