// The manager's main window. It is never shown: it gives the application a
// main window and a message loop on the main thread, takes the start
// request, runs the dialogs on a thread of their own and ends the
// application when they are done or when it is told to close.
#pragma once

#include "ChildView.h"
#include "WfxApp.h"

// What the frame is told, besides WM_CLOSE:
// start-up -> frame: run a dialog (lParam: the page state);
constexpr UINT WM_START_DIALOG = WM_USER + 301;
// dialog thread -> frame: the dialogs are done.
constexpr UINT WM_DIALOGS_DONE = WM_USER + 222;

class CMainFrame : public CFrameWnd {
public:
    BOOL PreCreateWindow(CREATESTRUCTW& cs) override;
    // Commands go to the view first.
    BOOL OnCmdMsg(UINT nID, int nCode) override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    int OnCreate(LPCREATESTRUCTW lpCreateStruct) override;
    void OnSetFocus(HWND hWndOld) override;

private:
    void StartDialogThread(WPARAM wParam, LPARAM lParam);
    void StopDialogs();

    CChildView m_wndView;
    BOOL m_bDialogsStopped = FALSE;
};
