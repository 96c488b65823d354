// The second baseline of the manager and dialog benchmarks: what the
// platform itself costs a program that shows one of the skin's pictures and
// one line of GDI+ text (GDI+ started, a PNG decoded, a font opened and one
// string drawn), composed once into a back buffer the window paints from.
// Set against it, the manager's own cost is told apart from the platform's.
#pragma once

#include "SkinGdiplus.h"
#include "WfxGdi.h"

class CPictureAndLine {
public:
    // The named picture of the module (the set for fScale), drawn over the
    // whole nWidth x nHeight, with one line of text in a 15-pixel font at
    // fScale; FALSE when a step failed (nothing is shown then).
    BOOL Compose(LPCWSTR pszPicture, HMODULE hModule, float fScale, int nWidth, int nHeight);
    // Copies the composition to the window's context.
    void Paint(HDC hDC) const;

private:
    CGdiplusSession m_gdiplus = StartGdiplus();
    CSurfaceDC m_back;
};
