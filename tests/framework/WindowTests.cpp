// Windows bound to objects: creation, the handle map, unbinding at
// WM_NCDESTROY, temporaries, subclassing with Default(), reflection of
// control notifications, and window classes.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "FrameworkTestSupport.h"
#include "ResourceCounters.h"
#include "WfxThreadState.h"
#include "WfxWnd.h"

namespace {

// Records what reaches it.
class CRecordingWnd : public CWnd {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Noted before the base class handles it, so a message sent from inside that handling
        // stands later in the list than the one that caused it.
        messages.push_back(message);
        if (message == WM_SETTEXT)
            ++nSetText;
        return CWnd::WindowProc(message, wParam, lParam);
    }
    BOOL PreTranslateMessage(MSG* pMsg) override
    {
        // Noted whether or not it is consumed, which lets a test see who was asked. Only a
        // WM_KEYDOWN with bConsumeKeys set is answered TRUE, and that ends the walk up the
        // parents.
        preTranslated.push_back(pMsg->message);
        return bConsumeKeys && pMsg->message == WM_KEYDOWN;
    }
    // Only counts. The tests keep these objects on the stack, so this must not delete the object
    // as a heap-allocated window might.
    void PostNcDestroy() override { ++nPostNcDestroy; }

    std::vector<UINT> messages;
    std::vector<UINT> preTranslated;
    int nSetText = 0;
    int nPostNcDestroy = 0;
    bool bConsumeKeys = false;
};

// An owner-drawn push button that answers its reflected notifications.
class CProbeButton : public CButton {
public:
    HBRUSH CtlColor(CDC* pDC, UINT nCtlColor) override
    {
        ++nCtlColor_;
        lastCtlColorType = nCtlColor;
        // Keeps the raw handle, not the wrapper, so the test can compare it with the context it
        // sent.
        lastDC = pDC ? pDC->GetSafeHdc() : nullptr;
        // Null is a valid answer: it leaves the colour to the parent's default handling.
        return hBrush;
    }
    void DrawItem(LPDRAWITEMSTRUCT pItem) override
    {
        ++nDrawItem;
        lastItemId = pItem->CtlID;
    }
    // Records whether the handle was already in place when the hook ran, since an override may
    // want to use the window there.
    void PreSubclassWindow() override { bHadWindowInPreSubclass = m_hWnd != nullptr; }

    HBRUSH hBrush = nullptr;
    int nCtlColor_ = 0;
    UINT lastCtlColorType = 0;
    HDC lastDC = nullptr;
    int nDrawItem = 0;
    UINT lastItemId = 0;
    bool bHadWindowInPreSubclass = false;
};

TEST(WindowTest, CreateExBindsTheObjectFromTheFirstMessageAndUnbindsItAtNcDestroy)
{
    CRecordingWnd wnd;
    ASSERT_TRUE(CreateTestWindow(wnd));
    // Copied because m_hWnd is null once the window is destroyed, while the checks after that
    // still need the old handle.
    HWND hWnd = wnd.m_hWnd;
    EXPECT_EQ(&wnd, CWnd::FromHandlePermanent(hWnd));
    EXPECT_EQ(&wnd, CWnd::FromHandle(hWnd));
    // The object saw the creation messages themselves.
    ASSERT_FALSE(wnd.messages.empty());
    // WM_NCCREATE arrives while CreateWindowExW is still running, before the caller has a handle.
    // Finding it in the list shows that the object was bound during creation, not after it.
    EXPECT_NE(wnd.messages.end(), std::find(wnd.messages.begin(), wnd.messages.end(), WM_NCCREATE));
    EXPECT_NE(wnd.messages.end(), std::find(wnd.messages.begin(), wnd.messages.end(), WM_CREATE));

    ASSERT_TRUE(wnd.DestroyWindow());
    EXPECT_EQ(nullptr, wnd.m_hWnd);
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(hWnd));
    EXPECT_EQ(1, wnd.nPostNcDestroy);
    // Nothing is recorded after WM_NCDESTROY, as the object is unbound there and the handle leaves
    // the map.
    EXPECT_EQ(WM_NCDESTROY, wnd.messages.back());
}

TEST(WindowTest, AnObjectDestroyedFirstDestroysItsWindow)
{
    HWND hWnd = nullptr;
    {
        CRecordingWnd wnd;
        ASSERT_TRUE(CreateTestWindow(wnd));
        hWnd = wnd.m_hWnd;
    }
    // wnd went at the closing brace with its window still alive, so its destructor had to destroy
    // the window and clear the map entry.
    EXPECT_FALSE(IsWindow(hWnd));
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(hWnd));
}

TEST(WindowTest, TemporariesBorrowWindowsWithoutAnObjectAndAreFreedAtIdle)
{
    // Made through the Windows API directly, so no object is bound to it and FromHandle has to
    // supply a temporary.
    HWND hStatic = CreateWindowExW(0, L"STATIC", L"plain", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(hStatic);
    CWnd* pTemp = CWnd::FromHandle(hStatic);
    ASSERT_NE(nullptr, pTemp);
    EXPECT_EQ(hStatic, pTemp->m_hWnd);
    EXPECT_EQ(pTemp, CWnd::FromHandle(hStatic)) << "one wrapper per handle until idle";
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(hStatic));
    // Frees the wrapper, so pTemp must not be used from here on; the handle itself stays good.
    WfxDeleteTempMaps();
    EXPECT_TRUE(IsWindow(hStatic)) << "freeing a temporary must not destroy its window";
    EXPECT_EQ(nullptr, CWnd::FromHandle(nullptr));
    DestroyWindow(hStatic);
}

TEST(WindowTest, SubclassingKeepsTheOriginalProcedureForDefaultAndGivesItBack)
{
    HWND hEdit = CreateWindowExW(0, L"EDIT", L"", WS_POPUP, 0, 0, 100, 20, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(hEdit);
    // Read before subclassing, to be compared with what UnsubclassWindow puts back.
    const LONG_PTR original = GetWindowLongPtrW(hEdit, GWLP_WNDPROC);
    CRecordingWnd wnd;
    ASSERT_TRUE(wnd.SubclassWindow(hEdit));
    // A second, unnamed object is refused and goes at the end of this statement. Its end must not
    // disturb the first binding, which the checks that follow still rely on.
    EXPECT_FALSE(CRecordingWnd().SubclassWindow(hEdit)) << "a window has one object";
    EXPECT_EQ(reinterpret_cast<LONG_PTR>(WfxWindowProc), GetWindowLongPtrW(hEdit, GWLP_WNDPROC));

    // WM_SETTEXT goes to WfxWindowProc, then to the object, which counts it, and on through
    // CWnd::WindowProc to the edit's own procedure. Were the last step missing, the count would be
    // right but the text would not be stored.
    SetWindowTextW(hEdit, L"through Default");
    EXPECT_EQ(1, wnd.nSetText);
    EXPECT_EQ(0, wnd.GetWindowText().Compare(L"through Default")) << "the edit's own procedure stored the text";

    EXPECT_EQ(hEdit, wnd.UnsubclassWindow());
    EXPECT_EQ(original, GetWindowLongPtrW(hEdit, GWLP_WNDPROC));
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(hEdit));
    // The object no longer sees the message, so its count stays at 1.
    SetWindowTextW(hEdit, L"after");
    EXPECT_EQ(1, wnd.nSetText);
    DestroyWindow(hEdit);
}

TEST(WindowTest, ASubclassedWindowIsUnboundWhenDestroyed)
{
    HWND hEdit = CreateWindowExW(0, L"EDIT", L"", WS_POPUP, 0, 0, 100, 20, nullptr, nullptr, nullptr, nullptr);
    CRecordingWnd wnd;
    ASSERT_TRUE(wnd.SubclassWindow(hEdit));
    // Destroyed by handle, not through the object. WM_NCDESTROY still passes through the subclass,
    // which is how the object learns of it, clears m_hWnd and gets its one PostNcDestroy.
    DestroyWindow(hEdit);
    EXPECT_EQ(nullptr, wnd.m_hWnd);
    EXPECT_EQ(1, wnd.nPostNcDestroy);
}

TEST(WindowTest, ControlNotificationsAreReflectedToTheControlsObject)
{
    CRecordingWnd parent;
    ASSERT_TRUE(CreateTestWindow(parent, L"reflection", WS_POPUP | WS_VISIBLE));
    // For a child window the menu argument is the control's identifier; the 77 given here comes
    // back as CtlID when the button is drawn. The second button gets no object and serves as the
    // contrast.
    HWND hButton = CreateWindowExW(0, L"BUTTON", L"b", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 10, 10, 80, 30,
                                   parent.m_hWnd, reinterpret_cast<HMENU>(77), nullptr, nullptr);
    HWND hPlain = CreateWindowExW(0, L"BUTTON", L"p", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 100, 10, 80, 30,
                                  parent.m_hWnd, reinterpret_cast<HMENU>(78), nullptr, nullptr);
    CProbeButton button;
    button.hBrush = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    ASSERT_TRUE(button.SubclassWindow(hButton));
    EXPECT_TRUE(button.bHadWindowInPreSubclass);

    // WM_CTLCOLORBTN: the control's brush becomes the parent's answer; a
    // control without an object gets the parent's usual answer.
    const CWindowDCHandle buttonDC = ScopedGetDC(hButton);
    const HDC hDC = buttonDC.get();
    // Sends the parent what the button would send when painting. The parent finds the object bound
    // to hButton and returns the brush its CtlColor gave.
    EXPECT_EQ(reinterpret_cast<LRESULT>(button.hBrush),
              SendMessageW(parent.m_hWnd, WM_CTLCOLORBTN, reinterpret_cast<WPARAM>(hDC),
                           reinterpret_cast<LPARAM>(hButton)));
    EXPECT_EQ(1, button.nCtlColor_);
    EXPECT_EQ(static_cast<UINT>(CTLCOLOR_BTN), button.lastCtlColorType);
    EXPECT_EQ(hDC, button.lastDC);
    // The same message for the button without an object: the answer must not be the probe's brush.
    EXPECT_NE(reinterpret_cast<LRESULT>(button.hBrush),
              SendMessageW(parent.m_hWnd, WM_CTLCOLORBTN, reinterpret_cast<WPARAM>(hDC),
                           reinterpret_cast<LPARAM>(hPlain)));
    // A null brush leaves the answer to the parent's default.
    button.hBrush = nullptr;
    EXPECT_EQ(DefWindowProcW(parent.m_hWnd, WM_CTLCOLORBTN, reinterpret_cast<WPARAM>(hDC),
                             reinterpret_cast<LPARAM>(hButton)),
              SendMessageW(parent.m_hWnd, WM_CTLCOLORBTN, reinterpret_cast<WPARAM>(hDC),
                           reinterpret_cast<LPARAM>(hButton)));

    // Owner draw: the button's paint asks the parent, which hands it on.
    button.ModifyStyle(BS_TYPEMASK, BS_OWNERDRAW, SWP_FRAMECHANGED);
    // UpdateWindow paints at once: the owner-drawn button sends WM_DRAWITEM to the parent, which
    // passes it to the object's DrawItem before the call returns. The check asks for at least one
    // call because a button may be drawn more than once.
    button.Invalidate();
    button.UpdateWindow();
    EXPECT_GE(button.nDrawItem, 1);
    EXPECT_EQ(77u, button.lastItemId);
}

TEST(WindowTest, WindowClassesAreRegisteredOnceAndUnderALiteralName)
{
    LPCWSTR pszA = AfxRegisterWndClass(CS_HREDRAW | CS_VREDRAW);
    LPCWSTR pszB = AfxRegisterWndClass(CS_HREDRAW | CS_VREDRAW);
    LPCWSTR pszC = AfxRegisterWndClass(CS_DBLCLKS);
    ASSERT_TRUE(pszA && pszC);
    // Equal pointers, not just equal text: asking again for the same styles gives back the stored
    // name. The next check compares the text, since two different pointers could still hold the
    // same name.
    EXPECT_EQ(pszA, pszB);
    EXPECT_NE(0, wcscmp(pszA, pszC));
    WNDCLASSW info = {};
    ASSERT_TRUE(GetClassInfoW(GetModuleHandleW(nullptr), pszA, &info));
    EXPECT_EQ(static_cast<UINT>(CS_HREDRAW | CS_VREDRAW), info.style);
    EXPECT_EQ(WfxWindowProc, info.lpfnWndProc);

    // The name is exactly the literal, whatever address the program runs at.
    const wchar_t* pszNamed = L"Afx:00400000:0";
    ASSERT_TRUE(RegisterNamedWndClass(pszNamed, 0, nullptr, nullptr, nullptr));
    // Windows itself refuses to register a class name twice in one module, so the function has to
    // recognise its own earlier registration and report success.
    EXPECT_TRUE(RegisterNamedWndClass(pszNamed, 0, nullptr, nullptr, nullptr)) << "registered before by us";
    CRecordingWnd frame;
    ASSERT_TRUE(frame.CreateEx(0, pszNamed, L"Named class frame", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr,
                               nullptr));
    WCHAR szClass[64] = {};
    GetClassNameW(frame.m_hWnd, szClass, 64);
    EXPECT_STREQ(pszNamed, szClass);
    EXPECT_EQ(frame.m_hWnd, FindWindowW(pszNamed, L"Named class frame"));
}

TEST(WindowTest, CreateExWithASystemClassSubclassesTheWindow)
{
    CRecordingWnd wnd;
    // STATIC comes with a window procedure of its own, so the object can be reached only if the
    // framework puts its procedure in front. The text check below shows that the control's
    // procedure still does its work.
    ASSERT_TRUE(wnd.CreateEx(0, L"STATIC", L"s", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    EXPECT_EQ(&wnd, CWnd::FromHandlePermanent(wnd.m_hWnd));
    wnd.SetWindowText(L"x");
    EXPECT_EQ(1, wnd.nSetText);
    EXPECT_EQ(0, wnd.GetWindowText().Compare(L"x"));
}

// Each thread keeps its own handle map, made on first use.
DWORD WINAPI CreateOnOtherThread(LPVOID pParam)
{
    // Points to a pair on the starting thread's stack, so that thread has to wait before it reads
    // the pair or leaves the test.
    auto* pResult = static_cast<std::pair<HWND, bool>*>(pParam);
    CRecordingWnd wnd;
    if (!CreateTestWindow(wnd))
        return 1;
    // Copied out while the window is alive; it is destroyed with wnd when this function returns,
    // and the caller checks that the handle has gone dead.
    pResult->first = wnd.m_hWnd;
    pResult->second = CWnd::FromHandlePermanent(wnd.m_hWnd) == &wnd;
    return 0;
}

DWORD WINAPI LookUpOnOtherThread(LPVOID pParam)
{
    // Takes the handle from first and answers in second: true if this thread's map knows the
    // window.
    auto* pProbe = static_cast<std::pair<HWND, bool>*>(pParam);
    pProbe->second = CWnd::FromHandlePermanent(pProbe->first) != nullptr;
    return 0;
}

TEST(WindowTest, EachThreadHasItsOwnHandleMap)
{
    std::pair<HWND, bool> result(nullptr, false);
    HANDLE hThread = CreateThread(nullptr, 0, CreateOnOtherThread, &result, 0, nullptr);
    ASSERT_TRUE(hThread);
    WaitForSingleObject(hThread, 5000);
    // Starts at a value neither return of the thread function gives, so a failed read of the exit
    // code cannot pass for success.
    DWORD dwExit = 99;
    GetExitCodeThread(hThread, &dwExit);
    CloseHandle(hThread);
    EXPECT_EQ(0u, dwExit);
    EXPECT_TRUE(result.second) << "the object was bound on its own thread";
    EXPECT_FALSE(IsWindow(result.first)) << "destroyed with its object on that thread";

    CRecordingWnd here;
    // This window stays alive during the other thread's lookup, so a null answer there comes from
    // the separate map and not from a window already gone.
    ASSERT_TRUE(CreateTestWindow(here));
    std::pair<HWND, bool> probe(here.m_hWnd, false);
    hThread = CreateThread(nullptr, 0, LookUpOnOtherThread, &probe, 0, nullptr);
    WaitForSingleObject(hThread, 5000);
    CloseHandle(hThread);
    EXPECT_FALSE(probe.second) << "another thread's map does not hold this window";
}

TEST(WindowTest, PreTranslateWalksFromTheWindowUpItsParents)
{
    CRecordingWnd parent;
    ASSERT_TRUE(CreateTestWindow(parent));
    CRecordingWnd child;
    ASSERT_TRUE(child.CreateEx(0, nullptr, L"child", WS_CHILD, 0, 0, 10, 10, parent.m_hWnd, nullptr));
    CRecordingWnd other;
    ASSERT_TRUE(CreateTestWindow(other));

    parent.bConsumeKeys = true;
    // Built by hand and never posted or dispatched; the walk only needs the window and the message
    // number.
    MSG msg = {child.m_hWnd, WM_KEYDOWN, VK_SPACE, 0, 0, {0, 0}};
    // The child notes the key and declines it because its bConsumeKeys is false; the parent then
    // takes it, which makes the walk TRUE.
    EXPECT_TRUE(WfxWalkPreTranslate(parent.m_hWnd, &msg));
    EXPECT_EQ(std::vector<UINT>{WM_KEYDOWN}, child.preTranslated) << "the window first";
    EXPECT_EQ(std::vector<UINT>{WM_KEYDOWN}, parent.preTranslated) << "then its parent";

    // The walk stops at the given window: a parent above it is not asked.
    parent.preTranslated.clear();
    child.preTranslated.clear();
    // The child is both the start and the stop. It declines the key, so the walk ends with FALSE
    // although the parent would have taken it.
    EXPECT_FALSE(WfxWalkPreTranslate(child.m_hWnd, &msg));
    EXPECT_TRUE(parent.preTranslated.empty());

    // A top-level window's owner-less walk asks only that window.
    msg.hwnd = other.m_hWnd;
    // The walk starts at other, which has no parent, so it ends there without ever meeting the
    // stop window it was given.
    EXPECT_FALSE(WfxWalkPreTranslate(parent.m_hWnd, &msg));
    EXPECT_EQ(std::vector<UINT>{WM_KEYDOWN}, other.preTranslated);
    EXPECT_TRUE(parent.preTranslated.empty());
}

}  // namespace

namespace {

// A thread that uses every part of its framework state, then ends.
DWORD WINAPI UseFrameworkAndEnd(LPVOID)
{
    CWnd wnd;
    if (!CreateTestWindow(wnd))
        return 1;
    HWND hStatic = CreateWindowExW(0, L"STATIC", L"s", WS_POPUP, 0, 0, 5, 5, nullptr, nullptr, nullptr, nullptr);
    // Leaves a temporary in this thread's map on purpose. Destroying the window does not end the
    // wrapper's life, and nothing here calls WfxDeleteTempMaps, so only the end of the thread can
    // free it.
    CWnd::FromHandle(hStatic);
    DestroyWindow(hStatic);
    return 0;
}

// The per-thread state, with the temporaries the thread never went idle to
// free, goes when its thread ends, without touching memory the thread no
// longer owns: many such threads leave the heap sound and no bigger.
TEST(WindowTest, ThreadsThatUsedTheFrameworkEndCleanly)
{
    const int kThreads = 100;
    // An ASSERT inside the lambda returns from the lambda alone, so each call is wrapped in
    // ASSERT_NO_FATAL_FAILURE to stop the test itself.
    const auto RunThread = [] {
        HANDLE hThread = CreateThread(nullptr, 0, UseFrameworkAndEnd, nullptr, 0, nullptr);
        ASSERT_TRUE(hThread);
        ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(hThread, 10000));
        DWORD dwExit = 1;
        GetExitCodeThread(hThread, &dwExit);
        CloseHandle(hThread);
        EXPECT_EQ(0u, dwExit);
    };
    // The first thread makes what lasts for the process (the state's slot,
    // the window class).
    ASSERT_NO_FATAL_FAILURE(RunThread());
    const SIZE_T before = HeapBytesInUse();
    // The threads run one after another, each waited for. The growth allowed below is a quarter of
    // a hundred states, that is 25 times sizeof(WfxThreadState): room for small changes in the
    // heap, yet far below what a hundred states left behind would take.
    for (int i = 0; i < kThreads; ++i)
        ASSERT_NO_FATAL_FAILURE(RunThread());
    // Walks the whole process heap, so damage done by a thread's cleanup shows up even when the
    // byte count looks right.
    EXPECT_TRUE(HeapValidate(GetProcessHeap(), 0, nullptr));
    // A state left behind holds at least its own size for every thread.
    EXPECT_LT(static_cast<long long>(HeapBytesInUse()) - static_cast<long long>(before),
              static_cast<long long>(kThreads * sizeof(WfxThreadState) / 4));
}

}  // namespace
