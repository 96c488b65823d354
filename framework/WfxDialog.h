// Dialogs from dialog templates, run modally by a message loop of their own.
#pragma once

#include "WfxWnd.h"

// What DoDataExchange works on: the dialog, and the direction (controls to
// members, or the other way).
class CDataExchange {
public:
    CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate) : m_pDlgWnd(pDlgWnd), m_bSaveAndValidate(bSaveAndValidate) {}

    CWnd* m_pDlgWnd;
    BOOL m_bSaveAndValidate;
};

// Binds the dialog's control nIDC to rControl (subclassing it) the first time.
void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);

class CDialog : public CWnd {
public:
    // The template is the executable's dialog resource nIDTemplate; the
    // parent's top-level window owns the dialog and is disabled while it runs.
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);

    // Creates the dialog (bound to this object before WM_INITDIALOG), shows
    // it, runs the modal loop until EndDialog, then destroys the window and
    // returns the code given to EndDialog; -1 when the dialog could not be
    // made, IDCANCEL when the thread was asked to quit or the window was
    // destroyed without EndDialog.
    virtual INT_PTR DoModal();
    // Creates the dialog without running a loop (the caller's loop offers
    // messages as WfxRunModalLoop does); FALSE when it could not be made.
    BOOL Create(CWnd* pParentWnd = nullptr);
    // Creates it as Create does but never shows it, whatever the template
    // says: its window can be composed and read without being activated or
    // covering anything on the screen.
    BOOL CreateHidden(CWnd* pParentWnd = nullptr);
    // Ends the modal loop with nResult once the current message is handled.
    void EndDialog(int nResult);
    // Runs DoDataExchange in the given direction.
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);

protected:
    virtual void DoDataExchange(CDataExchange*) {}
    // Binds the controls (UpdateData(FALSE)); TRUE lets the dialog manager
    // put the focus on the first control. A dialog that OnInitDialog leaves
    // where the template put it (the templates give no position) is then
    // centred in the work area, after OnInitDialog has sized it.
    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // A window destroyed without EndDialog ends the modal loop as a cancel.
    // Overrides call this too.
    void PostNcDestroy() override;
    // IDOK to OnOK, IDCANCEL to OnCancel.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    UINT m_nIDTemplate;
    CWnd* m_pParentWnd;

private:
    friend INT_PTR CALLBACK WfxDialogProc(HWND, UINT, WPARAM, LPARAM);
    // Creates the window from the template, bound to this object; shown
    // after WM_INITDIALOG when the template asks for it and bMayShow is set.
    HWND CreateFromTemplate(HWND hOwner, BOOL bMayShow = TRUE);
    BOOL CreateModeless(CWnd* pParentWnd, BOOL bMayShow);

    INT_PTR m_nModalResult = -1;
    BOOL m_bEndModal = FALSE;
};

// The dialog procedure of every CDialog: it binds the parked object to the
// new dialog window at the first message it sees and otherwise leaves all
// messages to the window's procedure.
INT_PTR CALLBACK WfxDialogProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

// The modal loop: runs the calling thread's messages until *pbEnd is set.
// Each message is offered to PreTranslateMessage of its window's objects
// (WfxWalkPreTranslate, up to hDialog), then to the dialog manager
// (IsDialogMessage for hDialog), and is otherwise translated and dispatched;
// borrowing wrappers are freed whenever the queue is empty. Returns FALSE
// when WM_QUIT arrived first (it is posted again for the outer loop).
BOOL WfxRunModalLoop(HWND hDialog, const BOOL* pbEnd);
