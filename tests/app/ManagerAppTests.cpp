// The manager's application object run in the test's own process, as the
// program runs it: start-up with its session events, the hidden frame, the
// start request, and the end of the message loop.
#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "DialogDispatch.h"
#include "DialogState.h"
#include "MainFrame.h"
#include "ManagerPlatform.h"
#include "TestPaths.h"
#include "TestSettings.h"
#include "TestTiming.h"
#include "VentaloMgrApp.h"

namespace {

// Written out here rather than taken from the product, so that a wrong name
// in the product fails.
const wchar_t kAppEvent[] = L"Norvik Ventalo Manager App Event";
const wchar_t kUserExecutedEvent[] = L"Norvik Ventalo Manager User Executed Event";
const wchar_t kFrameClass[] = L"Afx:00400000:0";
const wchar_t kFrameTitle[] = L"Norvik Ventalo Manager MainFrm";

// What the setup's uninstaller and a logoff do to a running manager.
void CloseTheFrame()
{
    PostMessageW(FindWindowW(kFrameClass, kFrameTitle), WM_CLOSE, 0, 0);
}

bool EventExists(const wchar_t* pszName)
{
    CKernelHandle event(OpenEventW(SYNCHRONIZE, FALSE, pszName));
    return static_cast<bool>(event);
}

}  // namespace

// Each test runs the manager as a process of its own would: its process-wide
// state as at a program's start.
class ManagerApp : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_bClosing = 0;
        g_nDialogState = DialogStateNone;
        g_hWndMainFrame = nullptr;
        g_bDialogThreadAbandoned = false;
    }

    // Starts the application object in this process as the program does.
    void Start(CVentaloMgrApp& app, LPCWSTR pszCommandLine)
    {
        ASSERT_FALSE(EventExists(kAppEvent)) << "no manager may run beside this test";
        app.m_hInstance = GetModuleHandleW(nullptr);
        app.m_lpCmdLine = pszCommandLine;
        ASSERT_TRUE(app.InitInstance());
    }
};

// A page number that names no page: the frame is made as always, the start
// request closes it, the loop ends and the events go.
TEST_F(ManagerApp, APageThatNamesNoPageRunsTheFrameAndEndsQuietly)
{
    CVentaloMgrApp app;
    ASSERT_NO_FATAL_FAILURE(Start(app, L"-page=0"));

    HWND hFrame = FindWindowW(kFrameClass, kFrameTitle);
    ASSERT_NE(nullptr, hFrame);
    ASSERT_NE(nullptr, app.m_pMainWnd);
    EXPECT_EQ(app.m_pMainWnd->GetSafeHwnd(), hFrame);
    EXPECT_FALSE(IsWindowVisible(hFrame));
    EXPECT_EQ(WS_OVERLAPPEDWINDOW, static_cast<DWORD>(GetWindowLongW(hFrame, GWL_STYLE)) & WS_OVERLAPPEDWINDOW);
    EXPECT_FALSE(GetWindowLongW(hFrame, GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
    EXPECT_NE(nullptr, GetMenu(hFrame));
    // The program's icon, big and small.
    HICON hIcon = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(128));
    ASSERT_NE(nullptr, hIcon);
    EXPECT_EQ(reinterpret_cast<LRESULT>(hIcon), SendMessageW(hFrame, WM_GETICON, ICON_BIG, 0));
    EXPECT_EQ(reinterpret_cast<LRESULT>(hIcon), SendMessageW(hFrame, WM_GETICON, ICON_SMALL, 0));
    // Its pane.
    HWND hView = GetDlgItem(hFrame, 0xE900);
    ASSERT_NE(nullptr, hView);
    EXPECT_TRUE(GetWindowLongW(hView, GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
    EXPECT_FALSE(GetWindowLongW(hView, GWL_STYLE) & WS_BORDER);
    // -page=0 is the user's start: both events exist while it runs.
    EXPECT_TRUE(EventExists(kAppEvent));
    EXPECT_TRUE(EventExists(kUserExecutedEvent));

    const DWORD dwStart = GetTickCount();
    EXPECT_EQ(0, app.Run());
    EXPECT_LT(GetTickCount() - dwStart, Stretched(1500));
    EXPECT_EQ(DialogStateNone, g_nDialogState.load());
    EXPECT_FALSE(IsWindow(hFrame));
    EXPECT_EQ(nullptr, app.m_pMainWnd);
    EXPECT_FALSE(EventExists(kAppEvent));
    EXPECT_FALSE(EventExists(kUserExecutedEvent));
}

namespace {

// Waits (at most 10 s) until the reminder or settings dialog is visible.
void WaitForTheWelcomeDialog()
{
    for (int i = 0; i < 1000 && !(g_hWndWelcomeDlg.load() && IsWindowVisible(g_hWndWelcomeDlg)); ++i)
        Sleep(10);
}

// Closes the frame once the reminder dialog shows, from another thread, as
// the system or a second manager would.
DWORD WINAPI CloseFrameWhenTheDialogShows(LPVOID pParam)
{
    DWORD* pdwClosedAt = static_cast<DWORD*>(pParam);
    WaitForTheWelcomeDialog();
    *pdwClosedAt = GetTickCount();
    CloseTheFrame();
    return 0;
}

}  // namespace

// A reminder's start holds the App Event only; closing its frame ends the
// reminder dialog and the loop.
TEST_F(ManagerApp, AReminderStartIsNotTheUsersAndClosesWithItsFrame)
{
    CVentaloMgrApp app;
    ASSERT_NO_FATAL_FAILURE(Start(app, L"-remind"));
    EXPECT_TRUE(EventExists(kAppEvent));
    EXPECT_FALSE(EventExists(kUserExecutedEvent));

    DWORD dwClosedAt = 0;
    CKernelHandle closer(CreateThread(nullptr, 0, CloseFrameWhenTheDialogShows, &dwClosedAt, 0, nullptr));
    EXPECT_EQ(0, app.Run());
    EXPECT_LT(GetTickCount() - dwClosedAt, Stretched(1500));
    EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(closer.get(), 5000));
    EXPECT_EQ(DialogStateRemind, g_nDialogState.load()) << "closed without a choice";
    EXPECT_EQ(nullptr, g_hWndWelcomeDlg.load());
    EXPECT_FALSE(EventExists(kAppEvent));
}

// A second start while this one runs, with no dialog to talk to, is refused
// and leaves the running one's events alone.
TEST_F(ManagerApp, AStartBesideARunningManagerWithoutADialogIsRefused)
{
    CKernelHandle running(CreateEventW(nullptr, FALSE, FALSE, kAppEvent));
    ASSERT_TRUE(running);
    ASSERT_NE(ERROR_ALREADY_EXISTS, GetLastError()) << "no manager may run beside this test";
    CVentaloMgrApp app;
    app.m_hInstance = GetModuleHandleW(nullptr);
    app.m_lpCmdLine = L"";
    EXPECT_FALSE(app.InitInstance());
    EXPECT_EQ(nullptr, FindWindowW(kFrameClass, kFrameTitle));
    EXPECT_FALSE(EventExists(kUserExecutedEvent));
    EXPECT_EQ(0, app.ExitInstance());
    EXPECT_TRUE(EventExists(kAppEvent)) << "the running manager's event is untouched";
}

// A universe.ini whose product title is empty: a second start must still
// look for the running manager's dialog by the default title, never for any
// untitled dialog, which may be another program's.
TEST_F(ManagerApp, AnEmptyTitleNeverClosesAnotherProgramsUntitledDialog)
{
    ScopedTempDirectory installation;
    const std::wstring ini = installation.Path() + L"universe.ini";
    ASSERT_TRUE(WritePrivateProfileStringW(L"Language", L"0x0400", L"EMPTYTITLE", ini.c_str()));
    ASSERT_TRUE(WritePrivateProfileStringW(L"EMPTYTITLE", L"IDS_NAME_VENTALOMGR", L"", ini.c_str()));
    ScopedSettingsRoot settings;
    settings.SetString(L"InstalledDir", installation.Path());

    // Another program's untitled dialog, and a manager said to be running.
    HWND hOther = CreateWindowExW(0, L"#32770", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, hOther);
    CKernelHandle running(CreateEventW(nullptr, FALSE, FALSE, kAppEvent));
    ASSERT_TRUE(running);
    ASSERT_NE(ERROR_ALREADY_EXISTS, GetLastError()) << "no manager may run beside this test";

    CVentaloMgrApp app;
    app.m_hInstance = GetModuleHandleW(nullptr);
    app.m_lpCmdLine = L"";
    EXPECT_FALSE(app.InitInstance()) << "no running manager's dialog to talk to";
    EXPECT_EQ(0, app.ExitInstance());
    MSG msg;
    EXPECT_FALSE(PeekMessageW(&msg, hOther, WM_CLOSE, WM_CLOSE, PM_REMOVE)) << "the untitled dialog was told to close";
    EXPECT_TRUE(IsWindow(hOther));
    DestroyWindow(hOther);
    EXPECT_TRUE(EventExists(kAppEvent)) << "the running manager's event is untouched";
}

namespace {

HANDLE WINAPI FailToCreateThread(LPSECURITY_ATTRIBUTES, SIZE_T, LPTHREAD_START_ROUTINE, LPVOID, DWORD, LPDWORD)
{
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
}

// Stands in for the logoff that would otherwise be the only end, unless
// the test is done first.
DWORD WINAPI CloseFrameAfterThreeSeconds(LPVOID hDone)
{
    if (WaitForSingleObject(hDone, Stretched(3000)) == WAIT_TIMEOUT)
        CloseTheFrame();
    return 0;
}

}  // namespace

// A dialog thread that cannot start ends the manager at once, giving the
// session's App Event back for the next start.
TEST_F(ManagerApp, ADialogThreadThatCannotStartEndsTheManager)
{
    CVentaloMgrApp app;
    ASSERT_NO_FATAL_FAILURE(Start(app, L"-remind"));
    g_managerPlatform.pfnCreateThread = FailToCreateThread;
    CKernelHandle done(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    CKernelHandle watchdog(CreateThread(nullptr, 0, CloseFrameAfterThreeSeconds, done.get(), 0, nullptr));
    const DWORD dwStart = GetTickCount();
    EXPECT_EQ(0, app.Run());
    g_managerPlatform = g_systemManagerPlatform;
    EXPECT_LT(GetTickCount() - dwStart, Stretched(1000)) << "ended by itself, not by the stand-in for logoff";
    EXPECT_FALSE(EventExists(kAppEvent));
    SetEvent(done.get());
    WaitForSingleObject(watchdog.get(), Stretched(5000));
}

namespace {

struct MessageWatch {
    std::atomic<bool> bStop{false};
    std::atomic<bool> bMessageSeen{false};
};

// Whether a result message ever publishes its window.
DWORD WINAPI WatchForAResultMessage(LPVOID pParam)
{
    MessageWatch* pWatch = static_cast<MessageWatch*>(pParam);
    while (!pWatch->bStop) {
        if (g_hWndMessageDlg.load())
            pWatch->bMessageSeen = true;
        Sleep(1);
    }
    return 0;
}

}  // namespace

// The frame closes (the setup's uninstaller sends WM_CLOSE) while the
// reminder fades out after a choice that needs confirming: no result message
// opens, since nobody would be left to close it, and the manager ends at
// once rather than being ended with the message on screen.
TEST_F(ManagerApp, NoResultMessageOpensOnceClosingHasBegun)
{
    CVentaloMgrApp app;
    ASSERT_NO_FATAL_FAILURE(Start(app, L"-remind"));
    MessageWatch watch;
    CKernelHandle watcher(CreateThread(nullptr, 0, WatchForAResultMessage, &watch, 0, nullptr));
    struct Closer {
        static DWORD WINAPI Run(LPVOID pParam)
        {
            WaitForTheWelcomeDialog();
            // The choice of OK with "Do not show this message again" ticked.
            g_nDialogState = DialogStateRemindTurnedOff;
            *static_cast<DWORD*>(pParam) = GetTickCount();
            CloseTheFrame();
            return 0;
        }
    };
    DWORD dwClosedAt = 0;
    CKernelHandle closer(CreateThread(nullptr, 0, Closer::Run, &dwClosedAt, 0, nullptr));
    EXPECT_EQ(0, app.Run());
    EXPECT_LT(GetTickCount() - dwClosedAt, Stretched(1500));
    EXPECT_FALSE(g_bDialogThreadAbandoned);
    watch.bStop = true;
    WaitForSingleObject(watcher.get(), 5000);
    WaitForSingleObject(closer.get(), 5000);
    EXPECT_FALSE(watch.bMessageSeen) << "a result message opened after closing had begun";
    EXPECT_FALSE(EventExists(kAppEvent));
}

namespace {

struct SecondRequest {
    HWND hDialogBefore = nullptr;
    HWND hDialogAfter = nullptr;
    int nStateAfter = -1;
};

// Once the reminder shows, asks the frame for the settings page as a second
// start request would, looks, then closes the frame.
DWORD WINAPI RequestAgainThenClose(LPVOID pParam)
{
    SecondRequest* p = static_cast<SecondRequest*>(pParam);
    WaitForTheWelcomeDialog();
    p->hDialogBefore = g_hWndWelcomeDlg;
    const HWND hFrame = FindWindowW(kFrameClass, kFrameTitle);
    PostMessageW(hFrame, WM_START_DIALOG, 0, 0);
    Sleep(Stretched(500));
    p->hDialogAfter = g_hWndWelcomeDlg;
    p->nStateAfter = g_nDialogState;
    PostMessageW(hFrame, WM_CLOSE, 0, 0);
    return 0;
}

}  // namespace

// One start per manager: a second start request while a dialog is open
// changes nothing.
TEST_F(ManagerApp, ASecondStartRequestIsIgnored)
{
    CVentaloMgrApp app;
    ASSERT_NO_FATAL_FAILURE(Start(app, L"-remind"));
    SecondRequest request;
    CKernelHandle requester(CreateThread(nullptr, 0, RequestAgainThenClose, &request, 0, nullptr));
    EXPECT_EQ(0, app.Run());
    WaitForSingleObject(requester.get(), Stretched(5000));
    ASSERT_NE(nullptr, request.hDialogBefore);
    EXPECT_EQ(request.hDialogBefore, request.hDialogAfter) << "the same reminder, no other dialog";
    EXPECT_EQ(DialogStateRemind, request.nStateAfter);
    EXPECT_FALSE(g_bDialogThreadAbandoned);
}

// Reminders count as on only when AllowReminding is exactly 1: a user start
// opens the settings page with reminders on for 1 and off for anything else.
TEST_F(ManagerApp, RemindersAreOnOnlyWhenAllowRemindingIsOne)
{
    const struct {
        DWORD dwAllow;
        int nPage;
    } cases[] = {{1, DialogStateSettingsOn}, {0, DialogStateSettingsOff}, {2, DialogStateSettingsOff},
                 {0xFFFFFFFF, DialogStateSettingsOff}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "AllowReminding " << c.dwAllow);
        SetUp();
        ScopedSettingsRoot settings;
        settings.SetDword(L"AllowReminding", c.dwAllow);
        CVentaloMgrApp app;
        ASSERT_NO_FATAL_FAILURE(Start(app, L""));
        DWORD dwClosedAt = 0;
        CKernelHandle closer(CreateThread(nullptr, 0, CloseFrameWhenTheDialogShows, &dwClosedAt, 0, nullptr));
        EXPECT_EQ(0, app.Run());
        WaitForSingleObject(closer.get(), Stretched(5000));
        EXPECT_EQ(c.nPage, g_nDialogState.load()) << "closed without a choice, on the page it opened";
    }
}

namespace {

struct ShownDialog {
    bool bWelcome = false;
    LONG_PTR exStyle = 0;
};

// Once the reminder or a result message shows, records which and its
// extended style, then closes the frame.
DWORD WINAPI RecordTheDialogThenClose(LPVOID pParam)
{
    ShownDialog* p = static_cast<ShownDialog*>(pParam);
    HWND hDialog = nullptr;
    for (int i = 0; i < 1000 && !hDialog; ++i) {
        for (const HWND h : {g_hWndWelcomeDlg.load(), g_hWndMessageDlg.load()}) {
            if (h && IsWindowVisible(h))
                hDialog = h;
        }
        Sleep(10);
    }
    p->bWelcome = hDialog && hDialog == g_hWndWelcomeDlg.load();
    p->exStyle = hDialog ? GetWindowLongPtrW(hDialog, GWL_EXSTYLE) : 0;
    CloseTheFrame();
    return 0;
}

}  // namespace

// The reminder and settings dialog has a taskbar button of its own; a result
// message, which follows it, does not.
TEST_F(ManagerApp, OnlyTheReminderAndSettingsDialogHasATaskbarButton)
{
    const struct {
        const wchar_t* pszCommandLine;
        bool bWelcome;
    } cases[] = {{L"-remind", true}, {L"-page=4", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "started with " << c.pszCommandLine);
        SetUp();
        CVentaloMgrApp app;
        ASSERT_NO_FATAL_FAILURE(Start(app, c.pszCommandLine));
        ShownDialog shown;
        CKernelHandle recorder(CreateThread(nullptr, 0, RecordTheDialogThenClose, &shown, 0, nullptr));
        EXPECT_EQ(0, app.Run());
        WaitForSingleObject(recorder.get(), Stretched(5000));
        EXPECT_EQ(c.bWelcome, shown.bWelcome);
        EXPECT_EQ(c.bWelcome, (shown.exStyle & WS_EX_APPWINDOW) != 0);
    }
}

// A frame that cannot be made ends the start: InitInstance fails, and once
// the program exits the session's App Event is gone, rather than a loop
// without a window holding it and refusing every later start.
TEST_F(ManagerApp, AFrameThatCannotBeMadeEndsTheStart)
{
    ASSERT_FALSE(EventExists(kAppEvent)) << "no manager may run beside this test";
    // Another class of the frame's name, which the frame cannot use.
    const HINSTANCE hInstance = GetModuleHandleW(nullptr);
    UnregisterClassW(kFrameClass, hInstance);
    WNDCLASSW wc = {};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = hInstance;
    wc.lpszClassName = kFrameClass;
    ASSERT_NE(0, RegisterClassW(&wc));

    CVentaloMgrApp app;
    app.m_hInstance = hInstance;
    app.m_lpCmdLine = L"-remind";
    EXPECT_FALSE(app.InitInstance());
    EXPECT_EQ(nullptr, FindWindowW(kFrameClass, kFrameTitle));
    EXPECT_EQ(nullptr, app.m_pMainWnd);
    EXPECT_EQ(0, app.ExitInstance());
    EXPECT_FALSE(EventExists(kAppEvent));
    UnregisterClassW(kFrameClass, hInstance);
}

namespace {

// A dialog thread that hangs: it starts and does nothing until released.
CKernelHandle g_hReleaseHeldThread;
HANDLE g_hHeldThread = nullptr;

DWORD WINAPI HoldUntilReleased(LPVOID)
{
    WaitForSingleObject(g_hReleaseHeldThread.get(), INFINITE);
    return 0;
}

HANDLE WINAPI CreateHeldThread(LPSECURITY_ATTRIBUTES, SIZE_T, LPTHREAD_START_ROUTINE, LPVOID, DWORD, LPDWORD)
{
    HANDLE hThread = CreateThread(nullptr, 0, HoldUntilReleased, nullptr, 0, nullptr);
    DuplicateHandle(GetCurrentProcess(), hThread, GetCurrentProcess(), &g_hHeldThread, 0, FALSE,
                    DUPLICATE_SAME_ACCESS);
    return hThread;
}

std::vector<UINT> g_processEnds;

void WINAPI RecordProcessEnd(UINT nExitCode)
{
    g_processEnds.push_back(nExitCode);
}

DWORD WINAPI CloseFrameSoon(LPVOID)
{
    Sleep(Stretched(300));
    CloseTheFrame();
    return 0;
}

}  // namespace

// The program's entry ends the process right after the loop when the dialog
// thread did not end in time (it may still use the globals the runtime is
// about to destroy), and only then.
TEST_F(ManagerApp, OnlyAnAbandonedDialogThreadEndsTheProcessRightAfterTheLoop)
{
    struct Case {
        const char* pszName;
        bool bHangs;
    };
    const Case cases[] = {{"a dialog thread that hangs", true}, {"a dialog thread that ends", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        ASSERT_FALSE(EventExists(kAppEvent)) << "no manager may run beside this test";
        g_bClosing = 0;
        g_nDialogState = DialogStateNone;
        g_processEnds.clear();
        g_hReleaseHeldThread.reset(CreateEventW(nullptr, TRUE, FALSE, nullptr));
        if (c.bHangs)
            g_managerPlatform.pfnCreateThread = CreateHeldThread;
        g_managerPlatform.pfnExitProcess = RecordProcessEnd;
        CVentaloMgrApp app;
        CKernelHandle closer(CreateThread(nullptr, 0, CloseFrameSoon, nullptr, 0, nullptr));
        const int nExitCode = ManagerWinMain(GetModuleHandleW(nullptr), const_cast<LPWSTR>(L"-page=1"), SW_SHOW);
        g_managerPlatform = g_systemManagerPlatform;
        EXPECT_EQ(c.bHangs, g_bDialogThreadAbandoned);
        if (c.bHangs) {
            EXPECT_EQ(std::vector<UINT>{static_cast<UINT>(nExitCode)}, g_processEnds);
        } else {
            EXPECT_TRUE(g_processEnds.empty());
        }
        WaitForSingleObject(closer.get(), Stretched(5000));
        SetEvent(g_hReleaseHeldThread.get());
        if (g_hHeldThread) {
            EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(g_hHeldThread, Stretched(5000)));
            CloseHandle(g_hHeldThread);
            g_hHeldThread = nullptr;
        }
        // With a dialog that ends by itself the frame may have closed before
        // the closer looked: nothing is left to close.
        g_bDialogThreadAbandoned = false;
    }
}
