// The application object and the frame window: loading a frame from its
// resources, the message loop that ends with the main window, and the exit
// path when start-up refuses.
#include <gtest/gtest.h>

#include <vector>

#include "FrameworkTestIds.h"
#include "FrameworkTestSupport.h"
#include "WfxApp.h"

namespace {

// Records what the framework calls.
class CTestApp : public CWinApp {
public:
    BOOL InitInstance() override
    {
        calls.push_back("InitInstance");
        return bInitResult;
    }
    int ExitInstance() override
    {
        calls.push_back("ExitInstance");
        return CWinApp::ExitInstance() + 100;
    }

    BOOL bInitResult = TRUE;
    std::vector<const char*> calls;
};

class CTestFrame : public CFrameWnd {
public:
    BOOL OnCmdMsg(UINT nID, int nCode) override
    {
        commands.push_back(nID);
        return CFrameWnd::OnCmdMsg(nID, nCode);
    }
    std::vector<UINT> commands;
    int nCreateResult = 0;
    bool bDestroyed = false;

protected:
    int OnCreate(LPCREATESTRUCTW lpCreateStruct) override
    {
        hMenuAtCreate = ::GetMenu(m_hWnd);
        return CFrameWnd::OnCreate(lpCreateStruct) == -1 ? -1 : nCreateResult;
    }

public:
    HMENU hMenuAtCreate = nullptr;
    void PostNcDestroy() override
    {
        bDestroyed = true;
        CFrameWnd::PostNcDestroy();
    }
};

// The thread's queue holds no WM_QUIT from an earlier test step.
bool QuitPending()
{
    MSG msg;
    return PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE) != FALSE;
}

}  // namespace

TEST(WfxFrame, LoadsMenuAcceleratorsAndIconFromOneResource)
{
    CTestFrame frame;
    ASSERT_TRUE(frame.LoadFrame(IDR_FRAMEWORK_FRAME, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE));
    EXPECT_NE(nullptr, GetMenu(frame));
    EXPECT_TRUE(frame.GetExStyle() & WS_EX_CLIENTEDGE);
    EXPECT_EQ(WS_OVERLAPPEDWINDOW, frame.GetStyle() & WS_OVERLAPPEDWINDOW);
    EXPECT_FALSE(frame.IsWindowVisible());

    // Enter through the frame's accelerators becomes its command.
    MSG msg = {frame.GetSafeHwnd(), WM_KEYDOWN, VK_RETURN, 0, 0, {}};
    EXPECT_TRUE(frame.PreTranslateMessage(&msg));
    ASSERT_EQ(1u, frame.commands.size());
    EXPECT_EQ(static_cast<UINT>(ID_FRAMEWORK_ENTER), frame.commands[0]);
    // Other keys pass.
    msg.wParam = 'A';
    EXPECT_FALSE(frame.PreTranslateMessage(&msg));
    frame.DestroyWindow();
    EXPECT_TRUE(frame.bDestroyed);
}

TEST(WfxFrame, RefusedCreationLeavesNoWindow)
{
    CTestFrame frame;
    frame.nCreateResult = -1;
    EXPECT_FALSE(frame.LoadFrame(IDR_FRAMEWORK_FRAME));
    // The refused window took its menu along: gone, not leaked (and not
    // destroyed a second time by the frame, which would hit whatever menu
    // reused the handle).
    ASSERT_NE(nullptr, frame.hMenuAtCreate);
    EXPECT_FALSE(IsMenu(frame.hMenuAtCreate));
    EXPECT_TRUE(frame.bDestroyed);
    EXPECT_EQ(nullptr, frame.GetSafeHwnd());
}

TEST(WfxApp, MainWindowClosedEndsTheLoopWithExitInstancesCode)
{
    CTestApp app;
    CTestFrame frame;
    ASSERT_TRUE(frame.LoadFrame(IDR_FRAMEWORK_FRAME));
    app.m_pMainWnd = &frame;
    frame.PostMessage(WM_CLOSE);
    EXPECT_EQ(100, app.Run());
    EXPECT_TRUE(frame.bDestroyed);
    EXPECT_EQ(nullptr, app.m_pMainWnd);
    EXPECT_EQ(std::vector<const char*>{"ExitInstance"}, app.calls);
    EXPECT_FALSE(QuitPending());
}

TEST(WfxApp, FileExitClosesTheMainWindow)
{
    CTestApp app;
    CTestFrame frame;
    ASSERT_TRUE(frame.LoadFrame(IDR_FRAMEWORK_FRAME));
    app.m_pMainWnd = &frame;
    frame.PostMessage(WM_COMMAND, ID_APP_EXIT);
    EXPECT_EQ(100, app.Run());
    EXPECT_TRUE(frame.bDestroyed);
}

TEST(WfxApp, OtherWindowsDoNotEndTheLoop)
{
    CTestApp app;
    CTestFrame main;
    CTestFrame other;
    ASSERT_TRUE(main.LoadFrame(IDR_FRAMEWORK_FRAME));
    ASSERT_TRUE(other.LoadFrame(IDR_FRAMEWORK_FRAME));
    app.m_pMainWnd = &main;
    other.PostMessage(WM_CLOSE);
    // Handled in order: the other frame goes first, the loop still runs.
    main.PostMessage(WM_CLOSE);
    EXPECT_EQ(100, app.Run());
    EXPECT_TRUE(other.bDestroyed);
    EXPECT_TRUE(main.bDestroyed);
}

TEST(WfxApp, RefusedStartRunsExitInstanceOnly)
{
    CTestApp app;
    app.bInitResult = FALSE;
    PostQuitMessage(7);  // a loop would end with 7 + 100
    EXPECT_EQ(100, WfxWinMain(GetModuleHandleW(nullptr), nullptr, SW_SHOW));
    EXPECT_EQ((std::vector<const char*>{"InitInstance", "ExitInstance"}), app.calls);
    EXPECT_STREQ(L"", app.m_lpCmdLine);
    EXPECT_TRUE(QuitPending());
}

TEST(WfxApp, StartedAppRunsTheLoopAndReturnsTheQuitCode)
{
    CTestApp app;
    PostQuitMessage(7);
    EXPECT_EQ(107, WfxWinMain(GetModuleHandleW(nullptr), const_cast<LPWSTR>(L"-x"), SW_SHOW));
    EXPECT_EQ((std::vector<const char*>{"InitInstance", "ExitInstance"}), app.calls);
    EXPECT_STREQ(L"-x", app.m_lpCmdLine);
}

// The application's loop frees the thread's borrowing wrappers whenever it
// goes idle, not only when it ends.
TEST(WfxApp, TheLoopFreesTheTemporariesWhenItGoesIdle)
{
    CTestApp app;
    CTimerWnd wnd;
    ASSERT_TRUE(CreateTestWindow(wnd));
    const CIdleFreeProbe probe(wnd, [] { PostQuitMessage(0); });
    EXPECT_EQ(100, WfxWinMain(GetModuleHandleW(nullptr), const_cast<LPWSTR>(L""), SW_SHOW));
    EXPECT_EQ(3, wnd.nTicks);
    EXPECT_LT(probe.Growth(), probe.LeastBytesLeft() / 2);
}
