// The combo box's input record: its six pictures and where and how large it
// is drawn. The owner fills it with LoadComboBoxImages before the combo box's
// Init and empties it with ReleaseComboBoxImages right after.
#pragma once

#include "SkinGdiplus.h"

struct ComboSkinRecord {
    Gdiplus::Image* m_pNormalImage;    // CBX_NORMAL, face
    Gdiplus::Image* m_pHoverImage;     // CBX_HOVER, face under the mouse
    Gdiplus::Image* m_pClickImage;     // CBX_CLICK, face pressed or list open
    Gdiplus::Image* m_pRowImage;       // CBX_CON_BG, every list row
    Gdiplus::Image* m_pRowHoverImage;  // CBX_CON_HOVER, highlighted row
    Gdiplus::Image* m_pBottomImage;    // CBX_CON_BOTTOM, edge under the last row
    HWND m_hOwner;
    int m_nX;             // face's top-left corner in the owner's client area
    int m_nY;
    float m_fScale;       // for the metrics
    float m_fFontScale;   // for the font size
    HDC m_hBackDC;        // the owner's back buffer, borrowed
};

// Loads each picture (LoadImageResource, pszType) into its field, in the order
// click, hover, normal, row, row highlight, bottom edge; a picture that fails
// to load leaves its field as it was. Then stores the remaining fields. The
// record must start empty (a picture loaded over one already held would be
// lost); it owns the pictures it holds until ReleaseComboBoxImages.
BOOL LoadComboBoxImages(HMODULE hModule, ComboSkinRecord* pRecord, LPCWSTR pszNormal, LPCWSTR pszHover,
                        LPCWSTR pszClick, LPCWSTR pszRow, LPCWSTR pszRowHover, LPCWSTR pszBottom, LPCWSTR pszType,
                        HWND hOwner, int nX, int nY, float fScale, float fFontScale, HDC hBackDC);

// Deletes each picture present, in the order click, hover, normal, row, row
// highlight, bottom edge, and empties its field.
BOOL ReleaseComboBoxImages(ComboSkinRecord* pRecord);
