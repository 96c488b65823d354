// Dialogs from templates run by the framework's own modal loop: binding
// before WM_INITDIALOG, DDX, ending, the owner disabled meanwhile,
// PreTranslateMessage before the dialog manager, WM_CLOSE, WM_QUIT, and the
// loop alone.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <vector>

#include "FrameworkTestIds.h"
#include "FrameworkTestSupport.h"
#include "WfxDialog.h"

namespace {

constexpr UINT kEndWith = WM_APP + 1;       // wParam: the code
constexpr UINT kCheckOwner = WM_APP + 2;
constexpr UINT kDestroyNow = WM_APP + 3;  // DestroyWindow without EndDialog
constexpr UINT_PTR kSignalTimer = 5;  // sets hLoopRunning

class CProbeDialog : public CDialog {
public:
    explicit CProbeDialog(UINT nID = IDD_FRAMEWORK_TEST, CWnd* pParent = nullptr) : CDialog(nID, pParent) {}

    std::function<void(CProbeDialog&)> onInit;  // what the test does once the dialog runs
    std::function<void(CProbeDialog&)> onCheck;  // run at kCheckOwner
    bool bConsumeReturn = false;

    CButton m_btnDrawn;
    CWnd m_edit;
    int nInit = 0;
    bool bBoundAtInit = false;
    HWND hDrawnAtInit = nullptr;
    HWND hDrawnTemplate = nullptr;
    int nOK = 0;
    int nCancel = 0;
    int nDestroy = 0;
    std::vector<UINT> keysPreTranslated;
    BOOL bOwnerEnabledWhileRunning = TRUE;
    BOOL bVisibleWhileRunning = FALSE;
    HANDLE hLoopRunning = nullptr;
    DWORD dwHiddenAt = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Control(pDX, IDC_FRAMEWORK_DRAWN, m_btnDrawn);
        DDX_Control(pDX, IDC_FRAMEWORK_EDIT, m_edit);
    }
    BOOL OnInitDialog() override
    {
        ++nInit;
        bBoundAtInit = CWnd::FromHandlePermanent(m_hWnd) == this;
        CDialog::OnInitDialog();
        hDrawnAtInit = m_btnDrawn.m_hWnd;
        hDrawnTemplate = ::GetDlgItem(m_hWnd, IDC_FRAMEWORK_DRAWN);
        if (onInit)
            onInit(*this);
        return TRUE;
    }
    void OnOK() override
    {
        ++nOK;
        CDialog::OnOK();
    }
    void OnCancel() override
    {
        ++nCancel;
        CDialog::OnCancel();
    }
    BOOL PreTranslateMessage(MSG* pMsg) override
    {
        if (pMsg->message == WM_KEYDOWN) {
            keysPreTranslated.push_back(static_cast<UINT>(pMsg->wParam));
            if (bConsumeReturn && pMsg->wParam == VK_RETURN)
                return TRUE;
        }
        return CDialog::PreTranslateMessage(pMsg);
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        switch (message) {
        case WM_DESTROY:
            ++nDestroy;
            break;
        case WM_WINDOWPOSCHANGING:
            // DestroyWindow hides the window first; Wine then waits for the
            // window to be withdrawn, so this is the moment the loop ended.
            if ((reinterpret_cast<const WINDOWPOS*>(lParam)->flags & SWP_HIDEWINDOW) && !dwHiddenAt)
                dwHiddenAt = GetTickCount();
            break;
        case kCheckOwner:
            bOwnerEnabledWhileRunning = m_pParentWnd && ::IsWindowEnabled(m_pParentWnd->m_hWnd);
            bVisibleWhileRunning = IsWindowVisible();
            if (onCheck)
                onCheck(*this);
            return 0;
        case WM_TIMER:
            if (wParam == kSignalTimer) {
                KillTimer(kSignalTimer);
                SetEvent(hLoopRunning);
                return 0;
            }
            break;
        case kEndWith:
            EndDialog(static_cast<int>(wParam));
            return 0;
        case kDestroyNow:
            DestroyWindow();
            return 0;
        default:
            break;
        }
        return CDialog::WindowProc(message, wParam, lParam);
    }
};

TEST(DialogTest, RunsModallyBindsControlsAndEndsWithTheGivenCode)
{
    CWnd owner;
    ASSERT_TRUE(CreateTestWindow(owner, L"owner", WS_POPUP | WS_VISIBLE));
    CProbeDialog dialog(IDD_FRAMEWORK_TEST, &owner);
    HWND hDialog = nullptr;
    dialog.onInit = [&](CProbeDialog& d) {
        hDialog = d.m_hWnd;
        d.PostMessage(kCheckOwner);
        d.PostMessage(kEndWith, 42);
    };
    EXPECT_EQ(42, dialog.DoModal());

    EXPECT_EQ(1, dialog.nInit);
    EXPECT_TRUE(dialog.bBoundAtInit);
    EXPECT_TRUE(dialog.hDrawnAtInit);
    EXPECT_EQ(dialog.hDrawnTemplate, dialog.hDrawnAtInit) << "DDX_Control bound the template's button";
    EXPECT_FALSE(dialog.bOwnerEnabledWhileRunning);
    EXPECT_TRUE(dialog.bVisibleWhileRunning);
    EXPECT_EQ(1, dialog.nDestroy) << "the window is destroyed before DoModal returns";
    EXPECT_FALSE(IsWindow(hDialog));
    EXPECT_EQ(nullptr, dialog.m_hWnd);
    EXPECT_EQ(nullptr, dialog.m_btnDrawn.m_hWnd) << "controls are unbound with their windows";
    EXPECT_TRUE(owner.IsWindowEnabled());
}

// A dialog opens centred in the work area of its monitor (where no taskbar
// covers it), unless its WM_INITDIALOG placed it itself; a size set there
// is centred as it is.
TEST(DialogTest, OpensCentredInTheWorkAreaUnlessItPlacedItself)
{
    struct Case {
        const char* pszName;
        bool bPlacesItself;
        SIZE size;  // set at WM_INITDIALOG, 0 for the template's
    };
    const Case cases[] = {
        {"the template's size", false, {0, 0}},
        {"resized at init", false, {333, 211}},
        {"placed at init", true, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        CProbeDialog dialog;
        RECT rc = {};
        MONITORINFO monitor = {};
        monitor.cbSize = sizeof(monitor);
        dialog.onInit = [&](CProbeDialog& d) {
            if (c.bPlacesItself)
                ::SetWindowPos(d.m_hWnd, nullptr, 7, 9, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
            else if (c.size.cx)
                ::SetWindowPos(d.m_hWnd, nullptr, 0, 0, c.size.cx, c.size.cy, SWP_NOMOVE | SWP_NOZORDER);
            d.PostMessage(kCheckOwner);  // read once the dialog is placed
            d.PostMessage(kEndWith, IDOK);
        };
        dialog.onCheck = [&](CProbeDialog& d) {
            ::GetWindowRect(d.m_hWnd, &rc);
            ::GetMonitorInfoW(::MonitorFromWindow(d.m_hWnd, MONITOR_DEFAULTTOPRIMARY), &monitor);
        };
        ASSERT_EQ(IDOK, dialog.DoModal());
        const int nWidth = rc.right - rc.left;
        const int nHeight = rc.bottom - rc.top;
        if (c.size.cx) {
            EXPECT_EQ(c.size.cx, nWidth);
            EXPECT_EQ(c.size.cy, nHeight);
        }
        if (c.bPlacesItself) {
            EXPECT_EQ(7, rc.left);
            EXPECT_EQ(9, rc.top);
        } else {
            const RECT& work = monitor.rcWork;
            EXPECT_EQ(work.left + (work.right - work.left - nWidth) / 2, rc.left);
            EXPECT_EQ(work.top + (work.bottom - work.top - nHeight) / 2, rc.top);
        }
    }
}

TEST(DialogTest, ADialogWithoutAFontIsBoundBeforeWmInitDialogToo)
{
    CProbeDialog dialog(IDD_FRAMEWORK_NOFONT);
    dialog.onInit = [](CProbeDialog& d) { d.PostMessage(kEndWith, 5); };
    EXPECT_EQ(5, dialog.DoModal());
    EXPECT_EQ(1, dialog.nInit);
    EXPECT_TRUE(dialog.bBoundAtInit);
}

TEST(DialogTest, AMissingTemplateFailsWithoutAWindow)
{
    CProbeDialog dialog(4321);
    EXPECT_EQ(-1, dialog.DoModal());
    EXPECT_EQ(0, dialog.nInit);
}

// A window in the foreground on a thread of its own, as another program's
// window would be: the dialogs of the test thread must take the foreground
// from it only by showing themselves.
class CForegroundElsewhere {
public:
    CForegroundElsewhere()
    {
        m_hReady = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        m_hThread = CreateThread(nullptr, 0, Run, this, 0, &m_dwThreadId);
        WaitForSingleObject(m_hReady, 10000);
    }
    ~CForegroundElsewhere()
    {
        PostThreadMessageW(m_dwThreadId, WM_QUIT, 0, 0);
        WaitForSingleObject(m_hThread, 10000);
        CloseHandle(m_hThread);
        CloseHandle(m_hReady);
    }
    CForegroundElsewhere(const CForegroundElsewhere&) = delete;
    CForegroundElsewhere& operator=(const CForegroundElsewhere&) = delete;

    HWND Hwnd() const { return m_hWnd; }

private:
    static DWORD WINAPI Run(LPVOID pParam)
    {
        CForegroundElsewhere* pThis = static_cast<CForegroundElsewhere*>(pParam);
        pThis->m_hWnd = CreateWindowExW(0, L"STATIC", L"elsewhere", WS_POPUP | WS_VISIBLE, 50, 50, 200, 100, nullptr,
                                        nullptr, nullptr, nullptr);
        SetForegroundWindow(pThis->m_hWnd);
        SetEvent(pThis->m_hReady);
        MSG msg;
        while (GetMessageW(&msg, nullptr, 0, 0) > 0)
            DispatchMessageW(&msg);
        DestroyWindow(pThis->m_hWnd);
        return 0;
    }

    HANDLE m_hReady = nullptr;
    HANDLE m_hThread = nullptr;
    DWORD m_dwThreadId = 0;
    HWND m_hWnd = nullptr;
};

// Made modeless: shown as the template says, or never when made hidden,
// whichever layout the template has. A hidden one is nowhere the pointer
// can point and leaves the foreground where it was.
struct ModelessCase {
    const char* pszName;
    UINT nTemplate;
    bool bHidden;
    bool bVisible;
};

void PrintTo(const ModelessCase& c, std::ostream* pOut)
{
    *pOut << c.pszName;
}

class DialogModelessTest : public ::testing::TestWithParam<ModelessCase> {};

TEST_P(DialogModelessTest, ShowsAsTheTemplateSaysUnlessMadeHidden)
{
    const ModelessCase& c = GetParam();
    CForegroundElsewhere elsewhere;
    ASSERT_NE(nullptr, elsewhere.Hwnd());
    ASSERT_EQ(elsewhere.Hwnd(), GetForegroundWindow());

    CProbeDialog dialog(c.nTemplate);
    ASSERT_TRUE(c.bHidden ? dialog.CreateHidden() : dialog.Create());
    EXPECT_EQ(1, dialog.nInit);
    EXPECT_TRUE(dialog.bBoundAtInit);
    EXPECT_EQ(c.bVisible, IsWindowVisible(dialog.m_hWnd) != FALSE);
    if (!c.bVisible) {
        RECT rc = {};
        GetWindowRect(dialog.m_hWnd, &rc);
        const POINT ptCentre = {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
        EXPECT_NE(dialog.m_hWnd, GetAncestor(WindowFromPoint(ptCentre), GA_ROOT));
        EXPECT_EQ(elsewhere.Hwnd(), GetForegroundWindow());
    }
    dialog.DestroyWindow();
}

const ModelessCase kModelessCases[] = {
    {"Visible", IDD_FRAMEWORK_VISIBLE, false, true},
    {"VisibleMadeHidden", IDD_FRAMEWORK_VISIBLE, true, false},
    {"VisibleClassic", IDD_FRAMEWORK_VISIBLE_CLASSIC, false, true},
    {"VisibleClassicMadeHidden", IDD_FRAMEWORK_VISIBLE_CLASSIC, true, false},
    {"NotVisible", IDD_FRAMEWORK_TEST, false, false},
    {"NotVisibleMadeHidden", IDD_FRAMEWORK_TEST, true, false},
};

INSTANTIATE_TEST_SUITE_P(Templates, DialogModelessTest, ::testing::ValuesIn(kModelessCases),
                         [](const ::testing::TestParamInfo<ModelessCase>& info) { return info.param.pszName; });

struct KeyCase {
    const char* pszName;
    bool bConsumeReturn;
    INT_PTR expectedResult;
    int nExpectedOK;
};

class DialogKeyTest : public ::testing::TestWithParam<KeyCase> {};

// Enter in the edit box: the dialog's PreTranslateMessage sees it first; if
// it lets it pass, the dialog manager turns it into the default button (OK).
TEST_P(DialogKeyTest, PreTranslateMessageSeesKeysBeforeTheDialogManager)
{
    const KeyCase& c = GetParam();
    CProbeDialog dialog;
    dialog.bConsumeReturn = c.bConsumeReturn;
    dialog.onInit = [](CProbeDialog& d) {
        HWND hEdit = d.m_edit.m_hWnd;
        d.PostMessage(WM_NULL);
        ::PostMessageW(hEdit, WM_KEYDOWN, VK_RETURN, 1);
        ::PostMessageW(hEdit, WM_KEYUP, VK_RETURN, 0xC0000001);
        d.PostMessage(kEndWith, 9);
    };
    EXPECT_EQ(c.expectedResult, dialog.DoModal());
    EXPECT_EQ(std::vector<UINT>{VK_RETURN}, dialog.keysPreTranslated);
    EXPECT_EQ(c.nExpectedOK, dialog.nOK);
}

INSTANTIATE_TEST_SUITE_P(Keys, DialogKeyTest,
                         ::testing::Values(KeyCase{"Consumed", true, 9, 0}, KeyCase{"PassedOn", false, IDOK, 1}),
                         [](const ::testing::TestParamInfo<KeyCase>& info) { return info.param.pszName; });

TEST(DialogTest, WmCloseEndsTheDialogThroughOnCancel)
{
    CProbeDialog dialog;
    dialog.onInit = [](CProbeDialog& d) { d.PostMessage(WM_CLOSE); };
    EXPECT_EQ(IDCANCEL, dialog.DoModal());
    EXPECT_EQ(1, dialog.nCancel);
    EXPECT_EQ(1, dialog.nDestroy);
}

volatile LONG s_nSentAt;
HANDLE s_hLoopRunning;

// Sends the message to the dialog from another thread once its loop waits.
template <UINT nMessage>
DWORD WINAPI SendWhenIdle(LPVOID pDialog)
{
    WaitForSingleObject(s_hLoopRunning, 10000);
    Sleep(300);  // the loop is idle in GetMessage by now
    s_nSentAt = static_cast<LONG>(GetTickCount());
    SendMessageW(static_cast<HWND>(pDialog), nMessage, 0, 0);
    return 0;
}

// The loop waits in GetMessage, which handles sent messages without
// returning: ending the dialog from one must still end the loop at once.
TEST(DialogTest, AWmCloseSentFromAnotherThreadEndsTheDialog)
{
    s_nSentAt = 0;
    s_hLoopRunning = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    CProbeDialog dialog;
    HANDLE hThread = nullptr;
    dialog.onInit = [&](CProbeDialog& d) {
        d.SetTimer(kSignalTimer, 1500);  // Wine's first window keeps the thread busy for a while
        hThread = CreateThread(nullptr, 0, SendWhenIdle<WM_CLOSE>, d.m_hWnd, 0, nullptr);
    };
    dialog.hLoopRunning = s_hLoopRunning;
    EXPECT_EQ(IDCANCEL, dialog.DoModal());
    ASSERT_NE(0, s_nSentAt);
    ASSERT_NE(0u, dialog.dwHiddenAt);
    EXPECT_LT(dialog.dwHiddenAt - static_cast<DWORD>(s_nSentAt), 500u) << "a sent message must wake the loop";
    WaitForSingleObject(hThread, 5000);
    CloseHandle(hThread);
    CloseHandle(s_hLoopRunning);
}

struct QuitLater {
    DWORD dwThreadId;
    HANDLE hCancel;
};

// Stands in for the user who would otherwise wait for ever.
DWORD WINAPI QuitAfterThreeSeconds(LPVOID pParam)
{
    const QuitLater* p = static_cast<const QuitLater*>(pParam);
    if (WaitForSingleObject(p->hCancel, 3000) == WAIT_TIMEOUT)
        PostThreadMessageW(p->dwThreadId, WM_QUIT, 99, 0);
    return 0;
}

// A dialog whose window goes without EndDialog (its own handler destroys
// it, directly or inside a message sent from another thread) ends its loop
// at once, as a cancel.
TEST(DialogTest, ADialogDestroyedWithoutEndDialogEndsItsLoop)
{
    for (const bool bSentFromAnotherThread : {false, true}) {
        SCOPED_TRACE(bSentFromAnotherThread ? "sent from another thread" : "posted to itself");
        s_hLoopRunning = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        QuitLater quit = {GetCurrentThreadId(), CreateEventW(nullptr, TRUE, FALSE, nullptr)};
        HANDLE hWatchdog = CreateThread(nullptr, 0, QuitAfterThreeSeconds, &quit, 0, nullptr);
        HANDLE hSender = nullptr;
        CProbeDialog dialog;
        dialog.hLoopRunning = s_hLoopRunning;
        dialog.onInit = [&](CProbeDialog& d) {
            if (bSentFromAnotherThread) {
                d.SetTimer(kSignalTimer, 100);
                hSender = CreateThread(nullptr, 0, SendWhenIdle<kDestroyNow>, d.m_hWnd, 0, nullptr);
            } else {
                d.PostMessage(kDestroyNow);
            }
        };
        const DWORD dwStart = GetTickCount();
        EXPECT_EQ(IDCANCEL, dialog.DoModal());
        EXPECT_LT(GetTickCount() - dwStart, 2500u) << "ended by its window's end, not by the watchdog";
        SetEvent(quit.hCancel);
        WaitForSingleObject(hWatchdog, 5000);
        MSG msg;
        EXPECT_FALSE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) << "no quit was needed";
        EXPECT_EQ(1, dialog.nDestroy);
        EXPECT_EQ(nullptr, dialog.m_hWnd);
        if (hSender) {
            WaitForSingleObject(hSender, 5000);
            CloseHandle(hSender);
        }
        CloseHandle(hWatchdog);
        CloseHandle(quit.hCancel);
        CloseHandle(s_hLoopRunning);
    }
}

TEST(DialogTest, WmQuitEndsTheLoopAndIsPostedAgain)
{
    CProbeDialog dialog;
    dialog.onInit = [](CProbeDialog&) { PostQuitMessage(17); };
    EXPECT_EQ(IDCANCEL, dialog.DoModal());
    EXPECT_EQ(1, dialog.nDestroy);
    MSG msg;
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(17u, msg.wParam);
}

// The loop alone, on a plain window: it runs until the flag is set by a
// handler, offers each message to PreTranslateMessage first and dispatches
// the rest.
class CTickingWnd : public CWnd {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_TIMER && ++nTicks == 3)
            bEnd = TRUE;
        if (message == WM_CHAR)
            ++nChars;
        return CWnd::WindowProc(message, wParam, lParam);
    }
    BOOL PreTranslateMessage(MSG* pMsg) override { return pMsg->message == WM_CHAR && pMsg->wParam == 'x'; }

    BOOL bEnd = FALSE;
    int nTicks = 0;
    int nChars = 0;
};

TEST(ModalLoopTest, RunsUntilTheFlagIsSetAndOffersMessagesToPreTranslateFirst)
{
    CTickingWnd wnd;
    ASSERT_TRUE(CreateTestWindow(wnd));
    wnd.PostMessage(WM_CHAR, 'x');
    wnd.PostMessage(WM_CHAR, 'y');
    wnd.SetTimer(1, 10);
    EXPECT_TRUE(WfxRunModalLoop(wnd.m_hWnd, &wnd.bEnd));
    EXPECT_EQ(3, wnd.nTicks);
    EXPECT_EQ(1, wnd.nChars) << "the consumed character never reached the window";
    wnd.KillTimer(1);
}

// The loop frees the thread's borrowing wrappers whenever it goes idle: a
// pointer from FromHandle never outlives an idle moment, and a long loop
// does not gather them.
TEST(ModalLoopTest, FreesTheTemporariesWhenItGoesIdle)
{
    CTimerWnd wnd;
    ASSERT_TRUE(CreateTestWindow(wnd));
    BOOL bEnd = FALSE;
    const CIdleFreeProbe probe(wnd, [&bEnd] { bEnd = TRUE; });
    EXPECT_TRUE(WfxRunModalLoop(wnd.m_hWnd, &bEnd));
    EXPECT_EQ(3, wnd.nTicks);
    EXPECT_LT(probe.Growth(), probe.LeastBytesLeft() / 2);
}

TEST(ModalLoopTest, ReturnsAtOnceWhenTheFlagIsAlreadySet)
{
    CTickingWnd wnd;
    ASSERT_TRUE(CreateTestWindow(wnd));
    wnd.PostMessage(WM_CHAR, 'y');
    const BOOL bEnd = TRUE;
    EXPECT_TRUE(WfxRunModalLoop(wnd.m_hWnd, &bEnd));
    EXPECT_EQ(0, wnd.nChars);
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
}

}  // namespace
