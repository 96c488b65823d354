// What assistive technology reads from the skinned controls that are not
// standard controls (the check box and the combo box's face): role, name,
// value and state. The accessible object holds only the window and asks it
// afresh at every call (WM_GET_ACCESSIBLE_FACTS), so a client may keep the
// object longer than the control lives: it then answers with an error.
#pragma once

#include <windows.h>

#include "WfxString.h"

struct AccessibleFacts {
    LONG nRole = 0;   // ROLE_SYSTEM_*
    LONG nState = 0;  // STATE_SYSTEM_* beyond focus, availability and visibility
    CString strName;
    CString strValue;  // empty: the control has no value
    CString strDefaultAction;  // empty: the control has none
    // A control whose parts a reader walks (the rows of a list) has them as
    // simple elements, child ids 1 to nChildCount, asked for one by one.
    LONG nChildCount = 0;
    LONG nSelectedChild = 0;  // child id of the selected part; 0 for none
    RECT rcScreen = {};       // where a part is on the screen; empty for the whole window
    CString strKeyboardShortcut;  // "Alt+R"; empty: the control has no access key
};

// Its accessible object -> a skinned control, posted: do the default action
// the control last reported.
constexpr UINT WM_DO_DEFAULT_ACTION = WM_USER + 1103;

// Its accessible object -> a skinned control: wParam 0 for the control
// itself or the child id of one of its parts, lParam the AccessibleFacts to
// fill; nonzero when filled. Parts are asked for only below nChildCount.
constexpr UINT WM_GET_ACCESSIBLE_FACTS = WM_USER + 1101;

// The accessible object of a control that answers WM_GET_ACCESSIBLE_FACTS,
// as CreateStdAccessibleObject gives the system's.
HRESULT CreateSkinAccessible(HWND hWnd, REFIID riid, void** ppv);

// The answer to WM_GETOBJECT for a control that answers
// WM_GET_ACCESSIBLE_FACTS: its object for the client area; 0 for any other
// object id, which leaves that to the system. hDialog keeps the COM
// apartment (WM_ENTER_COM_APARTMENT): the control's parent unless given, as
// for a popup that belongs to a dialog without being its child.
LRESULT AnswerGetObject(HWND hWnd, WPARAM wParam, LPARAM lParam, HWND hDialog = nullptr);

// Sets the window text, which screen readers read, to the text the control
// shows; an '&' is doubled so that no translation makes a mnemonic of the
// character after it.
void SetShownText(HWND hWnd, LPCWSTR pszShown);

// Tells accessibility clients that the control's state or value changed,
// or, with a child id, that one of its parts did.
void NotifyAccessibleChange(HWND hWnd, DWORD dwEvent, LONG nChild = CHILDID_SELF);

// A control's accessible object -> the control's dialog, before an object
// is handed out: enter the COM apartment the dialog owns; nonzero when the
// thread is in one.
constexpr UINT WM_ENTER_COM_APARTMENT = WM_USER + 1102;

// The COM apartment in which a window's thread hands its accessible objects
// to clients: entered only when a client first asks (COM costs a dialog's
// opening tens of milliseconds), left when the owner goes. A thread that is
// already in one keeps it, and leaves it to whoever entered it.
class CComApartment {
public:
    CComApartment() = default;
    ~CComApartment();
    CComApartment(const CComApartment&) = delete;
    CComApartment& operator=(const CComApartment&) = delete;

    // Enters it on the first call; true while the thread is in one.
    bool Enter();

private:
    bool m_bEntered = false;
};
