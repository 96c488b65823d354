// The keyboard cues of the skinned controls: a thin ring in the scheme's
// focus-ring colour (the page text's, or the window text's in high
// contrast) around the control that has the keyboard focus, shown once the
// keyboard has been used in the dialog, and the underlined access keys,
// shown once Alt has been pressed; both hidden for mouse users, as the
// system's own controls do. The dialog keeps that state and answers
// WM_QUERYUISTATE with it; the controls ask their dialog.
#pragma once

#include <windows.h>

// Whether the dialog of hControl shows focus cues now.
bool FocusCuesShown(HWND hControl);

// Whether the dialog of hControl underlines access keys now: once Alt has
// been pressed in it, as the system's dialogs do.
bool AccessKeysShown(HWND hControl);

// Whether hControl has the keyboard focus and its dialog shows focus cues.
bool ShowsFocusCue(HWND hControl);

// The ring's thickness in pixels at the display scale fScale: cx for its
// left and right sides, cy for its top and bottom. One pixel at 1.0, two
// from 1.25 up, and the user's focus border width and height
// (SPI_GETFOCUSBORDERWIDTH, SPI_GETFOCUSBORDERHEIGHT, read through
// g_managerPlatform) times fScale wherever that is thicker, so that a user
// who asked for a bolder focus border gets one here too.
SIZE FocusCueThickness(float fScale);

// Draws the ring on the rectangle's outermost pixels, FocusCueThickness(
// fScale) thick.
void DrawFocusCue(HDC hDC, const RECT& rc, float fScale);

// rc, in hControl's client coordinates, cut to what lies inside the edge
// the page draws round its window (one design pixel at fScale), so that a
// ring drawn on it never covers that edge: the check box's area reaches
// the window's last row on the reminder page.
RECT InsideDialogEdge(HWND hControl, const RECT& rc, float fScale);

// Whether a key message is one with which a user moves through a dialog or
// works a control, after which focus cues are shown.
bool IsKeyboardNavigation(const MSG& msg);

// How far inside a button's or the combo box face's edge the ring runs, in
// design pixels.
constexpr int kFocusCueInset = 3;
