// What the dialog behaviour tests share: the service's events created by the
// test and watched in the order they are set, a hook on the dialog thread
// that runs code there and sees what its modal loop takes from the queue,
// real input (pointer, keys to the focused window, the check box's mouse
// messages, the combo box's arrow keys), and the pixels a window shows.
#pragma once

#include <windows.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "ScopedHandles.h"
#include "SkinTestSupport.h"
#include "TestPaths.h"
#include "TestSettings.h"

class CWnd;

// The events the manager may set, by their machine-wide names.
enum class ServiceSignal { FuncEnable, FuncDisable, RemindLater, TimeReset, ConfigUpdate };
const char* SignalName(ServiceSignal signal);
const wchar_t* SignalEventName(ServiceSignal signal);
const std::vector<ServiceSignal>& AllCommandSignals();
// The service's Time Update event, which the settings page waits on.
extern const wchar_t kTimeUpdateEventName[];

// Creates the given events as the service does (auto-reset, not set) and
// records every set, in order, on one waiting thread. A set wakes the
// waiting thread at once, so of two sets in a row the first is taken before
// the second, however quickly they follow each other.
class CSignalRecorder {
public:
    explicit CSignalRecorder(const std::vector<ServiceSignal>& present);
    ~CSignalRecorder();
    CSignalRecorder(const CSignalRecorder&) = delete;
    CSignalRecorder& operator=(const CSignalRecorder&) = delete;

    // FALSE when an event already existed (someone else owns the name).
    bool AllFresh() const { return m_bAllFresh; }
    // Stops watching after every set so far has been taken; the names in
    // the order they were set.
    std::vector<std::string> Stop();

private:
    static DWORD WINAPI WatchThread(LPVOID pParam);

    std::vector<ServiceSignal> m_present;
    std::vector<CKernelHandle> m_events;  // in the order of m_present
    CKernelHandle m_stop;
    CKernelHandle m_thread;
    bool m_bAllFresh = true;
    std::mutex m_lock;
    std::vector<std::string> m_order;
};

// A WH_GETMESSAGE hook on the thread of a dialog: what its message loops
// take from the queue (by message), code run on that thread between two
// messages, and the dialog fade-out held back while the test looks.
class CDialogThreadProbe {
public:
    explicit CDialogThreadProbe(HWND hDialog);
    ~CDialogThreadProbe();
    CDialogThreadProbe(const CDialogThreadProbe&) = delete;
    CDialogThreadProbe& operator=(const CDialogThreadProbe&) = delete;

    bool Hooked() const { return m_hHook != nullptr; }
    // Runs fn on the dialog thread with the object of hWnd, after every
    // message posted to that thread before; FALSE when it did not run
    // within the timeout or the window is gone.
    bool Run(HWND hWnd, const std::function<void(CWnd*)>& fn, DWORD dwTimeoutMs = 5000);
    // How many times a message was taken from the queue for a window.
    int Taken(HWND hWnd, UINT message) const;
    // A dialog's end messages (WM_END_DIALOG_OK / _CANCEL), in order.
    std::vector<UINT> EndMessages(HWND hWnd) const;
    // While held, the fade-out's timer ticks are dropped: a dialog that
    // started closing stays open, and disabled, until released.
    void HoldFadeOut(bool bHold) { m_bHoldFadeOut = bHold; }

private:
    static LRESULT CALLBACK GetMessageHook(int nCode, WPARAM wParam, LPARAM lParam);
    void OnTaken(MSG* pMsg);

    HHOOK m_hHook = nullptr;
    std::atomic<bool> m_bHoldFadeOut{false};
    mutable std::mutex m_lock;
    std::vector<std::pair<HWND, UINT>> m_taken;
};

// The pointer, moved by the system as a user would move it.
void PointerTo(POINT ptScreen);
void PointerButton(DWORD dwFlags);  // MOUSEEVENTF_LEFTDOWN / LEFTUP
// Out of the way of every dialog (the dialogs open centred on the screen).
void ParkPointer();
// A real click at the centre of the dialog's control nId; FALSE when
// another window covers that point.
bool ClickControl(HWND hDialog, int nId);
// A key pressed and released in the window that has the dialog thread's
// focus (the dialog itself when no control has it), through the dialog's
// modal loop.
void PressKey(HWND hDialog, UINT nKey);
// A press and release at a client point of the dialog, as the mouse
// messages that the dialog's own region tracker handles.
void ClickClientPoint(HWND hDialog, POINT ptClient);
// The settings page's combo box face (the dialog's child with id 0).
HWND ComboFace(HWND hDialog);

// The pixels a window shows now, read through a window drawing context.
Pixels ReadWindow(HWND hWnd);
// The window once every fade and cross-fade has settled: two reads 50 ms
// apart alike, or the last read after two seconds.
Pixels SettledWindow(HWND hWnd);
// The pixels of a rectangle of pixels.
Pixels Crop(const Pixels& all, const RECT& rc);
// How many pixels of a and b differ (colour channels only).
int CountDifferent(const Pixels& a, const Pixels& b);
// As above, inside or outside a rectangle.
int CountDifferentInside(const Pixels& a, const Pixels& b, const RECT& rc);
int CountDifferentOutside(const Pixels& a, const Pixels& b, const RECT& rc);

// Every dialog test: GDI+ on the test thread, the English texts, display
// scale 1 unless the test says otherwise, a private settings key, and the
// pointer away from where the dialogs open.
class DialogBehaviourTest : public GdiplusTest {
protected:
    void SetUp() override;
    void TearDown() override;

    ScopedSettingsRoot m_settings;
};

// Design units to pixels at the current display scale, rounded per value.
int Px(int n);
// A client point on the check box of a page (1 or 2): on the box itself,
// whatever the label's width.
POINT CheckBoxPoint(int nPage);
// The usage-hours line of the settings page, in client pixels.
RECT HoursRect();

// What CWelcomeDlg holds, read on its own thread.
struct WelcomeView {
    bool bRead = false;
    BOOL bChecked = FALSE;
    int nSelection = -1;
    BOOL bOkDisabled = FALSE;  // the OK button's own flag
};
WelcomeView ReadWelcome(CDialogThreadProbe& probe, HWND hDialog);
// An arrow key (VK_UP / VK_DOWN) on the combo box's face, which gets the
// focus first as a user's Tab or click would give it.
void ArrowOnComboFace(CDialogThreadProbe& probe, HWND hDialog, UINT nKey);
// A click on the page's check box.
void ClickCheckBox(CDialogThreadProbe& probe, HWND hDialog, int nPage);
// Whether the OK button's window is disabled.
bool OkWindowDisabled(HWND hDialog);
