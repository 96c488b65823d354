// What the reminder/settings dialog and the result message share: a
// caption-less dialog painted from a back buffer that holds its composed
// page, its own GDI+ start-up, icon and accelerators, the one opening
// sequence, the fade in and out, the caption strip that drags the window,
// the window handle published for other threads, and the clean-up on the
// first WM_DESTROY. The handlers here are the very same functions for both.
#pragma once

#include <atomic>
#include <initializer_list>

#include "FadeDialogEffect.h"
#include "GdipButton.h"
#include "MouseEventCtrl.h"
#include "PageTextWnd.h"
#include "SkinAccessible.h"
#include "SkinText.h"
#include "WfxDialog.h"

// A button's pictures: normal, hovered, pressed, and the disabled one or null;
// and the glyph a button without a caption shows in the system's colours.
struct ButtonPictures {
    LPCWSTR pszNormal;
    LPCWSTR pszHover;
    LPCWSTR pszDown;
    LPCWSTR pszDisabled;
    CGdipButton::Glyph glyph;
};
extern const ButtonPictures kCloseButtonPictures;
extern const ButtonPictures kMinimizeButtonPictures;
extern const ButtonPictures kStandardButtonPictures;
extern const ButtonPictures kLongButtonPictures;

// The end of a fade-out -> the dialog: end through OnOK / OnCancel.
constexpr UINT WM_END_DIALOG_OK = WM_USER + 401;
constexpr UINT WM_END_DIALOG_CANCEL = WM_USER + 402;
// The dialog -> itself, once its loop shows it: ask for the foreground.
constexpr UINT WM_ASK_FOREGROUND = WM_USER + 403;

// Design units to back-buffer pixels: trunc(n x g_fDisplayScale + 0.5), per value.
int px(int n);

class CSkinDialog : public CDialog {
public:
    // Region 0 of every page: the caption strip, which drags the window.
    static constexpr int kCaptionRegion = 0;

    // hWndPublished holds the dialog's window from the end of its opening
    // until the object goes, for threads that close it with WM_CLOSE.
    CSkinDialog(UINT nIDTemplate, std::atomic<HWND>& hWndPublished);
    ~CSkinDialog() override;

    int m_nWidth = 0;   // the scaled background picture's size, which is the window's
    int m_nHeight = 0;
    CFadeDialogEffect m_fade;
    CMouseEventCtrl m_mouse;

protected:
    // Enter and Esc go to the accelerator table, never to the dialog manager.
    BOOL PreTranslateMessage(MSG* pMsg) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // The opening, the same for every page: the controls are bound, the
    // icons and accelerators set, the page composed (ComposePage), the
    // window fitted to it and titled, its handle published, OnOpened run,
    // the focus given to the first button, and the fade-in started.
    BOOL OnInitDialog() override;

    // Composes the page into the back buffer and sets up its controls, with
    // g_skinScheme, which the opening reads first; again (m_bComposed) when
    // the page is composed anew at another scale, which keeps what the user
    // has set on it.
    virtual void ComposePage(HMODULE hModule) = 0;
    // The page again at the current g_fDisplayScale: pictures, texts and
    // controls, the window sized to it, the focus kept on its place in the
    // tab order.
    void RecomposePage();
    // The user changed the theme while the page is open: the page composed
    // again into the back buffer with the new g_skinScheme, at the same
    // scale and places, and the page's own controls (check box, combo box)
    // restyled, keeping their state; the registered buttons are recomposed
    // by the caller.
    virtual void RestylePage(HMODULE hModule) = 0;
    // Once the window is published, before it fades in.
    virtual void OnOpened() {}
    // The page's picture buttons, whose pictures the clean-up releases in
    // this order; each derived dialog names them once, when it is made.
    void RegisterButtons(std::initializer_list<CGdipButton*> buttons);
    // Names the close and minimise buttons, which show only a picture, for
    // screen readers.
    void NameWindowButtons(CGdipButton& minimize, CGdipButton& close);

    // ComposePage's shared steps.
    // Takes the window's drawing context, then puts the picture into the
    // image surface and the back buffer. Without the picture (FALSE) the
    // page is a plain dark surface of the picture's design size, so that its
    // texts and controls still show and it can be used and closed. In the
    // system's colours the page is the window colour with an outline in the
    // window-text colour, of the same size.
    BOOL PaintBackground(LPCWSTR pszPicture, int nDesignWidth, int nDesignHeight, HMODULE hModule);
    // The caption strip, and the check box's rectangle where a page has one.
    void SetMouseRegions(const MouseRegion* pCheckBox);
    void SetupButton(CGdipButton& button, const ButtonPictures& pictures, BOOL bStartDisabled, int x, int y,
                     const CString* pCaption);
    // Draws a text into the back buffer (drawing only) and gives it to
    // screen readers as a text window over the same rectangle.
    void DrawPageText(CTextGraphics& graphics, const CString& strText, int x, int y, int nWidth, int nHeight,
                      int nAlign);
    // For a text drawn otherwise: its window for readers, as DrawPageText
    // makes it; the same rectangle again changes that window's text.
    void ShowPageText(const CString& strText, int x, int y, int nWidth, int nHeight);

    // Mouse regions beyond the caption strip, for the page that has them.
    virtual void OnHotRegionChanged(int /*nOld*/, int /*nNew*/, WPARAM /*wParam*/) {}
    virtual void OnRegionPressed(int /*nRegion*/) {}
    virtual void OnRegionClicked(int /*nRegion*/) {}
    virtual void OnRegionLeft(int /*nRegion*/) {}
    // A timer other than the fade's.
    virtual void OnControlTimer(UINT_PTR /*nId*/) {}
    // The access keys' underlines came (bShown) or went, for what the page
    // draws itself; the controls hear it as WM_UPDATEUISTATE afterwards.
    virtual void OnAccessKeyCues(bool /*bShown*/) {}
    // Frees what the page holds; runs once, on the first WM_DESTROY.
    virtual void ReleaseResources();

    // First, so that GDI+ is shut down only after everything else here.
    CGdiplusSession m_gdiplus;
    // Where the controls' accessible objects live, once a client asks.
    CComApartment m_apartment;
    HICON m_hIcon = nullptr;     // shared resource icon: never destroyed
    HACCEL m_hAccel = nullptr;   // resource table: freed with the module
    CWindowDCHandle m_hWindowDC;  // the window's own context, from PaintBackground to the clean-up
    CSurfaceDC m_hBackDC;   // the composed page
    CSurfaceDC m_hImageDC;  // the untouched scaled background
    BOOL m_bReleased = TRUE;
    // The page has been composed once; ComposePage runs again only to
    // compose it anew.
    BOOL m_bComposed = FALSE;
    // Focus cues show once the keyboard has been used; what WM_QUERYUISTATE
    // answers. Where the system keeps the state (WM_UPDATEUISTATE), it
    // decides, with the user's setting to show them always.
    BOOL m_bFocusCues = FALSE;
    // Access keys are underlined once Alt has been pressed, as focus cues
    // are shown, and answered the same way.
    BOOL m_bAccessKeyCues = FALSE;
    // The user moved the focus with Tab, Shift+Tab or an arrow key: from
    // then on Enter presses the focused button. Until then Enter leaves as
    // the close button does, so that an Enter meant for another window, as
    // the dialog comes up, never confirms anything.
    BOOL m_bFocusMovedByKey = FALSE;
    // The page's texts as windows, for screen readers.
    CPageTexts m_pageTexts;

private:
    static constexpr int kMaxButtons = 5;

    std::atomic<HWND>& m_hWndPublished;
    CGdipButton* m_buttons[kMaxButtons] = {};
    int m_nButtons = 0;

    void SetIconsAndAccelerators();
    void FocusFirstButton();
    // In front, or, when the system refuses (the service started the
    // manager while the user works elsewhere), its taskbar button flashes
    // until the user activates it: neither the keyboard nor a screen reader
    // is in the dialog before then.
    void AskForeground();
    // Enter on a focused, enabled button of the page presses it as Space
    // does; FALSE when the focus is elsewhere.
    BOOL PressFocusedButton();
    // What Space does on the control: pressed, then let go.
    static void PressAsSpace(HWND hControl);
    // The visible, enabled button or check box whose access key is chTyped;
    // null when none has it.
    HWND ControlWithAccessKey(WCHAR chTyped) const;
    // Shows (UIS_CLEAR) or hides (UIS_SET) the cues of wFlags (UISF_HIDEFOCUS,
    // UISF_HIDEACCEL) and tells the controls of those that changed.
    void ChangeCues(WORD wAction, WORD wFlags);
    void FitWindowToPage();
    // A tab stop's place in the dialog's tab order (-1 when it is none), and
    // the tab stop at a place (null past the last).
    int TabPlaceOf(HWND hItem) const;
    HWND TabItemAt(int nPlace) const;
    // The scale of the monitor the window opens on, where the system scales
    // it otherwise than the screen as a whole, for the page about to be
    // composed.
    void TakeMonitorScale();
    // WM_DPICHANGED: the window is on a monitor of another scale, or the
    // user changed it; the page is composed anew at the new scale and put
    // where the system suggests.
    void OnDpiChanged(int nDpi, const RECT* prcSuggested);
    // A plain page of the design size at the scale: the image surface filled
    // with dwFill (opaque ARGB), nEdge pixels of the outline in edge, and
    // copied into the back buffer.
    void ComposePlainPage(int nDesignWidth, int nDesignHeight, DWORD dwFill, int nEdge, COLORREF edge);
    // WM_SETTINGCHANGE for high contrast and WM_SYSCOLORCHANGE: the scheme is
    // read again and, when it changed, the page and every control redrawn.
    void OnThemeChanged();
    void OnMouseMessage(UINT message, WPARAM wParam, LPARAM lParam);
    BOOL OnEraseBkgnd(HDC hDC);
};
