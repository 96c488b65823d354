/*
 * Replaces two entries of g_managerPlatform with functions that answer from g_pForced, so that
 * code reading the platform table sees a chosen scheme. ForceScheme stores the scheme before it
 * installs the functions, and RestoreScheme puts back the whole table and the picture scheme. The
 * other functions judge pixels: SameColour is the basic test, Between extends it to blended text,
 * InScheme tries Between on the permitted colour pairs, and the two counting functions run these
 * tests over a picture.
 */
#include "ForcedSchemes.h"

#include <cstdio>
#include <cstdlib>

#include "ManagerPlatform.h"
#include "SkinScheme.h"

const ForcedScheme kForcedBlack = {"black", RGB(0, 0, 0), RGB(255, 255, 255), RGB(0, 0, 0), RGB(255, 255, 255),
                                   RGB(0x1A, 0xEB, 0xFF), RGB(0, 0, 0), RGB(0x3F, 0xF2, 0x3F)};
const ForcedScheme kForcedWhite = {"white", RGB(255, 255, 255), RGB(0, 0, 0), RGB(255, 255, 255), RGB(0, 0, 0),
                                   RGB(0x37, 0x00, 0x6E), RGB(255, 255, 255), RGB(0x60, 0x00, 0x00)};
const ForcedScheme kForcedDistinct = {"distinct", RGB(0x10, 0x20, 0x30), RGB(0xF0, 0xE0, 0xD0),
                                      RGB(0x30, 0x40, 0x00), RGB(0xE0, 0xF0, 0xA0), RGB(0x00, 0x60, 0xC0),
                                      RGB(0xFF, 0xFF, 0x00), RGB(0x90, 0x90, 0x90)};

namespace {

// Read by the dialog's thread too: set before a dialog opens or is told.
const ForcedScheme* volatile g_pForced = nullptr;

BOOL ForcedHighContrast()
{
    return g_pForced != nullptr;
}

DWORD WINAPI ForcedSysColor(int nIndex)
{
    const ForcedScheme& s = g_pForced ? *g_pForced : kForcedBlack;
    switch (nIndex) {
    case COLOR_WINDOW:
        return s.window;
    case COLOR_WINDOWTEXT:
        return s.windowText;
    case COLOR_BTNFACE:
        return s.buttonFace;
    case COLOR_BTNTEXT:
        return s.buttonText;
    case COLOR_HIGHLIGHT:
        return s.highlight;
    case COLOR_HIGHLIGHTTEXT:
        return s.highlightText;
    case COLOR_GRAYTEXT:
        return s.grayText;
    default:
        return RGB(0xFF, 0x00, 0xFF);  // a colour no role may use
    }
}

// A COLORREF keeps red in its lowest byte, a pixel in bits 16 to 23, so red and blue change
// places: RGB(0x10, 0x20, 0x30), stored as 0x00302010, becomes 0xFF102030.
DWORD Argb(COLORREF c)
{
    return 0xFF000000u | (static_cast<DWORD>(GetRValue(c)) << 16) | (static_cast<DWORD>(GetGValue(c)) << 8)
           | GetBValue(c);
}

}  // namespace

void ForceScheme(const ForcedScheme* pScheme)
{
    g_pForced = pScheme;
    g_managerPlatform.pfnReadHighContrast = ForcedHighContrast;
    g_managerPlatform.pfnGetSysColor = ForcedSysColor;
}

void RestoreScheme()
{
    g_pForced = nullptr;
    g_managerPlatform = g_systemManagerPlatform;
    g_skinScheme = kPictureScheme;
}

bool SameColour(DWORD pixel, COLORREF colour)
{
    return ChannelDistance(pixel | 0xFF000000u, Argb(colour)) <= 2;
}

// Finds how far the pixel lies from ground (t = 0) to text (t = 1) in the channel where the two
// differ most, then requires the channels to fit that t within 4. For black text on white, a grey
// of 128 gives t = 127 / 255, about 0.5, and passes.
bool Between(DWORD pixel, COLORREF text, COLORREF ground)
{
    const int p[3] = {Red(pixel), Green(pixel), Blue(pixel)};
    const int f[3] = {GetRValue(text), GetGValue(text), GetBValue(text)};
    const int b[3] = {GetRValue(ground), GetGValue(ground), GetBValue(ground)};
    int nWidest = 0;
    for (int i = 1; i < 3; ++i) {
        if (std::abs(f[i] - b[i]) > std::abs(f[nWidest] - b[nWidest]))
            nWidest = i;
    }
    // A widest span of zero means that both colours are equal, and the division below would be by
    // zero.
    if (f[nWidest] == b[nWidest])
        return SameColour(pixel, ground);
    const double t = static_cast<double>(p[nWidest] - b[nWidest]) / (f[nWidest] - b[nWidest]);
    if (t < -0.02 || t > 1.02)
        return false;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(p[i] - (b[i] + t * (f[i] - b[i]))) > 4)
            return false;
    }
    return true;
}

bool InScheme(DWORD pixel, const ForcedScheme& s)
{
    return Between(pixel, s.windowText, s.window) || Between(pixel, s.buttonText, s.buttonFace)
           || Between(pixel, s.highlightText, s.highlight) || Between(pixel, s.grayText, s.buttonFace)
           || Between(pixel, s.windowText, s.highlight) || Between(pixel, s.windowText, s.buttonFace);
}

int CountColour(const Pixels& picture, int x0, int y0, int nWidth, int nHeight, COLORREF colour)
{
    int nCount = 0;
    // The start is clipped but the end still counts from y0, so an area reaching outside is cut,
    // not shifted: from -3, ten pixels cover 0 to 6.
    for (int y = y0 < 0 ? 0 : y0; y < y0 + nHeight && y < picture.nHeight; ++y) {
        for (int x = x0 < 0 ? 0 : x0; x < x0 + nWidth && x < picture.nWidth; ++x)
            nCount += SameColour(picture.At(x, y), colour) ? 1 : 0;
    }
    return nCount;
}

int CountForeign(const Pixels& picture, const ForcedScheme& s, std::string* pFirst)
{
    int nCount = 0;
    for (int y = 0; y < picture.nHeight; ++y) {
        for (int x = 0; x < picture.nWidth; ++x) {
            const DWORD c = picture.At(x, y);
            if (InScheme(c, s))
                continue;
            // The count goes up even when pFirst is null. *pFirst is written at the first foreign
            // pixel and left untouched if there is none.
            if (nCount++ == 0 && pFirst) {
                char szText[64];
                snprintf(szText, sizeof(szText), "(%d, %d) = %06lX", x, y, static_cast<unsigned long>(c & 0xFFFFFF));
                *pFirst = szText;
            }
        }
    }
    return nCount;
}
