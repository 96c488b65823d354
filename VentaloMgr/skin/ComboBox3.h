// The skinned combo box of the settings page: a drop-down selection drawn
// entirely from the CBX_ pictures. CComboBox3 is a plain object owned by the
// dialog; it holds the items, the selection and the composed looks, and
// makes its two windows, the face (CComboBoxBtn3, a child of the dialog) and
// the drop-down list (CComboBoxList3, a layered popup made anew at each
// opening). A selection the user makes reaches the dialog as
// WM_COMBO_SELCHANGE; selections the program makes are not reported.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "ComboFont.h"
#include "ComboSkin.h"
#include "SkinScheme.h"
#include "WfxGdi.h"

// Wide characters of an item text, without the terminator.
constexpr int kComboTextMax = 255;

// The combo box -> its owner, sent after every selection the user makes:
// wParam 0, lParam a ComboSelInfo that lives only during the call.
constexpr UINT WM_COMBO_SELCHANGE = WM_USER + 1001;

// What WM_COMBO_SELCHANGE carries: the chosen item's text and its index.
struct ComboSelInfo {
    WCHAR m_szText[kComboTextMax + 1];
    int m_nIndex;
};

// The combo box's sizes in pixels at scale s. Every design value k becomes
// trunc(k x s + 0.5), except the list's horizontal offset, which is worked
// out as the negative trunc(-7 x s - 0.5) and subtracted from the face's x.
struct ComboMetrics {
    int nFaceWidth;      // 163
    int nFaceHeight;     // 39
    int nFaceTextInset;  // 19: text of the face from its left edge
    int nListTextInset;  // 11: text of a row from the list's left edge
    int nListOffsetX;    // trunc(-7 x s - 0.5): the list starts this much right of the face (negated)
    int nListOverlap;    // 6: how far the list reaches up into the face's bottom
    int nListWidth;      // face width - 17
    int nRowHeight;      // face height - 16
    int nBottomHeight;   // 4: the edge under the last row
};
ComboMetrics ComputeComboMetrics(float fScale);

class CComboBoxBtn3;
class CComboBoxList3;

class CComboBox3 {
public:
    CComboBox3();
    ~CComboBox3();
    CComboBox3(const CComboBox3&) = delete;
    CComboBox3& operator=(const CComboBox3&) = delete;

    // Works out the metrics at the record's scale, composes the three face
    // looks over the owner's back buffer at (x, y) and the three list
    // pictures, and sets the font at the record's font scale; starts with no
    // items and no selection. Nothing of the record is kept but the owner
    // and the position, so its pictures may be released right after.
    bool Init(const ComboSkinRecord& record);
    // The scheme changed: the looks composed again from the record (its
    // owner's new back buffer at the same place) and the font's colours
    // taken anew; the items, the selection and the windows stay.
    void Restyle(const ComboSkinRecord& record);
    // The face: a visible child of the owner at (x, y), face size, id 0.
    // When items exist and none is selected, the first becomes the
    // selection. FALSE when the window cannot be made.
    bool CreateFace();
    // Inserts the text before item nPosition, or appends it for -1. FALSE,
    // changing nothing, for any other position and for a text of more than
    // kComboTextMax characters. Once the face exists, the first item added
    // becomes the selection; an insertion does not shift the selection.
    bool AddString(int nPosition, LPCWSTR pszText);
    // Selects and shows item nIndex; FALSE for an index outside the items.
    bool SetCurSel(int nIndex);
    int GetCurSel() const { return m_nSelection; }
    int GetCount() const { return static_cast<int>(m_items.size()); }
    LPCWSTR GetItemText(int nIndex) const;

    // For the face: drops a new list under it (the old one goes) and starts
    // unrolling it. FALSE when the list window cannot be made.
    bool OpenList();
    // For the list, once it has closed itself: makes item nIndex the
    // selection, gives the focus back to the face, shows it closed and tells
    // the owner. An index that names no item (no row highlighted, or an empty
    // list) closes without a change and without telling anyone.
    void SelectFromList(int nIndex);
    // For the face while the list is open: shows item nIndex, the
    // highlighted row, as the face's value; the selection stays.
    void PreviewItem(int nIndex);
    // For the list, once it has closed itself without a choice: the face
    // gets the focus and shows the selection again, closed.
    void DismissList();
    // For the face's arrow keys and wheel: moves the selection by nDelta
    // when that stays within the items, shows it and tells the owner. FALSE
    // at either end, where nothing happens.
    bool StepSelection(int nDelta);

    // Destroys both windows, drops the items and frees the looks. Safe to
    // call more than once; the destructor calls it too.
    void Destroy();

    CComboBoxBtn3* GetFace() const { return m_pFace.get(); }
    CComboBoxList3* GetList() const { return m_pList.get(); }
    const ComboMetrics& Metrics() const { return m_metrics; }

private:
    // The six looks from the record's pictures, or in g_skinScheme's colours.
    void ComposeLooks(const ComboSkinRecord& record);
    // In the system's colours a face is a plate of fill where the picture is
    // solid, outlined, with the drop-down arrow in the text colour; a list
    // picture is one colour, with the list's side edges where asked.
    void ComposeFaceImage(CSurfaceDC* pImage, Gdiplus::Image* pPicture, HDC hBackDC, SchemeRole fill,
                          SchemeRole text);
    void ComposeListImage(CSurfaceDC* pImage, Gdiplus::Image* pPicture, int nHeight, SchemeRole fill,
                          bool bSideEdges);
    // Puts the selected item's text on the face and redraws it.
    void ShowSelection();
    void NotifyOwner();

    CSurfaceDC m_normalImage;     // face looks, face size, over the page
    CSurfaceDC m_hoverImage;
    CSurfaceDC m_clickImage;
    CSurfaceDC m_rowImage;        // list pictures, opaque, list width
    CSurfaceDC m_rowHoverImage;
    CSurfaceDC m_bottomImage;
    int m_nX;                     // face position in the owner's client area
    int m_nY;
    int m_nWidth;                 // face size
    int m_nHeight;
    ComboMetrics m_metrics;
    float m_fScale;               // the record's, for the system colours' lines
    CComboFont m_font;
    HWND m_hOwner;                // borrowed: receives WM_COMBO_SELCHANGE
    std::vector<std::wstring> m_items;
    std::unique_ptr<CComboBoxBtn3> m_pFace;
    std::unique_ptr<CComboBoxList3> m_pList;
    int m_nSelection;             // -1 for none
};
