#include "VentaloMgrApp.h"

#include <commctrl.h>

#include <new>

#include "DialogDispatch.h"
#include "MainFrame.h"
#include "ManagerNames.h"
#include "ManagerPlatform.h"
#include "ModuleDirectory.h"
#include "SettingsStore.h"
#include "Texts.h"

CKernelHandle g_hAppEvent;
CKernelHandle g_hUserExecutedEvent;

namespace {

// A running manager is given this long (15 looks, 100 ms apart) to close.
const int kCloseWaitLooks = 15;
const DWORD kCloseWaitStepMs = 100;
const UINT kFrameResourceId = 128;

bool SessionEventExists(LPCWSTR pszName)
{
    CKernelHandle event(::OpenEventW(SYNCHRONIZE, FALSE, pszName));
    return static_cast<bool>(event);
}

HWND FindRunningDialog()
{
    return ::FindWindowW(MANAGER_DIALOG_CLASS_NAME, g_strProductTitle);
}

HWND FindRunningFrame()
{
    return ::FindWindowW(MAIN_FRAME_CLASS_NAME, MAIN_FRAME_TITLE);
}

void BringToFront(HWND hWnd)
{
    // The dialog can be minimised; in front it must also be seen.
    if (::IsIconic(hWnd))
        ::ShowWindow(hWnd, SW_RESTORE);
    ::SetForegroundWindow(hWnd);
}

// Closes the running manager's dialog, which ends that manager, and waits
// for its frame to go. FALSE when it is still there after 1.5 s.
BOOL CloseAndWait(HWND hWndDialog)
{
    ::PostMessageW(hWndDialog, WM_CLOSE, 0, 0);
    for (int i = 0; i < kCloseWaitLooks; ++i) {
        ::Sleep(kCloseWaitStepMs);
        if (!FindRunningFrame())
            return TRUE;
    }
    return FALSE;
}

// The directory of the installation, else the program's own.
void InitTextsFromInstallation()
{
    WCHAR szDirectory[MAX_PATH] = L"";
    if (!ReadInstalledDir(szDirectory) && !GetModuleDirectory(szDirectory))
        szDirectory[0] = L'\0';
    InitTexts(szDirectory);
}

}  // namespace

BOOL CVentaloMgrApp::InitInstance()
{
    const StartMode nStartMode = ParseStartMode(m_lpCmdLine);
    InitTextsFromInstallation();

    if (SessionEventExists(MANAGER_APP_EVENT_NAME) && !SettleWithRunningManager(nStartMode))
        return FALSE;

    // Whoever creates the App Event first runs; this also turns away a start
    // that raced a closing manager which has removed its frame but not ended.
    g_hAppEvent.reset(::CreateEventW(nullptr, FALSE, FALSE, MANAGER_APP_EVENT_NAME));
    if (!g_hAppEvent || ::GetLastError() == ERROR_ALREADY_EXISTS)
        return FALSE;
    if (IsUserStart(nStartMode))
        g_hUserExecutedEvent.reset(::CreateEventW(nullptr, FALSE, FALSE, MANAGER_USER_EXECUTED_EVENT_NAME));

    INITCOMMONCONTROLSEX icc = {sizeof(icc), 0xFF | ICC_WIN95_CLASSES};
    ::InitCommonControlsEx(&icc);

    if (!CWinApp::InitInstance())
        return FALSE;
    return CreateMainFrame(nStartMode);
}

BOOL CVentaloMgrApp::SettleWithRunningManager(StartMode nStartMode)
{
    HWND hWndDialog = FindRunningDialog();
    if (!hWndDialog)
        return FALSE;
    const bool bRunningUserStarted = SessionEventExists(MANAGER_USER_EXECUTED_EVENT_NAME);
    switch (DecideRunningManagerAction(nStartMode, bRunningUserStarted)) {
    case RunningManagerAction::BringToFront:
        BringToFront(hWndDialog);
        return FALSE;
    case RunningManagerAction::Quit:
        return FALSE;
    case RunningManagerAction::CloseAndStart:
        return CloseAndWait(hWndDialog);
    }
    return FALSE;
}

BOOL CVentaloMgrApp::CreateMainFrame(StartMode nStartMode)
{
    m_pMainFrame.reset(new (std::nothrow) CMainFrame);
    if (!m_pMainFrame)
        return FALSE;
    m_pMainWnd = m_pMainFrame.get();
    // Without its window the frame could never end the message loop.
    if (!m_pMainFrame->LoadFrame(kFrameResourceId, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE)) {
        m_pMainWnd = nullptr;
        return FALSE;
    }
    HICON hIcon = ::LoadIconW(m_hInstance, MAKEINTRESOURCEW(kFrameResourceId));
    m_pMainFrame->SetIcon(hIcon, TRUE);
    m_pMainFrame->SetIcon(hIcon, FALSE);
    m_pMainFrame->SetWindowText(MAIN_FRAME_TITLE);
    m_pMainFrame->ShowWindow(SW_HIDE);
    m_pMainFrame->UpdateWindow();

    const StartRequest request = MakeStartRequest(nStartMode);
    m_pMainFrame->PostMessage(WM_START_DIALOG, request.wParam, request.lParam);
    return TRUE;
}

int CVentaloMgrApp::ExitInstance()
{
    g_hUserExecutedEvent.reset();
    g_hAppEvent.reset();
    return CWinApp::ExitInstance();
}

int ManagerWinMain(HINSTANCE hInstance, LPWSTR lpCmdLine, int nCmdShow)
{
    const int nExitCode = WfxWinMain(hInstance, lpCmdLine, nCmdShow);
    if (g_bDialogThreadAbandoned)
        g_managerPlatform.pfnExitProcess(static_cast<UINT>(nExitCode));
    return nExitCode;
}
