/*
 * Works out whether a skinned control shows its keyboard cues and paints the focus ring. Whether
 * cues show is asked of the parent window by message at each call, and nothing is kept here. A
 * painter asks ShowsFocusCue or FocusCuesShown, may trim its rectangle with InsideDialogEdge, and
 * passes it to DrawFocusCue, which takes its strip widths from FocusCueThickness.
 */
#include "FocusCue.h"

#include <algorithm>

#include "DisplayScale.h"
#include "ManagerPlatform.h"
#include "ScopedHandles.h"
#include "SkinScheme.h"

namespace {

// One of the user's focus border sizes; the system's default, one pixel,
// when it cannot be read.
int SystemFocusBorder(UINT nAction)
{
    UINT nValue = 0;
    if (!g_managerPlatform.pfnSystemParametersInfoW(nAction, 0, &nValue, 0) || nValue == 0)
        return 1;
    // A larger value than any screen could use is a broken setting.
    return static_cast<int>(std::min<UINT>(nValue, 64));
}

}  // namespace

SIZE FocusCueThickness(float fScale)
{
    // The floor matters at 1.25, where a one-pixel border scales to (int)(1.25 + 0.5) = 1 and the
    // ring would stay thin.
    const int nLeast = fScale >= 1.25f ? 2 : 1;
    return {std::max(nLeast, ScaledSize(SystemFocusBorder(SPI_GETFOCUSBORDERWIDTH), fScale)),
            std::max(nLeast, ScaledSize(SystemFocusBorder(SPI_GETFOCUSBORDERHEIGHT), fScale))};
}

bool FocusCuesShown(HWND hControl)
{
    const HWND hDialog = ::GetParent(hControl);
    // The bit means hidden, so a clear bit shows the cue; a control without a parent shows none.
    return hDialog && (::SendMessageW(hDialog, WM_QUERYUISTATE, 0, 0) & UISF_HIDEFOCUS) == 0;
}

bool AccessKeysShown(HWND hControl)
{
    const HWND hDialog = ::GetParent(hControl);
    return hDialog && (::SendMessageW(hDialog, WM_QUERYUISTATE, 0, 0) & UISF_HIDEACCEL) == 0;
}

bool ShowsFocusCue(HWND hControl)
{
    return hControl && ::GetFocus() == hControl && FocusCuesShown(hControl);
}

void DrawFocusCue(HDC hDC, const RECT& rc, float fScale)
{
    const CGdiObjectHandle<HBRUSH> brush(::CreateSolidBrush(g_skinScheme.Colour(kRoleFocusRing)));
    if (!brush || rc.right <= rc.left || rc.bottom <= rc.top)
        return;
    const SIZE thickness = FocusCueThickness(fScale);
    // Never more than half the rectangle, so that the sides meet rather
    // than cross.
    const int cx = std::min<int>(thickness.cx, (rc.right - rc.left + 1) / 2);
    // Five rows allow at most (5 + 1) / 2 = 3, so top and bottom strips share the middle row.
    const int cy = std::min<int>(thickness.cy, (rc.bottom - rc.top + 1) / 2);
    const RECT sides[] = {
        {rc.left, rc.top, rc.right, rc.top + cy},
        {rc.left, rc.bottom - cy, rc.right, rc.bottom},
        {rc.left, rc.top + cy, rc.left + cx, rc.bottom - cy},
        {rc.right - cx, rc.top + cy, rc.right, rc.bottom - cy},
    };
    for (const RECT& side : sides)
        ::FillRect(hDC, &side, brush.get());
}

RECT InsideDialogEdge(HWND hControl, const RECT& rc, float fScale)
{
    const HWND hDialog = ::GetParent(hControl);
    RECT rcInside;
    if (!hDialog || !::GetClientRect(hDialog, &rcInside))
        return rc;
    // The edge is taken off in the dialog's coordinates, before the rectangle's two corners are
    // mapped to the control's.
    const int nEdge = ScaledSize(1, fScale);
    ::InflateRect(&rcInside, -nEdge, -nEdge);
    ::MapWindowPoints(hDialog, hControl, reinterpret_cast<POINT*>(&rcInside), 2);
    RECT rcCut;
    // Without overlap the result is empty, and DrawFocusCue paints nothing for it.
    if (!::IntersectRect(&rcCut, &rc, &rcInside))
        return {0, 0, 0, 0};
    return rcCut;
}

bool IsKeyboardNavigation(const MSG& msg)
{
    if (msg.message == WM_SYSKEYDOWN)
        return true;  // Alt, and Alt with a key
    if (msg.message != WM_KEYDOWN)
        return false;
    // Enter, Escape and typed letters do not count.
    switch (msg.wParam) {
    case VK_TAB:
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
    case VK_SPACE:
    case VK_F4:
        return true;
    default:
        return false;
    }
}
