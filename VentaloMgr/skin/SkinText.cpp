/*
 * Lays out text with GDI+ for drawing or measuring, and picks the font face, colour and placement
 * it needs. The drawing functions all end in one routine that resolves the colour first, builds a
 * format, font and brush for that single call, then draws and, on request, measures. Nothing is
 * cached here: the language class, language section, text scale and colour scheme are read from
 * globals on each call, so a change shows at the next drawing. Failures come back as FALSE or an
 * empty owner.
 */
#include "SkinText.h"

#include "AccessKey.h"
#include "DisplayScale.h"
#include "LangClass.h"
#include "ManagerPlatform.h"
#include "SkinConstants.h"
#include "SkinScheme.h"
#include "Texts.h"

#include <cwchar>

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

namespace {

const REAL kTextEmSize = 15.0f;

// Horizontal and vertical alignment from the code; FALSE for a GDI+ failure.
BOOL SetAlignment(GpStringFormat* pFormat, int nAlign)
{
    // A code out of range counts as success and leaves the format's default, near on both axes.
    if (nAlign < 0 || nAlign > 8)
        return TRUE;
    // Code 5, for example, gives 5 % 3 = 2, far horizontally, and 5 / 3 = 1, centred vertically.
    return GdipSetStringFormatAlign(pFormat, static_cast<StringAlignment>(nAlign % 3)) == Ok
           && GdipSetStringFormatLineAlign(pFormat, static_cast<StringAlignment>(nAlign / 3)) == Ok;
}

CGdiplusFont CreateFontOfFamily(GpFontFamily* pFamily, REAL fEmSize)
{
    GpFont* pFont = nullptr;
    // UnitPixel keeps the size in pixels whatever the resolution of the context. A family without
    // a regular style fails here, not at the family lookup.
    if (GdipCreateFont(pFamily, fEmSize, FontStyleRegular, UnitPixel, &pFont) != Ok)
        return CGdiplusFont();
    return CGdiplusFont(pFont);
}

CGdiplusFont CreateFontOfFace(LPCWSTR pszFace, REAL fEmSize)
{
    CGdiplusFontFamily family;
    // The null collection means the installed fonts. An empty result tells CreateSkinFont to fall
    // back.
    if (g_managerPlatform.pfnGdipCreateFontFamilyFromName(pszFace, nullptr, family.receive()) != Ok || !family)
        return CGdiplusFont();
    return CreateFontOfFamily(family.get(), fEmSize);
}

CGdiplusFont CreateSansSerifFont(REAL fEmSize)
{
    CGdiplusFontFamily family;
    if (GdipGetGenericFontFamilySansSerif(family.receive()) != Ok || !family)
        return CGdiplusFont();
    return CreateFontOfFamily(family.get(), fEmSize);
}

}  // namespace

// The result points to a string literal, so it is never freed. A null section is accepted and
// counts as not Korean.
LPCWSTR SkinFontFace(int nLangClass, LPCWSTR pszSection)
{
    switch (nLangClass) {
    case LangClassChineseTraditional:
        return L"\u5FAE\u8EDF\u6B63\u9ED1\u9AD4";
    case LangClassKoreanOrChineseSimplified:
        // Two scripts share the class, and no face of the system draws both:
        // the traditional Chinese face has no Hangul and draws the characters
        // common to both Chinese scripts in their traditional forms.
        return pszSection && wcscmp(pszSection, L"KOREAN") == 0 ? L"Malgun Gothic" : L"Microsoft YaHei";
    case LangClassJapanese:
        return L"Segoe UI";
    default:
        return L"Arial";
    }
}

LPCWSTR CurrentSkinFontFace()
{
    return SkinFontFace(g_nLangClass, g_strLangSection);
}

// An unknown style leaves pColor untouched.
BOOL SkinTextColor(int nStyle, ARGB* pColor)
{
    SchemeRole role = kRolePageText;
    switch (nStyle) {
    case kStyleReminderCheckLabel:
    case kStyleSettingsCheckLabel:
    case kStylePageText:
        role = kRolePageText;
        break;
    case kStyleButtonCaption:
        role = kRoleButtonText;
        break;
    case kStyleButtonCaptionHot:
        role = kRoleHotText;
        break;
    case kStyleButtonCaptionDisabled:
        role = kRoleDisabledText;
        break;
    default:
        return FALSE;
    }
    *pColor = g_skinScheme.Argb(role);
    return TRUE;
}

// ppFormat is written only once every setting has succeeded; until then the local owner deletes
// the format on any early return.
BOOL CreateSkinTextFormat(int nAlign, GpStringFormat** ppFormat)
{
    CGdiplusStringFormat format;
    if (GdipCreateStringFormat(0, LANG_NEUTRAL, format.receive()) != Ok || !format)
        return FALSE;
    // An ellipsis ends the last visible line of a text that does not fit.
    if (GdipSetStringFormatTrimming(format.get(), StringTrimmingEllipsisCharacter) != Ok
        || !SetAlignment(format.get(), nAlign))
        return FALSE;
    *ppFormat = format.release();
    return TRUE;
}

BOOL CreateSkinFont(LPCWSTR pszFace, REAL fEmSize, GpFont** ppFont)
{
    CGdiplusFont font = CreateFontOfFace(pszFace, fEmSize);
    // One test covers both a face that is not installed and a family that cannot make the font.
    if (!font)
        font = CreateSansSerifFont(fEmSize);
    if (!font)
        return FALSE;
    *ppFont = font.release();
    return TRUE;
}

BOOL CreateSkinTextFont(GpFont** ppFont)
{
    // At a text scale of 1.5 the size is 15 * 1.5 = 22.5 pixels; fractions are kept.
    return CreateSkinFont(CurrentSkinFontFace(), kTextEmSize * g_fTextScale, ppFont);
}

namespace {

// DrawSkinTextF with the format's treatment of '&' (HotkeyPrefix).
BOOL DrawSkinTextWithPrefix(GpGraphics* pGraphics, const CString& strText, float x, float y, float fWidth,
                            float fHeight, RectF* pMeasured, bool bMeasureOnly, int nAlign, int nStyle,
                            HotkeyPrefix prefix)
{
    ARGB color = 0;
    // Checked before any GDI+ object is made, and for measuring too, although a measurement uses
    // no colour.
    if (!pGraphics || !SkinTextColor(nStyle, &color))
        return FALSE;
    CGdiplusStringFormat format;
    if (!CreateSkinTextFormat(nAlign, format.receive()))
        return FALSE;
    // A new format already treats '&' as an ordinary character, so the call is needed only for
    // another treatment.
    if (prefix != HotkeyPrefixNone && GdipSetStringFormatHotkeyPrefix(format.get(), prefix) != Ok)
        return FALSE;
    CGdiplusFont font;
    CGdiplusSolidFill brush;
    if (!CreateSkinTextFont(font.receive()) || GdipCreateSolidFill(color, brush.receive()) != Ok || !brush)
        return FALSE;

    const RectF layout(x, y, fWidth, fHeight);
    // Measuring only counts as drawn, so the result then depends on the measurement alone.
    const BOOL bDrawn = bMeasureOnly
                        || g_managerPlatform.pfnGdipDrawString(pGraphics, strText, strText.GetLength(), font.get(),
                                                               &layout, format.get(), brush.get())
                               == Ok;
    BOOL bMeasured = TRUE;
    if (pMeasured) {
        RectF box;
        // The same font, format and layout as for drawing make the box match the wrapping and
        // trimming on screen. The local box keeps a failed measurement out of the caller's
        // rectangle.
        bMeasured = g_managerPlatform.pfnGdipMeasureString(pGraphics, strText, strText.GetLength(), font.get(),
                                                           &layout, format.get(), &box, nullptr, nullptr)
                    == Ok;
        if (bMeasured)
            *pMeasured = box;
    }
    return bDrawn && bMeasured;
}

}  // namespace

BOOL DrawSkinTextF(GpGraphics* pGraphics, CString strText, float x, float y, float fWidth, float fHeight,
                   RectF* pMeasured, bool bMeasureOnly, int nAlign, int nStyle)
{
    // Without prefix handling, each '&' in the text is drawn as itself.
    return DrawSkinTextWithPrefix(pGraphics, strText, x, y, fWidth, fHeight, pMeasured, bMeasureOnly, nAlign, nStyle,
                                  HotkeyPrefixNone);
}

BOOL DrawSkinCaption(GpGraphics* pGraphics, const CString& strText, int x, int y, int nWidth, int nHeight,
                     int nAlign, int nStyle, bool bShowAccessKey)
{
    const AccessKeyText parsed = ParseAccessKey(strText);
    const float fX = static_cast<float>(x);
    const float fY = static_cast<float>(y);
    const float fWidth = static_cast<float>(nWidth);
    const float fHeight = static_cast<float>(nHeight);
    // Without cues the text is drawn without its mark, as it was before it
    // had one, so mouse users see the very same pixels.
    if (!bShowAccessKey || parsed.nKey < 0)
        return DrawSkinTextF(pGraphics, parsed.strShown, fX, fY, fWidth, fHeight, nullptr, false, nAlign, nStyle);
    // HotkeyPrefixShow removes the '&' and underlines the character after it, so this path needs
    // the marked text and not strShown.
    return DrawSkinTextWithPrefix(pGraphics, MarkedAccessKeyText(strText), fX, fY, fWidth, fHeight, nullptr, false,
                                  nAlign, nStyle, HotkeyPrefixShow);
}

// The measuring arguments come first here, unlike in DrawSkinTextF.
BOOL DrawSkinText(bool bMeasureOnly, RectF* pMeasured, GpGraphics* pGraphics, CString strText, int x, int y,
                  int nWidth, int nHeight, int nAlign, int nStyle)
{
    return DrawSkinTextF(pGraphics, strText, static_cast<float>(x), static_cast<float>(y),
                         static_cast<float>(nWidth), static_cast<float>(nHeight), pMeasured, bMeasureOnly, nAlign,
                         nStyle);
}

// The device context must outlive this object, because the GDI+ context keeps drawing on it.
CTextGraphics::CTextGraphics(HDC hDC)
{
    CGdiplusGraphics graphics;
    if (GdipCreateFromHDC(hDC, graphics.receive()) != Ok || !graphics)
        return;
    if (GdipSetTextRenderingHint(graphics.get(), TextRenderingHintAntiAlias) != Ok
        || GdipSetTextContrast(graphics.get(), 0) != Ok)
        return;
    // Handed over only after both settings succeeded, so Get() gives either a fully set up context
    // or null, for which the drawing functions return FALSE.
    m_graphics = std::move(graphics);
}
