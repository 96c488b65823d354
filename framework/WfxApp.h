// The application object and the frame window: one CWinApp per program runs
// InitInstance, the main thread's message loop and ExitInstance; a CFrameWnd
// is a top-level window loaded with its menu, accelerators and icon from one
// resource id, whose destruction ends the loop when it is the main window.
#pragma once

#include <windows.h>

#include "WfxWnd.h"

// A frame style bit of the framework (in the low word, which the system
// leaves to the window class): the title follows the open document. Frames
// here have no documents, so it only travels with the style.
constexpr DWORD FWS_ADDTOTITLE = 0x00008000;
// The id of a frame's first pane (its view).
constexpr UINT AFX_IDW_PANE_FIRST = 0xE900;
// File, Exit: a macro, since resource scripts name it in their menus.
#define ID_APP_EXIT 0xE141

class CWinApp {
public:
    // The one application object of the program; pszAppName may be null.
    explicit CWinApp(LPCWSTR pszAppName = nullptr);
    virtual ~CWinApp();
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    // TRUE runs the message loop; FALSE ends the program after ExitInstance.
    virtual BOOL InitInstance();
    // The main thread's message loop until WM_QUIT; returns ExitInstance().
    virtual int Run();
    // Returns the program's exit code (WM_QUIT's wParam, 0 without a loop).
    virtual int ExitInstance();
    // Offers a queued message to its window's objects and to the main window.
    virtual BOOL PreTranslateMessage(MSG* pMsg);

    HINSTANCE m_hInstance = nullptr;
    LPCWSTR m_lpCmdLine = L"";  // the arguments after the program name
    int m_nCmdShow = SW_SHOWNORMAL;
    LPCWSTR m_pszAppName;
    // The window whose destruction ends the message loop; not owned.
    CWnd* m_pMainWnd = nullptr;

protected:
    int m_nExitCode = 0;
};

// The program's application object, or null.
CWinApp* WfxGetApp();

// The program's entry after the C runtime: InitInstance, then Run or
// ExitInstance. Returns the exit code.
int WfxWinMain(HINSTANCE hInstance, LPWSTR lpCmdLine, int nCmdShow);

class CFrameWnd : public CWnd {
public:
    // Creates the frame from resource nIDResource: its menu, its accelerator
    // table (used by PreTranslateMessage) and its icon (for the framework's
    // frame class). FALSE when the window could not be made.
    BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                   CWnd* pParentWnd = nullptr);

    // A frame gets the framework's frame class and a client edge.
    BOOL PreCreateWindow(CREATESTRUCTW& cs) override;
    // The frame's accelerators.
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // A command by id (menu, accelerator, control); TRUE when handled.
    // ID_APP_EXIT closes the frame.
    virtual BOOL OnCmdMsg(UINT nID, int nCode);

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // WM_CREATE after the default handling; -1 ends the creation.
    virtual int OnCreate(LPCREATESTRUCTW lpCreateStruct);
    virtual void OnSetFocus(HWND hWndOld);
    // The main window's end posts WM_QUIT. Overrides call this too.
    void PostNcDestroy() override;

    // From the executable's resources, which free it with the module.
    HACCEL m_hAccelTable = nullptr;
    HICON m_hIcon = nullptr;

private:
    // Set when a window of this frame has ended (and destroyed its menu).
    BOOL m_bWindowEnded = FALSE;
};
