// The check box's window: what makes the painted check box of a page a
// control for the keyboard and for screen readers. It lies over the check
// box (one pixel around it, where its focus cue goes), lets the mouse
// through to the page, which follows the mouse itself, takes the focus in
// the page's tab order, and reports Space to its owner as a button does:
// BN_PUSHED on the press, BN_CLICKED on the release, BN_UNPUSHED when the
// focus leaves in between. Accessibility clients read a check box with the
// label as its name, its access key as the shortcut, and the value its owner
// last set.
#pragma once

#include "WfxWnd.h"

class CCheckBoxWnd : public CWnd {
public:
    // A visible child of hOwner over rcCheckBox (owner client pixels) and
    // the focus ring's thickness round it, first in the tab order, named by
    // the label, whose access key the window text keeps (AccessKey.h).
    BOOL CreateOver(HWND hOwner, UINT nId, const RECT& rcCheckBox, LPCWSTR pszLabel);
    // Over another rectangle, as the page is composed at another scale.
    void PlaceOver(const RECT& rcCheckBox);
    void SetCheck(BOOL bChecked);
    BOOL GetCheck() const { return m_bChecked; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void Notify(WORD nCode);
    // The owner shows the check box; this window shows only the focus cue.
    void OnPaint();
    // The owner's pixels under the cue come back when it goes.
    void RepaintOwnerUnderneath();

    CString m_strLabel;  // as written, with the access key's mark
    BOOL m_bChecked = FALSE;
    BOOL m_bSpaceDown = FALSE;
};
