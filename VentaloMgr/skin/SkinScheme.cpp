/*
 * Supplies the colours of the skinned windows and draws plain areas and frames with them.
 * ReadSkinScheme builds a scheme from the system's colours in high contrast and otherwise returns
 * the fixed picture scheme; SameScheme tells whether a newly read one differs. Shapes are drawn
 * either into 32-bit pixels (CSolidCanvas) or onto a device context (FillSolid, FrameSolid).
 */
#include "SkinScheme.h"

#include "DisplayScale.h"
#include "ManagerPlatform.h"
#include "ScopedHandles.h"

namespace {

// Every role once: the system colour it takes in high contrast, and the
// skin's own colour, used where the pictures leave a colour to the code
// (texts, the focus ring) or, for the page, where its picture is missing.
struct RoleColours {
    SchemeRole role;
    int nSystemIndex;
    COLORREF skinColour;
};
constexpr COLORREF kSkinWhite = RGB(255, 255, 255);
constexpr COLORREF kSkinSilver = RGB(192, 192, 192);
constexpr COLORREF kSkinPage = RGB(0x3A, 0x42, 0x48);
// Rows are stored by their role, so their order is free, but a role without a row would stay 0,
// which is black.
constexpr RoleColours kRoles[kRoleCount] = {
    {kRolePage, COLOR_WINDOW, kSkinPage},
    {kRolePageText, COLOR_WINDOWTEXT, kSkinWhite},
    {kRoleBorder, COLOR_WINDOWTEXT, kSkinWhite},
    {kRoleButtonFace, COLOR_BTNFACE, kSkinPage},
    {kRoleButtonText, COLOR_BTNTEXT, kSkinWhite},
    {kRoleButtonEdge, COLOR_WINDOWTEXT, kSkinWhite},
    {kRoleHot, COLOR_HIGHLIGHT, kSkinPage},
    {kRoleHotText, COLOR_HIGHLIGHTTEXT, kSkinWhite},
    {kRoleDisabledText, COLOR_GRAYTEXT, kSkinSilver},
    {kRoleFocusRing, COLOR_WINDOWTEXT, kSkinWhite},
};

constexpr SkinScheme MakePictureScheme()
{
    SkinScheme scheme = {false, {}};
    for (const RoleColours& role : kRoles)
        scheme.colours[role.role] = role.skinColour;
    return scheme;
}

}  // namespace

// Must stand above g_skinScheme, which starts as a copy of it.
const SkinScheme kPictureScheme = MakePictureScheme();
SkinScheme g_skinScheme = kPictureScheme;

DWORD OpaqueArgb(COLORREF colour)
{
    // COLORREF keeps red in the lowest byte, ARGB keeps blue there: RGB(0x3A, 0x42, 0x48) is
    // 0x0048423A and becomes 0xFF3A4248.
    return 0xFF000000u | (static_cast<DWORD>(GetRValue(colour)) << 16) | (static_cast<DWORD>(GetGValue(colour)) << 8)
           | GetBValue(colour);
}

DWORD SkinScheme::Argb(SchemeRole role) const
{
    return OpaqueArgb(colours[role]);
}

SkinScheme ReadSkinScheme()
{
    if (!g_managerPlatform.pfnReadHighContrast())
        return kPictureScheme;
    SkinScheme scheme = {true, {}};
    // The mask keeps the three colour bytes, so that SameScheme compares nothing else.
    for (const RoleColours& role : kRoles)
        scheme.colours[role.role] = g_managerPlatform.pfnGetSysColor(role.nSystemIndex) & 0x00FFFFFF;
    return scheme;
}

bool SameScheme(const SkinScheme& a, const SkinScheme& b)
{
    if (a.bSystemColours != b.bSystemColours)
        return false;
    for (int i = 0; i < kRoleCount; ++i) {
        if (a.colours[i] != b.colours[i])
            return false;
    }
    return true;
}

void CSolidCanvas::Fill(int x, int y, int nWidth, int nHeight, COLORREF colour)
{
    if (!m_pBits)
        return;
    const DWORD argb = OpaqueArgb(colour);
    // Clips to the canvas: on one 100 wide, x = -5 with width 20 fills columns 0 to 14. A
    // rectangle wholly outside leaves the loops empty.
    const int x0 = x < 0 ? 0 : x;
    const int y0 = y < 0 ? 0 : y;
    const int x1 = x + nWidth > m_nWidth ? m_nWidth : x + nWidth;
    const int y1 = y + nHeight > m_nHeight ? m_nHeight : y + nHeight;
    for (int row = y0; row < y1; ++row) {
        for (int column = x0; column < x1; ++column)
            m_pBits[static_cast<size_t>(row) * m_nWidth + column] = argb;
    }
}

// The edges lie inside the rectangle and overlap at the corners, which does not show in one opaque
// colour.
void CSolidCanvas::Frame(int x, int y, int nWidth, int nHeight, int nEdge, COLORREF colour)
{
    Fill(x, y, nWidth, nEdge, colour);
    Fill(x, y + nHeight - nEdge, nWidth, nEdge, colour);
    Fill(x, y, nEdge, nHeight, colour);
    Fill(x + nWidth - nEdge, y, nEdge, nHeight, colour);
}

void FillSolid(HDC hDC, int x, int y, int nWidth, int nHeight, COLORREF colour)
{
    const CGdiObjectHandle<HBRUSH> brush(::CreateSolidBrush(colour));
    const RECT rc = {x, y, x + nWidth, y + nHeight};
    if (brush)
        ::FillRect(hDC, &rc, brush.get());
}

void FrameSolid(HDC hDC, int x, int y, int nWidth, int nHeight, int nEdge, COLORREF colour)
{
    FillSolid(hDC, x, y, nWidth, nEdge, colour);
    FillSolid(hDC, x, y + nHeight - nEdge, nWidth, nEdge, colour);
    FillSolid(hDC, x, y, nEdge, nHeight, colour);
    FillSolid(hDC, x + nWidth - nEdge, y, nEdge, nHeight, colour);
}

// Whole pixels, rounded down but at least one: 1.5 gives 1, 2.0 gives 2, 0.5 gives 1.
int SchemeEdge(float fScale)
{
    const int nEdge = static_cast<int>(fScale);
    return nEdge < 1 ? 1 : nEdge;
}
