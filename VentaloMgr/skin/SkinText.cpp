#include "SkinText.h"

#include "DisplayScale.h"
#include "LangClass.h"

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

GpStatus(WINGDIPAPI* g_pfnGdipCreateFontFamilyFromName)(const WCHAR*, GpFontCollection*,
                                                        GpFontFamily**) = GdipCreateFontFamilyFromName;

namespace {

const REAL kTextEmSize = 15.0f;

// Horizontal and vertical alignment from the code; FALSE for a GDI+ failure.
BOOL SetAlignment(GpStringFormat* pFormat, int nAlign)
{
    if (nAlign < 0 || nAlign > 8)
        return TRUE;
    return GdipSetStringFormatAlign(pFormat, static_cast<StringAlignment>(nAlign % 3)) == Ok
           && GdipSetStringFormatLineAlign(pFormat, static_cast<StringAlignment>(nAlign / 3)) == Ok;
}

GpFont* CreateFontOfFamily(GpFontFamily* pFamily, REAL fEmSize)
{
    GpFont* pFont = nullptr;
    if (GdipCreateFont(pFamily, fEmSize, FontStyleRegular, UnitPixel, &pFont) != Ok)
        return nullptr;
    return pFont;
}

GpFont* CreateSansSerifFont(REAL fEmSize)
{
    GpFontFamily* pFamily = nullptr;
    if (GdipGetGenericFontFamilySansSerif(&pFamily) != Ok || !pFamily)
        return nullptr;
    GpFont* pFont = CreateFontOfFamily(pFamily, fEmSize);
    GdipDeleteFontFamily(pFamily);
    return pFont;
}

}  // namespace

LPCWSTR SkinFontFace(int nLangClass)
{
    switch (nLangClass) {
    case LangClassChineseTraditional:
        return L"\u5FAE\u8EDF\u6B63\u9ED1\u9AD4";
    case LangClassKoreanOrChineseSimplified:
        return L"Microsoft JhengHei";
    case LangClassJapanese:
        return L"Segoe UI";
    default:
        return L"Arial";
    }
}

BOOL SkinTextColor(int nStyle, ARGB* pColor)
{
    switch (nStyle) {
    case 14:
    case 17:
    case 23:
    case 31:
        *pColor = 0xFFFFFFFF;
        return TRUE;
    case 24:
        *pColor = 0xFFC0C0C0;
        return TRUE;
    default:
        return FALSE;
    }
}

BOOL CreateSkinTextFormat(int nAlign, GpStringFormat** ppFormat)
{
    GpStringFormat* pFormat = nullptr;
    if (GdipCreateStringFormat(0, LANG_NEUTRAL, &pFormat) != Ok || !pFormat)
        return FALSE;
    // An ellipsis ends the last visible line of a text that does not fit.
    if (GdipSetStringFormatTrimming(pFormat, StringTrimmingEllipsisCharacter) != Ok
        || !SetAlignment(pFormat, nAlign)) {
        GdipDeleteStringFormat(pFormat);
        return FALSE;
    }
    *ppFormat = pFormat;
    return TRUE;
}

BOOL CreateSkinFont(LPCWSTR pszFace, REAL fEmSize, GpFont** ppFont)
{
    GpFont* pFont = nullptr;
    GpFontFamily* pFamily = nullptr;
    if (g_pfnGdipCreateFontFamilyFromName(pszFace, nullptr, &pFamily) == Ok && pFamily) {
        pFont = CreateFontOfFamily(pFamily, fEmSize);
        GdipDeleteFontFamily(pFamily);
    }
    if (!pFont)
        pFont = CreateSansSerifFont(fEmSize);
    if (!pFont)
        return FALSE;
    *ppFont = pFont;
    return TRUE;
}

BOOL CreateSkinTextFont(GpFont** ppFont)
{
    return CreateSkinFont(SkinFontFace(g_nLangClass), kTextEmSize * g_fTextScale, ppFont);
}

BOOL DrawSkinTextF(GpGraphics* pGraphics, CString strText, float x, float y, float fWidth, float fHeight,
                   RectF* pMeasured, bool bMeasureOnly, int nAlign, int nStyle)
{
    ARGB color = 0;
    if (!pGraphics || !SkinTextColor(nStyle, &color))
        return FALSE;
    GpStringFormat* pFormat = nullptr;
    if (!CreateSkinTextFormat(nAlign, &pFormat))
        return FALSE;

    BOOL bDone = FALSE;
    GpFont* pFont = nullptr;
    GpSolidFill* pBrush = nullptr;
    if (CreateSkinTextFont(&pFont) && GdipCreateSolidFill(color, &pBrush) == Ok && pBrush) {
        const RectF layout(x, y, fWidth, fHeight);
        const BOOL bDrawn = bMeasureOnly
                            || GdipDrawString(pGraphics, strText, strText.GetLength(), pFont, &layout, pFormat,
                                              pBrush) == Ok;
        BOOL bMeasured = TRUE;
        if (pMeasured) {
            RectF box;
            bMeasured = GdipMeasureString(pGraphics, strText, strText.GetLength(), pFont, &layout, pFormat, &box,
                                          nullptr, nullptr) == Ok;
            if (bMeasured)
                *pMeasured = box;
        }
        bDone = bDrawn && bMeasured;
    }
    if (pBrush)
        GdipDeleteBrush(pBrush);
    if (pFont)
        GdipDeleteFont(pFont);
    GdipDeleteStringFormat(pFormat);
    return bDone;
}

BOOL DrawSkinText(bool bMeasureOnly, RectF* pMeasured, GpGraphics* pGraphics, CString strText, int x, int y,
                  int nWidth, int nHeight, int nAlign, int nStyle)
{
    return DrawSkinTextF(pGraphics, strText, static_cast<float>(x), static_cast<float>(y),
                         static_cast<float>(nWidth), static_cast<float>(nHeight), pMeasured, bMeasureOnly, nAlign,
                         nStyle);
}

CTextGraphics::CTextGraphics(HDC hDC) : m_pGraphics(nullptr)
{
    GpGraphics* pGraphics = nullptr;
    if (GdipCreateFromHDC(hDC, &pGraphics) != Ok || !pGraphics)
        return;
    if (GdipSetTextRenderingHint(pGraphics, TextRenderingHintAntiAlias) != Ok
        || GdipSetTextContrast(pGraphics, 0) != Ok) {
        GdipDeleteGraphics(pGraphics);
        return;
    }
    m_pGraphics = pGraphics;
}

CTextGraphics::~CTextGraphics()
{
    if (m_pGraphics)
        GdipDeleteGraphics(m_pGraphics);
}
