// The manager's application object run in the test's own process, as the
// program runs it: start-up with its session events, the hidden frame, the
// start request, and the end of the message loop.
#include <gtest/gtest.h>

#include "DialogState.h"
#include "VentaloMgrApp.h"

namespace {

// Written out here rather than taken from the product, so that a wrong name
// in the product fails.
const wchar_t kAppEvent[] = L"Norvik Ventalo Manager App Event";
const wchar_t kUserExecutedEvent[] = L"Norvik Ventalo Manager User Executed Event";
const wchar_t kFrameClass[] = L"Afx:00400000:0";
const wchar_t kFrameTitle[] = L"Norvik Ventalo Manager MainFrm";

bool EventExists(const wchar_t* pszName)
{
    CKernelHandle event(OpenEventW(SYNCHRONIZE, FALSE, pszName));
    return static_cast<bool>(event);
}

}  // namespace

// A page number that names no page: the frame is made as always, the start
// request closes it, the loop ends and the events go.
TEST(ManagerApp, APageThatNamesNoPageRunsTheFrameAndEndsQuietly)
{
    ASSERT_FALSE(EventExists(kAppEvent)) << "no manager may run beside this test";
    CVentaloMgrApp app;
    app.m_hInstance = GetModuleHandleW(nullptr);
    app.m_lpCmdLine = L"-page=0";
    ASSERT_TRUE(app.InitInstance());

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
    EXPECT_LT(GetTickCount() - dwStart, 1500u);
    EXPECT_EQ(DialogStateNone, g_nDialogState.load());
    EXPECT_FALSE(IsWindow(hFrame));
    EXPECT_EQ(nullptr, app.m_pMainWnd);
    EXPECT_FALSE(EventExists(kAppEvent));
    EXPECT_FALSE(EventExists(kUserExecutedEvent));
}

namespace {

// Closes the frame once the reminder dialog shows, from another thread, as
// the system or a second manager would.
DWORD WINAPI CloseFrameWhenTheDialogShows(LPVOID pParam)
{
    DWORD* pdwClosedAt = static_cast<DWORD*>(pParam);
    for (int i = 0; i < 1000; ++i) {
        HWND hDialog = g_hWndWelcomeDlg;
        if (hDialog && IsWindowVisible(hDialog))
            break;
        Sleep(10);
    }
    *pdwClosedAt = GetTickCount();
    PostMessageW(FindWindowW(kFrameClass, kFrameTitle), WM_CLOSE, 0, 0);
    return 0;
}

}  // namespace

// A reminder's start holds the App Event only; closing its frame ends the
// reminder dialog and the loop.
TEST(ManagerApp, AReminderStartIsNotTheUsersAndClosesWithItsFrame)
{
    ASSERT_FALSE(EventExists(kAppEvent)) << "no manager may run beside this test";
    CVentaloMgrApp app;
    app.m_hInstance = GetModuleHandleW(nullptr);
    app.m_lpCmdLine = L"-remind";
    ASSERT_TRUE(app.InitInstance());
    EXPECT_TRUE(EventExists(kAppEvent));
    EXPECT_FALSE(EventExists(kUserExecutedEvent));

    DWORD dwClosedAt = 0;
    CKernelHandle closer(CreateThread(nullptr, 0, CloseFrameWhenTheDialogShows, &dwClosedAt, 0, nullptr));
    EXPECT_EQ(0, app.Run());
    EXPECT_LT(GetTickCount() - dwClosedAt, 1500u);
    EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(closer.get(), 5000));
    EXPECT_EQ(DialogStateRemind, g_nDialogState.load()) << "closed without a choice";
    EXPECT_EQ(nullptr, g_hWndWelcomeDlg.load());
    EXPECT_FALSE(EventExists(kAppEvent));
}

// A second start while this one runs, with no dialog to talk to, is refused
// and leaves the running one's events alone.
TEST(ManagerApp, AStartBesideARunningManagerWithoutADialogIsRefused)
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
