#include "FocusCue.h"

#include "ScopedHandles.h"
#include "SkinScheme.h"

bool FocusCuesShown(HWND hControl)
{
    const HWND hDialog = ::GetParent(hControl);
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

void DrawFocusCue(HDC hDC, const RECT& rc)
{
    const CGdiObjectHandle<HBRUSH> brush(::CreateSolidBrush(g_skinScheme.Colour(kRoleFocusRing)));
    if (brush)
        ::FrameRect(hDC, &rc, brush.get());
}

bool IsKeyboardNavigation(const MSG& msg)
{
    if (msg.message == WM_SYSKEYDOWN)
        return true;  // Alt, and Alt with a key
    if (msg.message != WM_KEYDOWN)
        return false;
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
