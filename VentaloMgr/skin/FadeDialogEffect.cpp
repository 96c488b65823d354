#include "FadeDialogEffect.h"

#include "SkinConstants.h"

// The platform calls' results are not looked at: a window that cannot be
// layered still steps through the fade, and a fade-out still ends with its
// message, so the owner always gets to close the dialog.

void CFadeDialogEffect::StartFadeIn(HWND hWnd)
{
    m_nMessage = 0;
    BeginFade(hWnd);
    m_nStep = 1;
    SetOpacity(FadeAlpha(m_nStep));
    m_nStep = 2;
    SetTimer(m_hWnd, kDialogFadeInTimer.nId, kDialogFadeInTimer.nPeriod, NULL);
}

void CFadeDialogEffect::OnFadeInTimer()
{
    if (m_nStep == kFadeSteps) {
        KillTimer(m_hWnd, kDialogFadeInTimer.nId);
        // Opaque: dropping the layered style restores plain drawing.
        SetWindowLongW(m_hWnd, GWL_EXSTYLE, GetWindowLongW(m_hWnd, GWL_EXSTYLE) & ~WS_EX_LAYERED);
        EnableWindow(m_hWnd, TRUE);
        return;
    }
    SetOpacity(FadeAlpha(m_nStep));
    ++m_nStep;
}

void CFadeDialogEffect::StartFadeOut(HWND hWnd, UINT nMessage)
{
    m_nMessage = nMessage;
    BeginFade(hWnd);
    m_nStep = kFadeSteps - 1;
    SetOpacity(FadeAlpha(m_nStep));
    m_nStep = kFadeSteps - 2;
    SetTimer(m_hWnd, kDialogFadeOutTimer.nId, kDialogFadeOutTimer.nPeriod, NULL);
}

void CFadeDialogEffect::OnFadeOutTimer()
{
    if (m_nStep == 0) {
        KillTimer(m_hWnd, kDialogFadeOutTimer.nId);
        // The window stays faint and disabled: the owner ends it on this message.
        PostMessageW(m_hWnd, m_nMessage, 0, 0);
        return;
    }
    SetOpacity(FadeAlpha(m_nStep));
    --m_nStep;
}

void CFadeDialogEffect::BeginFade(HWND hWnd)
{
    m_hWnd = hWnd;
    EnableWindow(m_hWnd, FALSE);
    SetWindowLongW(m_hWnd, GWL_EXSTYLE, GetWindowLongW(m_hWnd, GWL_EXSTYLE) | WS_EX_LAYERED);
}

void CFadeDialogEffect::SetOpacity(BYTE nAlpha) const
{
    // One constant opacity for the whole window, child controls included.
    SetLayeredWindowAttributes(m_hWnd, 0, nAlpha, LWA_ALPHA);
}
