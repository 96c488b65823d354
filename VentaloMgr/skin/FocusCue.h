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

// Draws the ring on the rectangle's outermost pixels.
void DrawFocusCue(HDC hDC, const RECT& rc);

// Whether a key message is one with which a user moves through a dialog or
// works a control, after which focus cues are shown.
bool IsKeyboardNavigation(const MSG& msg);

// How far inside a button's or the combo box face's edge the ring runs, in
// design pixels.
constexpr int kFocusCueInset = 3;
