// The face of the combo box: a child window of the dialog that shows the
// selected item on a button-like picture (its drop-down arrow is part of the
// picture). A click or Enter drops the list; the arrow keys and the wheel
// step through the items without opening it; F4, Alt+Down and Alt+Up open
// it too. It is in the dialog's tab order, before the buttons. It keeps the
// keyboard focus while the list is open and drives the list's highlight,
// showing the highlighted row as its value, as a system combo box does.
#pragma once

#include <windows.h>

#include "ComboBox3.h"
#include "WfxWnd.h"

// What the face is made from; the looks stay the combo object's.
struct ComboFaceSetup {
    const CSurfaceDC* pNormalImage;  // also the look of the focused face
    const CSurfaceDC* pHoverImage;
    const CSurfaceDC* pClickImage;   // pressed, and whenever the list is open
    int x;                           // in the owner's client area
    int y;
    int nWidth;
    int nHeight;
    int nTextInset;
    CComboFont font;
    HWND hOwner;
};

class CComboBoxBtn3 : public CWnd {
public:
    enum State { StateNormal = 0, StateHovered = 1, StatePressed = 2 };

    CComboBoxBtn3(CComboBox3* pCombo, const ComboFaceSetup& setup);
    ~CComboBoxBtn3() override;

    // While the face has the focus, the arrow keys and Enter are its own:
    // Enter opens the list rather than reaching the dialog's accelerator.
    // While the list is open the list's keys and Escape are its own too, and
    // Tab takes the highlighted row before the dialog moves the focus on.
    BOOL PreTranslateMessage(MSG* pMsg) override;

    // The window: visible child of the owner at the face's place, id 0.
    BOOL CreateFace();
    // The text shown, cut to kComboTextMax characters, and the window's
    // text; not redrawn here.
    void SetText(LPCWSTR pszText);
    // What screen readers call the combo box: the page's label beside it.
    void SetLabel(LPCWSTR pszLabel);
    LPCWSTR GetLabel() const { return m_strLabel; }
    LPCWSTR GetText() const { return m_szText; }
    // Composes the face picture anew from the look of the state and the text.
    void RedrawFace();
    // The text style after a change of scheme; RedrawFace shows it.
    void SetFont(const CComboFont& font) { m_font = font; }
    // Redraws and has the window repainted.
    void Refresh();
    // The list has closed: back to normal, not dropped, repainted.
    void ShowClosed();

    int GetState() const { return m_nState; }
    bool IsDropped() const { return m_bDropped != FALSE; }
    const CSurfaceDC& FacePicture() const { return m_facePicture; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    LRESULT OnCreate();
    void OnPaint();
    void OnMouseMove();
    void OnMouseLeave();
    void OnLButtonDown();
    void OnLButtonUp();
    void OnKeyDown(UINT nKey);
    // A key while the list is open: the list's highlight, Enter or Escape.
    void OnListKey(UINT nKey);
    bool IsOwnKey(const MSG& msg) const;
    // Opened or closed; readers hear of the change.
    void SetDropped(BOOL bDropped);
    bool HasFocus() const;

    CSurfaceDC m_facePicture;           // what the window shows, face size
    const CSurfaceDC* m_pNormalImage;   // borrowed looks
    const CSurfaceDC* m_pHoverImage;
    const CSurfaceDC* m_pClickImage;
    const CSurfaceDC* m_pFocusedImage;  // the normal look: focus shows only in its ring
    int m_nX;
    int m_nY;
    int m_nWidth;
    int m_nHeight;
    int m_nTextInset;
    CComboFont m_font;
    WCHAR m_szText[kComboTextMax + 1];
    CString m_strLabel;
    BOOL m_bDropped;                    // the list is open (or unrolling)
    int m_nState;                       // State
    HWND m_hOwner;                      // borrowed
    CComboBox3* m_pCombo;               // borrowed: the combo object owns this face
};
