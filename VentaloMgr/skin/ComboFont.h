// The text style of the combo box and the one routine that draws its texts.
// The combo object, its face and its list each hold a copy of the style, so
// that each draws on its own without asking the others.
#pragma once

#include <windows.h>

// Wide characters of a font face name, without the terminator.
constexpr int kComboFaceNameMax = 100;

struct CComboFont {
    float m_fSize;                            // em size in pixels
    BYTE m_normalColor[3];                    // R, G, B: idle face, rows that are not highlighted
    BYTE m_activeColor[3];                    // R, G, B: hovered or pressed face, highlighted row
    WCHAR m_szFaceName[kComboFaceNameMax + 1];
};

// The combo box's style: the language's face (as every text of the manager
// chooses it), 15 pixels times fFontScale, in g_skinScheme's page-text
// colour and, active, its highlight-text colour (white in both looks with
// the skin's pictures).
CComboFont MakeComboFont(float fFontScale);

// Draws pszText opaque in the active or normal colour of the style into the
// layout rectangle on hDC: left aligned, centred vertically, grey-scale
// anti-aliased. Draws nothing when GDI+ cannot make what it needs.
void DrawComboText(HDC hDC, LPCWSTR pszText, const CComboFont& font, bool bActive, int x, int y, int nWidth,
                   int nHeight);
