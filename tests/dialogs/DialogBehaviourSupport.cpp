/*
 * Drives an open dialog from the test thread and reports how it reacted. Input goes in as real
 * pointer events or posted messages, while a hook on the dialog's thread notes what its loops take
 * and runs functions there, so dialog objects are read without racing their own thread. Because
 * posted input returns before it is handled, the helpers that need its effect follow it with an
 * empty probe call as a barrier. A separate thread records the service events in order, and window
 * pixels are compared by count. The probe and the display scale are process-wide state, so one
 * dialog is probed at a time.
 */
#include "DialogBehaviourSupport.h"

#include "DialogHost.h"
#include "DialogState.h"
#include "DisplayScale.h"
#include "PageGeometry.h"
#include "ScopedHandles.h"
#include "SkinConstants.h"
#include "SkinDialog.h"
#include "WelcomeDlg.h"
#include "resource.h"
#include "WfxWnd.h"

namespace {

// The names as the service creates them, written out here rather than taken
// from the product's headers, so that a wrong name in the product fails.
struct SignalEntry {
    ServiceSignal signal;
    const char* pszName;
    const wchar_t* pszEvent;
};
const SignalEntry kSignals[] = {
    {ServiceSignal::FuncEnable, "Func Enable", L"Global\\Norvik Ventalo Func Enable Event"},
    {ServiceSignal::FuncDisable, "Func Disable", L"Global\\Norvik Ventalo Func Disable Event"},
    {ServiceSignal::RemindLater, "Remind Later", L"Global\\Norvik Ventalo Remind Later Event"},
    {ServiceSignal::TimeReset, "Time Reset", L"Global\\Norvik Ventalo Time Reset Event"},
    {ServiceSignal::ConfigUpdate, "Config Update", L"Global\\Norvik Ventalo Config Update Event"},
};

// Each signal needs a row in the table: a value without one answers with the first row, the names
// of Func Enable.
const SignalEntry& Entry(ServiceSignal signal)
{
    for (const SignalEntry& entry : kSignals) {
        if (entry.signal == signal)
            return entry;
    }
    return kSignals[0];
}

// The hook procedure has no context of its own: the one probe installed.
std::recursive_mutex g_probeLock;
// Guarded by g_probeLock, which is recursive because a function run from the hook may itself take
// messages and so enter the hook again on the same thread.
CDialogThreadProbe* g_pProbe = nullptr;

const UINT kProbeMessage = RegisterWindowMessageW(L"Ventalo dialog behaviour probe");

// Travels to the dialog thread as the lParam of kProbeMessage. It lives on the heap so that it
// outlasts a Run that gives up waiting.
struct ProbeCall {
    std::function<void(CWnd*)> fn;
    CKernelHandle done;
};

}  // namespace

// Kept out of kSignals because the dialog waits on this one: a recorder waiting on it too could
// take the set away from the page.
const wchar_t kTimeUpdateEventName[] = L"Global\\Norvik Ventalo Time Update Event";

const char* SignalName(ServiceSignal signal)
{
    return Entry(signal).pszName;
}

const wchar_t* SignalEventName(ServiceSignal signal)
{
    return Entry(signal).pszEvent;
}

const std::vector<ServiceSignal>& AllCommandSignals()
{
    static const std::vector<ServiceSignal> all = {ServiceSignal::FuncEnable, ServiceSignal::FuncDisable,
                                                   ServiceSignal::RemindLater, ServiceSignal::TimeReset,
                                                   ServiceSignal::ConfigUpdate};
    return all;
}

CSignalRecorder::CSignalRecorder(const std::vector<ServiceSignal>& present) : m_present(present)
{
    for (ServiceSignal signal : m_present) {
        // Clears an older error, so that ERROR_ALREADY_EXISTS below can only come from this
        // CreateEventW. Listing a signal twice also trips that check, since the second call finds
        // the first one's event.
        SetLastError(ERROR_SUCCESS);
        m_events.emplace_back(CreateEventW(nullptr, FALSE, FALSE, SignalEventName(signal)));
        if (!m_events.back() || GetLastError() == ERROR_ALREADY_EXISTS)
            m_bAllFresh = false;
    }
    // The stop event must exist before the thread starts, because the thread copies all handles
    // once at its beginning. It is manual-reset, so it stays set once Stop has set it.
    m_stop.reset(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    m_thread.reset(CreateThread(nullptr, 0, WatchThread, this, 0, nullptr));
}

CSignalRecorder::~CSignalRecorder()
{
    Stop();
}

DWORD WINAPI CSignalRecorder::WatchThread(LPVOID pParam)
{
    CSignalRecorder* pThis = static_cast<CSignalRecorder*>(pParam);
    // The stop event comes last: a wait reports the lowest signalled index,
    // so every set made before the stop is taken first.
    std::vector<HANDLE> waits;
    for (const CKernelHandle& event : pThis->m_events)
        waits.push_back(event.get());
    waits.push_back(pThis->m_stop.get());
    const DWORD nCount = static_cast<DWORD>(waits.size());
    for (;;) {
        const DWORD dwResult = WaitForMultipleObjects(nCount, waits.data(), FALSE, INFINITE);
        // With five signals nCount is 6: results 0 to 4 are signals and 5 is the stop event.
        // WAIT_FAILED is larger still, so a failed wait ends the thread too instead of indexing
        // past m_present.
        if (dwResult >= WAIT_OBJECT_0 + nCount - 1)
            return 0;
        std::lock_guard<std::mutex> guard(pThis->m_lock);
        pThis->m_order.push_back(SignalName(pThis->m_present[dwResult - WAIT_OBJECT_0]));
    }
}

std::vector<std::string> CSignalRecorder::Stop()
{
    // A second call, such as the destructor's after a test's own, finds no thread and just returns
    // the recorded names again.
    if (m_thread) {
        SetEvent(m_stop.get());
        WaitForSingleObject(m_thread.get(), INFINITE);
        m_thread.reset();
    }
    std::lock_guard<std::mutex> guard(m_lock);
    return m_order;
}

CDialogThreadProbe::CDialogThreadProbe(HWND hDialog)
{
    std::lock_guard<std::recursive_mutex> guard(g_probeLock);
    if (g_pProbe)
        return;  // one probe at a time
    // Registered before the hook is installed, because the dialog thread may enter the hook at
    // once. A probe refused above keeps a null m_hHook, which Hooked reports.
    g_pProbe = this;
    m_hHook = SetWindowsHookExW(WH_GETMESSAGE, GetMessageHook, nullptr, GetWindowThreadProcessId(hDialog, nullptr));
    if (!m_hHook)
        g_pProbe = nullptr;
}

CDialogThreadProbe::~CDialogThreadProbe()
{
    // A probe that never got its hook must not clear the registration of the one that did.
    if (!m_hHook)
        return;
    // The hook procedure may still be running on the dialog thread after this returns. Taking the
    // lock next waits for it to finish, so the members are not destroyed under it.
    UnhookWindowsHookEx(m_hHook);
    std::lock_guard<std::recursive_mutex> guard(g_probeLock);
    g_pProbe = nullptr;
}

LRESULT CALLBACK CDialogThreadProbe::GetMessageHook(int nCode, WPARAM wParam, LPARAM lParam)
{
    // The modal loop peeks without removing before it takes a message: only
    // a message taken counts.
    if (nCode == HC_ACTION && wParam == PM_REMOVE) {
        std::lock_guard<std::recursive_mutex> guard(g_probeLock);
        if (g_pProbe)
            g_pProbe->OnTaken(reinterpret_cast<MSG*>(lParam));
    }
    return CallNextHookEx(nullptr, nCode, wParam, lParam);
}

// Runs on the dialog thread before the loop dispatches the message. Changing it to WM_NULL
// therefore swallows it: the window never sees probe calls or held timer ticks.
void CDialogThreadProbe::OnTaken(MSG* pMsg)
{
    if (pMsg->message == kProbeMessage) {
        ProbeCall* pCall = reinterpret_cast<ProbeCall*>(pMsg->lParam);
        pCall->fn(CWnd::FromHandlePermanent(pMsg->hwnd));
        // Run may delete the call as soon as this is set, so pCall must not be touched afterwards.
        SetEvent(pCall->done.get());
        pMsg->message = WM_NULL;
        return;
    }
    if (m_bHoldFadeOut && pMsg->message == WM_TIMER && pMsg->wParam == kDialogFadeOutTimer.nId) {
        pMsg->message = WM_NULL;
        return;
    }
    // WM_CLOSE (0x10) lies below WM_USER (0x400) and has to be named. Other system messages, such
    // as paint and mouse messages, are not recorded, so Taken answers 0 for them.
    if (pMsg->message >= WM_USER || pMsg->message == WM_CLOSE) {
        std::lock_guard<std::mutex> guard(m_lock);
        m_taken.emplace_back(pMsg->hwnd, pMsg->message);
    }
}

// Must be called from another thread than the dialog's, which would otherwise wait for itself
// until the timeout. If posting fails, nobody else has the call and it is deleted here.
bool CDialogThreadProbe::Run(HWND hWnd, const std::function<void(CWnd*)>& fn, DWORD dwTimeoutMs)
{
    ProbeCall* pCall = new ProbeCall{fn, CKernelHandle(CreateEventW(nullptr, TRUE, FALSE, nullptr))};
    if (!m_hHook || !PostMessageW(hWnd, kProbeMessage, 0, reinterpret_cast<LPARAM>(pCall))) {
        delete pCall;
        return false;
    }
    if (WaitForSingleObject(pCall->done.get(), dwTimeoutMs) != WAIT_OBJECT_0)
        return false;  // the call may still come: it is left to the dialog thread (a failing test leaks it)
    delete pCall;
    return true;
}

int CDialogThreadProbe::Taken(HWND hWnd, UINT message) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    int nCount = 0;
    for (const auto& taken : m_taken)
        nCount += taken.first == hWnd && taken.second == message;
    return nCount;
}

// Repeats are kept, so a dialog that was ended twice shows two entries.
std::vector<UINT> CDialogThreadProbe::EndMessages(HWND hWnd) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    std::vector<UINT> ends;
    for (const auto& taken : m_taken) {
        if (taken.first == hWnd && (taken.second == WM_END_DIALOG_OK || taken.second == WM_END_DIALOG_CANCEL))
            ends.push_back(taken.second);
    }
    return ends;
}

void PointerTo(POINT ptScreen)
{
    INPUT input = {};
    input.type = INPUT_MOUSE;
    const int cx = GetSystemMetrics(SM_CXSCREEN);
    const int cy = GetSystemMetrics(SM_CYSCREEN);
    // Absolute input spans 0 to 65535 across the primary screen, and adding half the divisor
    // rounds to the nearest step. At 1920 pixels, x 960 gives (62913600 + 959) / 1919 = 32785, and
    // x 1919 gives 65535.
    input.mi.dx = (ptScreen.x * 65535 + (cx - 1) / 2) / (cx - 1);
    input.mi.dy = (ptScreen.y * 65535 + (cy - 1) / 2) / (cy - 1);
    input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    SendInput(1, &input, sizeof(input));
    // The absolute scale may round a pixel off; the position must be exact.
    POINT ptNow = {};
    GetCursorPos(&ptNow);
    if (ptNow.x != ptScreen.x || ptNow.y != ptScreen.y)
        SetCursorPos(ptScreen.x, ptScreen.y);
    Sleep(30);
}

// Acts wherever the pointer is now, so PointerTo comes first.
void PointerButton(DWORD dwFlags)
{
    INPUT input = {};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = dwFlags;
    SendInput(1, &input, sizeof(input));
    Sleep(30);
}

void ParkPointer()
{
    PointerTo({2, 2});
}

// TRUE means the click was sent, not that the control acted on it: a disabled control gets TRUE as
// well.
bool ClickControl(HWND hDialog, int nId)
{
    HWND hControl = GetDlgItem(hDialog, nId);
    RECT rc = {};
    if (!hControl || !GetWindowRect(hControl, &rc))
        return false;
    const POINT pt = {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
    // A disabled control is not found at its point; its dialog is.
    if (GetAncestor(WindowFromPoint(pt), GA_ROOT) != hDialog)
        return false;
    PointerTo(pt);
    PointerButton(MOUSEEVENTF_LEFTDOWN);
    PointerButton(MOUSEEVENTF_LEFTUP);
    ParkPointer();
    return true;
}

void PressKey(HWND hDialog, UINT nKey)
{
    GUITHREADINFO info = {};
    info.cbSize = sizeof(info);
    HWND hTarget = hDialog;
    // GetFocus would only answer for the calling thread, so the focus is asked from the dialog's
    // thread.
    if (GetGUIThreadInfo(GetWindowThreadProcessId(hDialog, nullptr), &info) && info.hwndFocus
        && GetAncestor(info.hwndFocus, GA_ROOT) == hDialog)
        hTarget = info.hwndFocus;
    // The scan code sits from bit 16 and the repeat count 1 in the low bits; a release also sets
    // bits 30 and 31. Enter, scan code 0x1C, gives 0x001C0001 down and 0xC01C0001 up.
    const LPARAM scan = static_cast<LPARAM>(MapVirtualKeyW(nKey, MAPVK_VK_TO_VSC)) << 16;
    PostMessageW(hTarget, WM_KEYDOWN, nKey, scan | 1);
    PostMessageW(hTarget, WM_KEYUP, nKey, scan | 1 | (static_cast<LPARAM>(3) << 30));
}

// Posted straight to the dialog, so the real pointer stays where it is and a window lying on top
// does not matter.
void ClickClientPoint(HWND hDialog, POINT ptClient)
{
    const LPARAM at = MAKELPARAM(ptClient.x, ptClient.y);
    PostMessageW(hDialog, WM_MOUSEMOVE, 0, at);
    PostMessageW(hDialog, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageW(hDialog, WM_LBUTTONUP, 0, at);
}

// Looks at direct children only and takes the first with id 0; nullptr when there is none.
HWND ComboFace(HWND hDialog)
{
    for (HWND hChild = GetWindow(hDialog, GW_CHILD); hChild; hChild = GetWindow(hChild, GW_HWNDNEXT)) {
        if (GetDlgCtrlID(hChild) == 0)
            return hChild;
    }
    return nullptr;
}

Pixels ReadWindow(HWND hWnd)
{
    RECT rc = {};
    GetClientRect(hWnd, &rc);
    const CWindowDCHandle dc = ScopedGetDC(hWnd);
    return ReadSurface(dc.get(), rc.right, rc.bottom);
}

Pixels SettledWindow(HWND hWnd)
{
    Pixels last = ReadWindow(hWnd);
    for (int i = 0; i < 40; ++i) {
        Sleep(50);
        Pixels now = ReadWindow(hWnd);
        // A window that changed size between the reads gives -1 here and so counts as not settled.
        if (CountDifferent(now, last) == 0)
            return now;
        last = now;
    }
    return last;
}

// Right and bottom are exclusive: {10, 20, 14, 22} gives 4 by 2 pixels, stored row by row. The
// rectangle is not clipped, so it must lie within the picture.
Pixels Crop(const Pixels& all, const RECT& rc)
{
    Pixels part;
    part.nWidth = rc.right - rc.left;
    part.nHeight = rc.bottom - rc.top;
    for (int y = rc.top; y < rc.bottom; ++y) {
        for (int x = rc.left; x < rc.right; ++x)
            part.argb.push_back(all.At(x, y));
    }
    return part;
}

namespace {

// Pictures of different size give -1, which a test must not take for a small difference. The mask
// drops alpha: 0xFF102030 and 0x00102030 count as equal.
int CountWhere(const Pixels& a, const Pixels& b, const std::function<bool(int, int)>& counted)
{
    if (a.nWidth != b.nWidth || a.nHeight != b.nHeight)
        return -1;
    int nCount = 0;
    for (int y = 0; y < a.nHeight; ++y) {
        for (int x = 0; x < a.nWidth; ++x)
            nCount += counted(x, y) && ((a.At(x, y) ^ b.At(x, y)) & 0x00FFFFFF) != 0;
    }
    return nCount;
}

bool Inside(const RECT& rc, int x, int y)
{
    return x >= rc.left && x < rc.right && y >= rc.top && y < rc.bottom;
}

}  // namespace

int CountDifferent(const Pixels& a, const Pixels& b)
{
    return CountWhere(a, b, [](int, int) { return true; });
}

int CountDifferentInside(const Pixels& a, const Pixels& b, const RECT& rc)
{
    return CountWhere(a, b, [&rc](int x, int y) { return Inside(rc, x, y); });
}

// For pictures of equal size, this and the inside count add up to CountDifferent, as each pixel
// falls on exactly one side.
int CountDifferentOutside(const Pixels& a, const Pixels& b, const RECT& rc)
{
    return CountWhere(a, b, [&rc](int x, int y) { return !Inside(rc, x, y); });
}

void DialogBehaviourTest::SetUp()
{
    GdiplusTest::SetUp();
    // Scale, texts and dialog state are globals that outlive a test, so each test sets them anew.
    SetDialogScale(1.0f);
    InitDialogTexts(L"");
    g_nDialogState = DialogStateNone;
    ParkPointer();
}

void DialogBehaviourTest::TearDown()
{
    ParkPointer();
    GdiplusTest::TearDown();
}

// Uses the scale at the moment of the call; values computed before a change of scale do not follow
// it.
int Px(int n)
{
    return PxAt(g_fDisplayScale, n);
}

POINT CheckBoxPoint(int nPage)
{
    return CheckBoxPointAt(g_fDisplayScale, nPage);
}

RECT HoursRect()
{
    return HoursRectAt(g_fDisplayScale);
}

// Check bRead first: if the call did not run or the window has no object, the other fields are
// only defaults. The cast is unchecked, so hDialog must be a CWelcomeDlg, not a result message.
WelcomeView ReadWelcome(CDialogThreadProbe& probe, HWND hDialog)
{
    WelcomeView view;
    probe.Run(hDialog, [&view](CWnd* pWnd) {
        if (!pWnd)
            return;
        const CWelcomeDlg* pDialog = static_cast<const CWelcomeDlg*>(pWnd);
        view.bRead = true;
        view.bChecked = pDialog->m_bChecked;
        view.nSelection = pDialog->m_nSelection;
        view.bOkDisabled = pDialog->m_btnOK.m_bDisabled;
    });
    return view;
}

void ArrowOnComboFace(CDialogThreadProbe& probe, HWND hDialog, UINT nKey)
{
    HWND hFace = ComboFace(hDialog);
    // SetFocus works only for windows of the calling thread, hence the probe. PressKey then finds
    // the face as the focused window.
    probe.Run(hDialog, [hFace](CWnd*) { SetFocus(hFace); });
    PressKey(hDialog, nKey);
    probe.Run(hDialog, [](CWnd*) {});  // the key has been handled
}

void ClickCheckBox(CDialogThreadProbe& probe, HWND hDialog, int nPage)
{
    ClickClientPoint(hDialog, CheckBoxPoint(nPage));
    // The empty call is queued behind the three mouse messages, so they have been handled when it
    // returns.
    probe.Run(hDialog, [](CWnd*) {});
}

// Reads the window's own style, whereas ReadWelcome reads the button object's flag. Without an OK
// button the style reads as 0 and the answer is FALSE.
bool OkWindowDisabled(HWND hDialog)
{
    return (GetWindowLongW(GetDlgItem(hDialog, IDC_BTN_OK), GWL_STYLE) & WS_DISABLED) != 0;
}
