// A page of CWelcomeDlg composed exactly as the dialog composes it when it
// opens, but without a modal loop: the dialog is made modeless on the
// calling thread and never shown, so that its back buffer (the page's
// background, texts and check box) can be read and its texts drawn again for
// timing. The window goes when the object does.
#pragma once

#include "MessageDlg.h"
#include "WelcomeDlg.h"

class CComposedPage : public CWelcomeDlg {
public:
    // Sets g_nDialogState to the page (1 to 3) and runs the dialog's whole
    // OnInitDialog at the current display scale and texts. FALSE when the
    // window or its back buffer could not be made.
    BOOL Compose(int nPage);

    const CSurfaceDC& BackBuffer() const { return m_hBackDC; }
    // Where the combo box's face starts on a settings page.
    int ComboX() const { return m_nComboX; }
    const CSurfaceDC& Background() const { return m_hImageDC; }

    // Puts the untouched background back into the back buffer, so that the
    // texts can be drawn again on a fresh page.
    void RestoreBackground();
    // The page's texts drawn into the back buffer as PaintPage draws them;
    // FALSE when there is no back buffer.
    BOOL DrawTexts();

protected:
    // No live-hours worker: a page composed to be read never opens the
    // service's machine-wide Time Update event. Held open here, it kept a
    // running service's event, with the service's rights, alive after the
    // service had gone, and the tests beside it that create that event
    // failed.
    void OnOpened() override {}
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

// A result message (4 to 7) composed in the same way.
class CComposedMessage : public CMessageDlg {
public:
    BOOL Compose(int nState);

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

// The title every composed page and message has in place of the manager's.
extern const wchar_t kComposedPageTitle[];
