// The manager's application object: reads the start mode from the command
// line, sets up the texts, settles with a manager already running in the
// session, and creates the hidden main frame that opens the dialogs.
#pragma once

#include <memory>

#include "MainFrame.h"
#include "ScopedHandles.h"
#include "StartMode.h"
#include "WfxApp.h"

// Held while this manager runs: the session's App Event, and the User
// Executed Event when the user (not a reminder) started it.
extern CKernelHandle g_hAppEvent;
extern CKernelHandle g_hUserExecutedEvent;

class CVentaloMgrApp : public CWinApp {
public:
    CVentaloMgrApp() : CWinApp(nullptr) {}

    BOOL InitInstance() override;
    int ExitInstance() override;

private:
    // Settles with a manager already running in the session; FALSE ends
    // this start.
    BOOL SettleWithRunningManager(StartMode nStartMode);
    // Creates the hidden frame and posts it the start request.
    BOOL CreateMainFrame(StartMode nStartMode);

    std::unique_ptr<CMainFrame> m_pMainFrame;
};

// The program's entry: runs the one application object, then ends the
// process at once (g_managerPlatform.pfnExitProcess) when a dialog thread did
// not end in time and may still use the program's globals, before the runtime
// destroys them under it. Returns the exit code otherwise.
int ManagerWinMain(HINSTANCE hInstance, LPWSTR lpCmdLine, int nCmdShow);
