// How the manager's pages and controls draw: with the skin's pictures, or,
// while the user has high contrast on, with the system's colours instead.
// Every control and page asks the scheme of the current composition for the
// colour of a role and whether to draw pictures at all; none of them asks
// for high contrast itself. The dialog reads the scheme when it composes a
// page and again when the user changes the theme while it is open.
#pragma once

#include <windows.h>

// What a colour is for.
enum SchemeRole : int {
    kRolePage,          // the page behind the texts
    kRolePageText,      // page texts, check box labels, combo box items
    kRoleBorder,        // the page's and the combo box's outline, the check box
    kRoleButtonFace,
    kRoleButtonText,
    kRoleButtonEdge,
    kRoleHot,           // a hovered or pressed button, the highlighted row
    kRoleHotText,
    kRoleDisabledText,
    kRoleFocusRing,
    kRoleCount
};

struct SkinScheme {
    // false: the skin's pictures, with the texts and the focus ring in the
    // skin's own colours; true: nothing of the pictures, every role in the
    // system colour the table gives it.
    bool bSystemColours;
    COLORREF colours[kRoleCount];

    COLORREF Colour(SchemeRole role) const { return colours[role]; }
    // Opaque 0xAARRGGBB, as GDI+ brushes and 32-bit surfaces take it.
    DWORD Argb(SchemeRole role) const;
};

// The skin's pictures with its own text colours: where every composition
// starts from, and the scheme while high contrast is off.
extern const SkinScheme kPictureScheme;

// The scheme for the user's setting now, read through g_managerPlatform
// (pfnReadHighContrast, pfnGetSysColor).
SkinScheme ReadSkinScheme();

// The scheme the current composition draws with (kPictureScheme until a
// dialog reads the user's).
extern SkinScheme g_skinScheme;

// Whether two schemes draw alike.
bool SameScheme(const SkinScheme& a, const SkinScheme& b);

// Opaque 0xAARRGGBB of a COLORREF.
DWORD OpaqueArgb(COLORREF colour);

// Drawing in a scheme's solid colours on a top-down 32-bit surface's bits,
// every pixel written opaque (GDI's own fills leave the alpha byte 0 on such
// a surface, which a blend would take for transparent).
class CSolidCanvas {
public:
    CSolidCanvas(DWORD* pBits, int nWidth, int nHeight) : m_pBits(pBits), m_nWidth(nWidth), m_nHeight(nHeight) {}

    // The rectangle, clipped to the surface.
    void Fill(int x, int y, int nWidth, int nHeight, COLORREF colour);
    // nEdge pixels inside the rectangle's outline.
    void Frame(int x, int y, int nWidth, int nHeight, int nEdge, COLORREF colour);

private:
    DWORD* m_pBits;
    int m_nWidth;
    int m_nHeight;
};

// The same drawing on any context with GDI brushes: for surfaces that are
// only ever copied, never blended with their alpha.
void FillSolid(HDC hDC, int x, int y, int nWidth, int nHeight, COLORREF colour);
void FrameSolid(HDC hDC, int x, int y, int nWidth, int nHeight, int nEdge, COLORREF colour);

// The line width of the system scheme's outlines at a display scale: one
// pixel at 1.0 and 1.25, growing with the scale above.
int SchemeEdge(float fScale);
