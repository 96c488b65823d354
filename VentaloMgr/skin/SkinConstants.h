// The codes and timings the skinned windows share: text style and alignment
// codes of DrawSkinText, the window timers and the five-step fade.
#pragma once

#include <windows.h>

// Style codes: the colour of a text (every code uses the same font).
enum SkinTextStyle : int {
    kStyleReminderCheckLabel = 14,   // white: the reminder page's check-box label
    kStyleSettingsCheckLabel = 17,   // white: the settings page's check-box label
    kStyleButtonCaption = 23,        // white: button captions, enabled looks
    kStyleButtonCaptionDisabled = 24,  // silver: button caption, disabled look
    kStyleButtonCaptionHot = 26,     // white: button captions, hovered and pressed looks
    kStylePageText = 31,             // white: page and message texts
};

// Alignment codes: 3 x vertical + horizontal, each near, centre or far.
enum SkinTextAlign : int {
    kAlignLeftTop = 0,
    kAlignLeftMiddle = 3,
    kAlignCentreMiddle = 4,
};

// A window timer: its id on the window it runs on, and its period.
struct SkinTimer {
    UINT_PTR nId;
    UINT nPeriod;  // milliseconds
};
constexpr SkinTimer kButtonFadeTimer = {1, 36};        // image button, on the button
constexpr SkinTimer kCheckBoxFadeTimer = {65, 40};     // check box, on its owner dialog
constexpr SkinTimer kDialogFadeOutTimer = {66, 30};    // dialog fade, on the dialog
constexpr SkinTimer kDialogFadeInTimer = {67, 30};     // dialog fade, on the dialog
constexpr SkinTimer kComboUnrollTimer = {1000, 10};    // combo box list, on the list

// Every fade steps through kFadeSteps - 1 blended frames and ends on the
// exact picture; the opacity of step n is n * 255 / 5 with integer division
// (51, 102, 153, 204).
constexpr int kFadeSteps = 5;
constexpr BYTE FadeAlpha(int nStep) { return static_cast<BYTE>(nStep * 255 / kFadeSteps); }
