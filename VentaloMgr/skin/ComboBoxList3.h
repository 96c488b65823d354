// The drop-down list of the combo box: a layered popup made hidden by each
// opening, which unrolls under the face in 20 ticks of kComboUnrollTimer,
// highlights the row under the mouse or moved to with the face's keys, and
// closes on a click or as the face's keys say. It is never activated and
// never takes the keyboard focus, which stays on the face as it does on a
// system combo box; screen readers read it as a list of its rows. It draws
// from its own copy of the items, so it never reads the combo object's while
// it is open.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "ComboBox3.h"
#include "SkinAccessible.h"
#include "WfxWnd.h"

// Where the list goes and what it is made from; the pictures stay the combo
// object's.
struct ComboListSetup {
    const CSurfaceDC* pRowImage;
    const CSurfaceDC* pRowHoverImage;
    const CSurfaceDC* pBottomImage;
    int x;             // top-left corner in the owner's client area
    int y;
    int nWidth;
    int nRowHeight;
    int nBottomHeight;
    int nTextInset;
    CComboFont font;
    HWND hOwner;
    int nHover;        // the row highlighted first: the selection
};

// Ticks of the unroll; the last one shows the whole list.
constexpr int kComboUnrollSteps = 20;

class CComboBoxList3 : public CWnd {
public:
    CComboBoxList3(CComboBox3* pCombo, const ComboListSetup& setup, const std::vector<std::wstring>& items);
    ~CComboBoxList3() override;

    // The list never has the focus; a key sent to it anyway is the face's,
    // and goes no further, so the dialog's Enter and Escape accelerators do
    // not fire.
    BOOL PreTranslateMessage(MSG* pMsg) override;

    // Moves the position into screen coordinates by the owner window's
    // top-left corner, creates the window hidden at full size and starts
    // unrolling. FALSE when the window cannot be made.
    BOOL CreateList();
    // Composes the list picture: every row, the bottom edge, the highlight
    // and the texts.
    void RedrawList();
    // Shows the whole list picture on the window at full size.
    void PresentList();

    // For the face's keys: move the highlight by nDelta rows, or to row
    // nRow, within the items; FALSE when it did not move.
    bool MoveHover(int nDelta);
    bool MoveHoverTo(int nRow);
    // Closes, taking the highlighted row (Enter).
    void Choose();
    // Closes without a choice (Escape).
    void Cancel();

    int GetHover() const { return m_nHover; }
    int GetStep() const { return m_nStep; }
    // Rows drawn: the items, or one empty row when there are none.
    int Rows() const;
    // Height of the whole list: the rows and the bottom edge.
    int FullHeight() const;
    const CSurfaceDC& ListPicture() const { return m_listPicture; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void OnUnrollTick();
    void OnMouseMove(int x, int y);
    void OnLButtonDown(int x, int y);
    void ForwardKey(UINT nKey, LPARAM lParam);
    // Highlights nRow, shows it and tells readers that row is now selected.
    void SetHover(int nRow);
    // What readers read of the list (nChild 0) or of row nChild - 1.
    void ReadFacts(WPARAM nChild, AccessibleFacts* pFacts) const;
    // Hides the list and gives the mouse back; the unroll stops, so a list
    // closed early does not show itself again.
    void Close();
    // Closes without a choice: focus, value and the closed look back to the face.
    void Dismiss();
    // Shows nHeight rows of pixels of the list picture, its lowest ones, at
    // the window's place.
    void UpdateLayered(int nHeight, int ySource);

    CSurfaceDC m_listPicture;             // 32-bit, premultiplied, full list size
    const CSurfaceDC* m_pRowImage;        // borrowed pictures
    const CSurfaceDC* m_pRowHoverImage;
    const CSurfaceDC* m_pBottomImage;
    HWND m_hOwner;                        // borrowed
    CComboBox3* m_pCombo;                 // borrowed: the combo object owns this list
    std::vector<std::wstring> m_items;
    int m_nX;                             // screen coordinates once the window exists
    int m_nY;
    int m_nWidth;
    int m_nRowHeight;
    int m_nBottomHeight;
    int m_nTextInset;
    CComboFont m_font;
    int m_nHover;                         // highlighted row, -1 for none
    int m_nStep;                          // next unroll tick, 1 to 20; 21 once unrolled
};
