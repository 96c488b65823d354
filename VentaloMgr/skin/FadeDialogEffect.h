// Fades a dialog window in when it opens and out before it closes, by making
// the whole window layered and stepping its opacity on a window timer.
#pragma once

#include <windows.h>

// The effect never closes anything: at the end of a fade-out it posts the
// message its owner chose, and the owner's handler ends the dialog. While a
// fade runs the window is disabled, so the user cannot start another one.
// The owner's WM_TIMER handler calls OnFadeInTimer for kDialogFadeInTimer and
// OnFadeOutTimer for kDialogFadeOutTimer.
class CFadeDialogEffect {
public:
    CFadeDialogEffect() = default;
    virtual ~CFadeDialogEffect() {}

    // Shows the window at opacity 51 at once and starts the fade-in timer.
    void StartFadeIn(HWND hWnd);
    // Shows the window at opacity 204 at once and starts the fade-out timer;
    // nMessage is posted to the window when the fade-out ends.
    void StartFadeOut(HWND hWnd, UINT nMessage);

    // 102, 153, 204 at the first three ticks; at the fourth the window is
    // opaque, no longer layered and enabled again.
    void OnFadeInTimer();
    // 153, 102, 51 at the first three ticks; at the fourth the timer stops and
    // the message is posted, leaving the window layered at 51 and disabled
    // until its owner ends it.
    void OnFadeOutTimer();

private:
    // Disables the window and makes it layered, whatever it was before.
    void BeginFade(HWND hWnd);
    void SetOpacity(BYTE nAlpha) const;

    UINT m_nMessage = 0;   // posted at the end of the fade-out; 0 after a fade-in start
    HWND m_hWnd = NULL;    // borrowed: the dialog being faded
    int m_nStep = 0;       // 0 to 5; the opacity of step n is FadeAlpha(n)
};
