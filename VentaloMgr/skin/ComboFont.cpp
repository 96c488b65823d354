#include "ComboFont.h"

#include <cwchar>

#include "ManagerPlatform.h"
#include "SkinScheme.h"
#include "SkinText.h"

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

namespace {

const float kComboEmSize = 15.0f;

void SetColour(BYTE (&rgb)[3], COLORREF colour)
{
    rgb[0] = GetRValue(colour);
    rgb[1] = GetGValue(colour);
    rgb[2] = GetBValue(colour);
}

}  // namespace

CComboFont MakeComboFont(float fFontScale)
{
    CComboFont font = {};
    font.m_fSize = kComboEmSize * fFontScale;
    SetColour(font.m_normalColor, g_skinScheme.Colour(kRolePageText));
    SetColour(font.m_activeColor, g_skinScheme.Colour(kRoleHotText));
    wcsncpy(font.m_szFaceName, CurrentSkinFontFace(), kComboFaceNameMax);
    font.m_szFaceName[kComboFaceNameMax] = L'\0';
    return font;
}

void DrawComboText(HDC hDC, LPCWSTR pszText, const CComboFont& font, bool bActive, int x, int y, int nWidth,
                   int nHeight)
{
    // The drawing context is declared first so that it goes last, after
    // everything drawn with it has reached the surface.
    CTextGraphics graphics(hDC);
    if (!graphics.Get())
        return;
    // Unlike the page texts, the items are neither wrapped at a given width
    // nor trimmed: the face and rows are made for them.
    CGdiplusStringFormat format;
    if (GdipCreateStringFormat(0, LANG_NEUTRAL, format.receive()) != Ok || !format)
        return;
    GdipSetStringFormatAlign(format.get(), StringAlignmentNear);
    GdipSetStringFormatLineAlign(format.get(), StringAlignmentCenter);

    CGdiplusFont gdipFont;
    if (!CreateSkinFont(font.m_szFaceName, font.m_fSize, gdipFont.receive()))
        return;
    const BYTE* pColor = bActive ? font.m_activeColor : font.m_normalColor;
    CGdiplusSolidFill brush;
    if (GdipCreateSolidFill(Color::MakeARGB(255, pColor[0], pColor[1], pColor[2]), brush.receive()) != Ok || !brush)
        return;
    const RectF layout(static_cast<REAL>(x), static_cast<REAL>(y), static_cast<REAL>(nWidth),
                       static_cast<REAL>(nHeight));
    g_managerPlatform.pfnGdipDrawString(graphics.Get(), pszText, -1, gdipFont.get(), &layout, format.get(),
                                        brush.get());
}
