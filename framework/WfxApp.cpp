/*
 * Runs a program from its entry to its exit code. The CWinApp constructor registers the object
 * that WfxWinMain looks up, so the object must exist before the entry is called. WfxWinMain then
 * goes through InitInstance to Run, which offers each message to PreTranslateMessage before
 * dispatching it. When the frame held in m_pMainWnd is destroyed, its PostNcDestroy posts WM_QUIT,
 * and Run keeps that message's wParam as the exit code.
 */
#include "WfxApp.h"

#include "ScopedHandles.h"
#include "WfxThreadState.h"

namespace {

CWinApp* g_pApp = nullptr;

}  // namespace

CWinApp::CWinApp(LPCWSTR pszAppName) : m_pszAppName(pszAppName)
{
    g_pApp = this;
}

CWinApp::~CWinApp()
{
    // Another application object may have registered since; its entry then stays.
    if (g_pApp == this)
        g_pApp = nullptr;
}

CWinApp* WfxGetApp()
{
    return g_pApp;
}

BOOL CWinApp::InitInstance()
{
    return TRUE;
}

int CWinApp::ExitInstance()
{
    return m_nExitCode;
}

BOOL CWinApp::PreTranslateMessage(MSG* pMsg)
{
    if (WfxWalkPreTranslate(nullptr, pMsg))
        return TRUE;
    // The main window sees what goes to other top-level windows of this
    // thread as well (its accelerators apply to the whole thread).
    HWND hWndMain = m_pMainWnd ? m_pMainWnd->GetSafeHwnd() : nullptr;
    // Messages for the main window's own tree stop here; the rest, including thread messages with
    // a null hwnd, are offered to the main window below.
    if (!hWndMain || (pMsg->hwnd && ::GetAncestor(pMsg->hwnd, GA_ROOT) == hWndMain))
        return FALSE;
    return m_pMainWnd->PreTranslateMessage(pMsg);
}

int CWinApp::Run()
{
    MSG msg;
    for (;;) {
        // An empty queue is the idle moment at which the temporary maps are dropped, before
        // GetMessageW blocks.
        if (!::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE))
            WfxDeleteTempMaps();
        const BOOL bResult = ::GetMessageW(&msg, nullptr, 0, 0);
        if (bResult == 0) {
            m_nExitCode = static_cast<int>(msg.wParam);
            break;
        }
        if (bResult == -1)
            continue;
        if (!PreTranslateMessage(&msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
    }
    WfxDeleteTempMaps();
    return ExitInstance();
}

int WfxWinMain(HINSTANCE hInstance, LPWSTR lpCmdLine, int nCmdShow)
{
    CWinApp* pApp = WfxGetApp();
    if (!pApp)
        return -1;
    pApp->m_hInstance = hInstance;
    pApp->m_lpCmdLine = lpCmdLine ? lpCmdLine : L"";
    pApp->m_nCmdShow = nCmdShow;
    if (!pApp->InitInstance())
        return pApp->ExitInstance();
    return pApp->Run();
}

BOOL CFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd)
{
    HINSTANCE hInstance = ::GetModuleHandleW(nullptr);
    m_hIcon = ::LoadIconW(hInstance, MAKEINTRESOURCEW(nIDResource));
    m_hAccelTable = ::LoadAcceleratorsW(hInstance, MAKEINTRESOURCEW(nIDResource));
    CMenuHandle menu(::LoadMenuW(hInstance, MAKEINTRESOURCEW(nIDResource)));
    // PostNcDestroy sets this again if the window comes into being but is destroyed during
    // creation, which tells the code below that the menu went with it.
    m_bWindowEnded = FALSE;
    const BOOL bCreated = CreateEx(0, nullptr, L"", dwDefaultStyle, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                                   CW_USEDEFAULT, pParentWnd ? pParentWnd->GetSafeHwnd() : nullptr, menu.get());
    // A window destroys its menu, also one refused during its creation.
    if (bCreated || m_bWindowEnded)
        menu.release();
    return bCreated;
}

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCTW& cs)
{
    // The class takes m_hIcon, so LoadFrame loads the icon before it creates the window.
    if (!cs.lpszClass)
        cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorW(nullptr, IDC_ARROW),
                                           reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1), m_hIcon);
    cs.dwExStyle |= WS_EX_CLIENTEDGE;
    return cs.lpszClass != nullptr;
}

BOOL CFrameWnd::PreTranslateMessage(MSG* pMsg)
{
    return m_hAccelTable && pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST
           && ::TranslateAcceleratorW(m_hWnd, m_hAccelTable, pMsg);
}

BOOL CFrameWnd::OnCmdMsg(UINT nID, int)
{
    if (nID != ID_APP_EXIT)
        return FALSE;
    // Posted rather than sent, so the command handler returns before the frame closes.
    PostMessage(WM_CLOSE);
    return TRUE;
}

BOOL CFrameWnd::OnCommand(WPARAM wParam, LPARAM)
{
    return OnCmdMsg(LOWORD(wParam), HIWORD(wParam));
}

LRESULT CFrameWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        if (Default() == -1)
            return -1;
        return OnCreate(reinterpret_cast<LPCREATESTRUCTW>(lParam));
    case WM_SETFOCUS:
        OnSetFocus(reinterpret_cast<HWND>(wParam));
        return 0;
    default:
        return CWnd::WindowProc(message, wParam, lParam);
    }
}

int CFrameWnd::OnCreate(LPCREATESTRUCTW)
{
    return 0;
}

void CFrameWnd::OnSetFocus(HWND)
{
    Default();
}

void CFrameWnd::PostNcDestroy()
{
    m_bWindowEnded = TRUE;
    CWinApp* pApp = WfxGetApp();
    if (pApp && pApp->m_pMainWnd == this) {
        // Cleared because the loop may still fetch messages before WM_QUIT, and
        // PreTranslateMessage must not reach the ended frame through this pointer.
        pApp->m_pMainWnd = nullptr;
        ::PostQuitMessage(0);
    }
}
