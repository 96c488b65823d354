/*
 * Draws a picture and a line of text into a memory surface once, so that each later paint is a
 * single BitBlt.
 */
#include "PictureAndLine.h"

#include "PictureSets.h"

BOOL CPictureAndLine::Compose(LPCWSTR pszPicture, HMODULE hModule, float fScale, int nWidth, int nHeight)
{
    CGdiplusBitmap picture;
    float fDrawScale = 1.0f;
    // GDI+ is tested first, because nothing can be decoded or drawn without a running session.
    if (!m_gdiplus || !LoadPictureForScale(pszPicture, hModule, fScale, picture.receive(), &fDrawScale)
        || !m_back.Create32(nWidth, nHeight))
        return FALSE;
    Gdiplus::Graphics graphics(static_cast<HDC>(m_back));
    Gdiplus::FontFamily family(L"Arial");
    // Sizes are given for scale 1.0: at 1.25 the font is 18.75 pixels and the line starts at
    // 66.25, 97.5.
    Gdiplus::Font font(&family, 15.0f * fScale, Gdiplus::FontStyleRegular, Gdiplus::UnitPixel);
    Gdiplus::SolidBrush white(Gdiplus::Color(255, 255, 255, 255));
    const Gdiplus::RectF line(53.0f * fScale, 78.0f * fScale, 600.0f * fScale, 30.0f * fScale);
    return graphics.DrawImage(picture.get(), 0, 0, nWidth, nHeight) == Gdiplus::Ok
           && graphics.DrawString(L"Your notebook has been working great for a while now.", -1, &font, line,
                                  nullptr, &white) == Gdiplus::Ok;
}

void CPictureAndLine::Paint(HDC hDC) const
{
    // Until a surface exists, the window's context is left untouched.
    if (m_back.IsReady())
        ::BitBlt(hDC, 0, 0, m_back.Width(), m_back.Height(), m_back, 0, 0, SRCCOPY);
}
