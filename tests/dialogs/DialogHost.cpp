/*
 * Runs the dialogs on a thread of their own and lets the test's thread follow them through the
 * global window handles, which it polls until a window is ready. The page state is global too, so
 * one run at a time can use it.
 */
#include "DialogHost.h"

#include "DialogState.h"
#include "DisplayScale.h"
#include "LangClass.h"
#include "MessageDlg.h"
#include "Texts.h"
#include "WelcomeDlg.h"

namespace {

// A dialog window that has faded in: visible, enabled and no longer layered.
HWND WaitForReady(const std::atomic<HWND>& window, DWORD dwTimeoutMs)
{
    // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 is 32
    // ms. A timeout of 0 returns null without looking.
    const DWORD dwStart = GetTickCount();
    while (GetTickCount() - dwStart < dwTimeoutMs) {
        // Read once, so the checks and the returned handle concern the same window.
        HWND hWnd = window;
        if (hWnd && IsWindowVisible(hWnd) && IsWindowEnabled(hWnd)
            && !(GetWindowLongW(hWnd, GWL_EXSTYLE) & WS_EX_LAYERED))
            return hWnd;
        Sleep(10);
    }
    return nullptr;
}

}  // namespace

CDialogRun::CDialogRun(int nState) : m_nState(nState)
{
    m_hThread = CreateThread(nullptr, 0, ThreadProc, this, 0, nullptr);
}

CDialogRun::~CDialogRun()
{
    // Asks again each round, since closing the page may be followed by a result message. Gives up
    // after 50 waits of 100 ms, about 5 seconds.
    for (int i = 0; i < 50 && m_hThread && WaitForSingleObject(m_hThread, 0) == WAIT_TIMEOUT; ++i) {
        if (HWND hWnd = g_hWndMessageDlg)
            PostMessageW(hWnd, WM_CLOSE, 0, 0);
        if (HWND hWnd = g_hWndWelcomeDlg)
            PostMessageW(hWnd, WM_CLOSE, 0, 0);
        WaitForSingleObject(m_hThread, 100);
    }
    if (m_hThread)
        CloseHandle(m_hThread);
}

DWORD WINAPI CDialogRun::ThreadProc(LPVOID pParam)
{
    CDialogRun* pRun = static_cast<CDialogRun*>(pParam);
    g_nDialogState = pRun->m_nState;
    if (g_nDialogState >= DialogStateRemind && g_nDialogState <= DialogStateSettingsOff) {
        CWelcomeDlg dialog;
        dialog.DoModal();
    }
    // Read again because the page may have changed it: a run begun at 1 can leave 4 here, which
    // opens the message.
    pRun->m_nStateAfterWelcome = g_nDialogState.load();
    if (IsResultState(g_nDialogState)) {
        pRun->m_bMessageShown = true;
        CMessageDlg message;
        message.DoModal();
    }
    return 0;
}

HWND CDialogRun::WaitForWelcome(DWORD dwTimeoutMs) const
{
    return WaitForReady(g_hWndWelcomeDlg, dwTimeoutMs);
}

HWND CDialogRun::WaitForMessage(DWORD dwTimeoutMs) const
{
    return WaitForReady(g_hWndMessageDlg, dwTimeoutMs);
}

BOOL CDialogRun::WaitForEnd(DWORD dwTimeoutMs) const
{
    // Also FALSE when the thread could not be created; a timeout of 0 just asks whether it has
    // ended.
    return m_hThread && WaitForSingleObject(m_hThread, dwTimeoutMs) == WAIT_OBJECT_0;
}

void InitDialogTexts(const std::wstring& directory)
{
    InitTexts(directory.c_str());
    g_nLangClass = LangClassFromSection(g_strLangSection);
}

// 1.0 gives 96; 1.5 gives 144, as 1.25 does.
int DpiForScale(float fScale)
{
    // 1.25 stands for every value from 121 to 144; the others are dpi / 96.
    return fScale == 1.25f ? 144 : static_cast<int>(fScale * 96.0f + 0.5f);
}

void SetDialogScale(float fScale)
{
    g_fDisplayScale = fScale;
    g_fTextScale = fScale;
}
