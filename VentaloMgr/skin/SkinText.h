// Drawing and measuring the manager's texts with GDI+: the face chosen by the
// language class, 15 pixels times g_fTextScale, a colour by style code and a
// placement by alignment code, wrapped at words and trimmed by an ellipsis.
#pragma once

#include "SkinGdiplus.h"
#include "WfxString.h"

// Alignment code = 3 * vertical + horizontal, each 0 near, 1 centre, 2 far;
// any other code leaves the text at the left and top.
// Style codes (SkinConstants.h): 14, 17, 23, 26 and 31 draw opaque white, 24
// opaque silver, in the skin's picture scheme; with the system's colours
// (SkinScheme.h) the page's texts and labels draw in the window-text colour,
// 23 in the button-text, 26 in the highlight-text and 24 in the grey-text
// colour. Any other code draws and measures nothing.

// The face for a language class and its section: 1 "微軟正黑體", 3 "Segoe UI",
// anything else "Arial"; class 2 "Malgun Gothic" for the section "KOREAN",
// else "Microsoft YaHei".
LPCWSTR SkinFontFace(int nLangClass, LPCWSTR pszSection);

// The face of the current language: g_nLangClass and g_strLangSection.
LPCWSTR CurrentSkinFontFace();

// The text colour of a style code in g_skinScheme; FALSE for a code outside
// the table.
BOOL SkinTextColor(int nStyle, Gdiplus::ARGB* pColor);

// The string format of the texts: no flags (wrapping at words), neutral
// language, ellipsis-character trimming, alignment from the code. The caller
// deletes it (GdipDeleteStringFormat).
BOOL CreateSkinTextFormat(int nAlign, Gdiplus::GpStringFormat** ppFormat);

// A regular font of the face at fEmSize pixels; the platform's generic
// sans-serif face stands in when the face is not installed or cannot make the
// font. The caller deletes the font (GdipDeleteFont).
BOOL CreateSkinFont(LPCWSTR pszFace, Gdiplus::REAL fEmSize, Gdiplus::GpFont** ppFont);

// The font of the texts: CurrentSkinFontFace() at 15 * g_fTextScale.
BOOL CreateSkinTextFont(Gdiplus::GpFont** ppFont);

// Draws the text (unless bMeasureOnly) in the layout rectangle on pGraphics,
// then stores the bounding box of the laid-out text in pMeasured when given.
// Returns FALSE, leaving pMeasured untouched, for an unknown style code or
// when GDI+ fails. The caller made pGraphics (GdipCreateFromHDC) with
// anti-aliased text rendering and text contrast 0 (see CTextGraphics).
BOOL DrawSkinTextF(Gdiplus::GpGraphics* pGraphics, CString strText, float x, float y, float fWidth, float fHeight,
                   Gdiplus::RectF* pMeasured, bool bMeasureOnly, int nAlign, int nStyle);

// DrawSkinTextF with an integer layout rectangle.
BOOL DrawSkinText(bool bMeasureOnly, Gdiplus::RectF* pMeasured, Gdiplus::GpGraphics* pGraphics, CString strText,
                  int x, int y, int nWidth, int nHeight, int nAlign, int nStyle);

// Draws a button caption or check box label, whose access key (AccessKey.h)
// is underlined when bShowAccessKey is set (keyboard cues are shown) and
// otherwise left out with its mark, as DrawSkinText draws the text without
// it: a text without '&' draws exactly as DrawSkinText draws it.
BOOL DrawSkinCaption(Gdiplus::GpGraphics* pGraphics, const CString& strText, int x, int y, int nWidth, int nHeight,
                     int nAlign, int nStyle, bool bShowAccessKey);

// A GDI+ drawing context on a device context, set up as the texts need it:
// grey-scale anti-aliased text without grid fitting, text contrast 0. It is
// deleted with this object.
class CTextGraphics {
public:
    explicit CTextGraphics(HDC hDC);

    // Null when the context could not be made.
    Gdiplus::GpGraphics* Get() const { return m_graphics.get(); }

private:
    CGdiplusGraphics m_graphics;
};
