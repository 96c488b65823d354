/*
 * Runs a dialog whose page is painted into an off-screen device context, which erasing the window
 * copies to the screen. OnInitDialog settles the scale and the colour scheme, lets the derived
 * class compose the page, fits the window to it, publishes the window handle and starts the
 * fade-in. A later scale change composes the page anew, while a change of scheme only restyles it.
 * PreTranslateMessage takes keys before the base class does, and WindowProc routes mouse, timer,
 * cue and closing messages. Once ReleaseResources has run, m_bReleased keeps scale and scheme
 * changes from drawing on the released page.
 */
#include "SkinDialog.h"

#include <cassert>

#include "AccessKey.h"
#include "DisplayScale.h"
#include "FocusCue.h"
#include "ManagerPlatform.h"
#include "MemDC.h"
#include "OffscreenSurface.h"
#include "PictureSets.h"
#include "SkinConstants.h"
#include "SkinScheme.h"
#include "Texts.h"
#include "resource.h"

// None of these four sets has a picture for the disabled state: that name is null.
const ButtonPictures kCloseButtonPictures = {L"BTN_CLOSE_NORMAL", L"BTN_CLOSE_HOVER", L"BTN_CLOSE_DOWN", nullptr,
                                             CGdipButton::kGlyphClose};
const ButtonPictures kMinimizeButtonPictures = {L"BTN_MIN_NORMAL", L"BTN_MIN_HOVER", L"BTN_MIN_DOWN", nullptr,
                                                CGdipButton::kGlyphMinimize};
const ButtonPictures kStandardButtonPictures = {L"BTN_STANDARD_NORMAL", L"BTN_STANDARD_HOVER", L"BTN_STANDARD_DOWN",
                                                nullptr, CGdipButton::kGlyphNone};
const ButtonPictures kLongButtonPictures = {L"BTN_LONG_NORMAL", L"BTN_LONG_HOVER", L"BTN_LONG_DOWN", nullptr,
                                            CGdipButton::kGlyphNone};

// Uses the scale of the moment, so sizes computed before a scale change are stale and the page
// must be composed again.
int px(int n)
{
    return ScaledSize(n, g_fDisplayScale);
}

// Keeps a reference to the caller's atomic, which must outlive the dialog: OnInitDialog stores the
// window there and the destructor clears it.
CSkinDialog::CSkinDialog(UINT nIDTemplate, std::atomic<HWND>& hWndPublished)
    : CDialog(nIDTemplate), m_gdiplus(StartGdiplus()), m_hWndPublished(hWndPublished)
{
    m_hIcon = ::LoadIconW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_MAINFRAME));
}

CSkinDialog::~CSkinDialog()
{
    // Cleared before DestroyWindow can run, so that a reader of the shared handle does not pick up
    // a window about to go.
    m_hWndPublished = nullptr;
    // The window (and with it every control drawing with GDI+) is gone by
    // now, unless the dialog never ran its loop.
    if (m_hWnd)
        DestroyWindow();
}

BOOL CSkinDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetIconsAndAccelerators();
    // Scale and scheme must both be settled before ComposePage, since px() and PaintBackground
    // read them.
    TakeMonitorScale();
    g_skinScheme = ReadSkinScheme();
    ComposePage(::GetModuleHandleW(nullptr));
    m_bComposed = TRUE;
    // Readers read a dialog's children in z-order: the page's texts, then
    // its controls.
    m_pageTexts.PlaceBeforeControls();
    // The page's size is known only after ComposePage has painted the background.
    FitWindowToPage();
    SetWindowText(g_strProductTitle);
    // Published only now, so that whoever finds the handle finds a composed and fitted page.
    m_hWndPublished = m_hWnd;
    m_bReleased = FALSE;
    OnOpened();
    FocusFirstButton();
    // Posted, not called, so the request is handled after this method has returned to the message
    // loop.
    PostMessage(WM_ASK_FOREGROUND);
    m_fade.StartFadeIn(m_hWnd);
    return FALSE;  // the focus is set
}

// The page's own controls (check box, combo box) come first in the tab
// order, but the focus starts on the first button, as it always has: a
// mouse user sees the page as ever (a focused combo box shows its text in
// the active colour).
void CSkinDialog::FocusFirstButton()
{
    const HWND hStart = ::GetNextDlgTabItem(m_hWnd, nullptr, FALSE);
    for (HWND hItem = hStart; hItem;) {
        // A button is disabled by its first paint, which is still to come.
        for (int i = 0; i < m_nButtons; ++i) {
            if (m_buttons[i]->m_hWnd == hItem && !m_buttons[i]->m_bDisabled) {
                ::SetFocus(hItem);
                return;
            }
        }
        hItem = ::GetNextDlgTabItem(m_hWnd, hItem, FALSE);
        // The tab order is a ring: back at the start, no button qualified, and without this check
        // the loop would not end.
        if (hItem == hStart)
            break;
    }
}

// Windows may refuse to let a program take the foreground. The caption and the taskbar button then
// flash until the user brings the dialog to the front.
void CSkinDialog::AskForeground()
{
    if (g_managerPlatform.pfnSetForegroundWindow(m_hWnd))
        return;
    FLASHWINFO flash = {};
    flash.cbSize = sizeof(flash);
    flash.hwnd = m_hWnd;
    flash.dwFlags = FLASHW_ALL | FLASHW_TIMERNOFG;
    g_managerPlatform.pfnFlashWindowEx(&flash);
}

void CSkinDialog::NameWindowButtons(CGdipButton& minimize, CGdipButton& close)
{
    minimize.SetName(LoadText(IDS_MINIMIZE));
    close.SetName(LoadText(IDS_CLOSE));
}

// The system's dialog manager does this too, where it keeps the state;
// every control is told, so that the focused one draws its cue and the
// captions underline their keys.
void CSkinDialog::ChangeCues(WORD wAction, WORD wFlags)
{
    if (wAction != UIS_CLEAR && wAction != UIS_SET)
        return;
    // The flags say what is hidden, so clearing one shows the cue: UIS_CLEAR with UISF_HIDEFOCUS
    // sets m_bFocusCues to TRUE.
    const BOOL bShow = wAction == UIS_CLEAR;
    WORD wChanged = 0;
    if ((wFlags & UISF_HIDEFOCUS) && m_bFocusCues != bShow) {
        m_bFocusCues = bShow;
        wChanged |= UISF_HIDEFOCUS;
    }
    if ((wFlags & UISF_HIDEACCEL) && m_bAccessKeyCues != bShow) {
        m_bAccessKeyCues = bShow;
        wChanged |= UISF_HIDEACCEL;
        OnAccessKeyCues(bShow != FALSE);
    }
    // A request that changes nothing stops here, so the same change arriving both from a key and
    // from the system reaches the controls once.
    if (!wChanged)
        return;
    const WPARAM wState = MAKEWPARAM(wAction, wChanged);
    for (HWND hChild = ::GetWindow(m_hWnd, GW_CHILD); hChild; hChild = ::GetWindow(hChild, GW_HWNDNEXT))
        ::SendMessageW(hChild, WM_UPDATEUISTATE, wState, 0);
}

// Returns the first child in z-order that is visible, enabled, reports itself as a button and has
// the typed key in its text; null when none does. With duplicate keys the later control is
// therefore not reached. Only the first 511 characters of a text are searched.
HWND CSkinDialog::ControlWithAccessKey(WCHAR chTyped) const
{
    for (HWND hChild = ::GetWindow(m_hWnd, GW_CHILD); hChild; hChild = ::GetWindow(hChild, GW_HWNDNEXT)) {
        if (!::IsWindowVisible(hChild) || !::IsWindowEnabled(hChild)
            || (::SendMessageW(hChild, WM_GETDLGCODE, 0, 0) & DLGC_BUTTON) == 0)
            continue;
        wchar_t szText[512] = {};
        ::GetWindowTextW(hChild, szText, 512);
        if (IsAccessKeyOf(szText, chTyped))
            return hChild;
    }
    return nullptr;
}

// Sends the key messages a keyboard would: repeat count 1, the scan code from bit 16 up, and on
// release the two top bits for "was down" and "going up". With scan code 0x39 for Space, lParam is
// 0x00390001 and then 0xC0390001.
void CSkinDialog::PressAsSpace(HWND hControl)
{
    const LPARAM lScan = static_cast<LPARAM>(::MapVirtualKeyW(VK_SPACE, MAPVK_VK_TO_VSC)) << 16;
    ::SendMessageW(hControl, WM_KEYDOWN, VK_SPACE, lScan | 1);
    ::SendMessageW(hControl, WM_KEYUP, VK_SPACE, lScan | 1 | (3u << 30));
}

// Stores pointers, so the buttons must live as long as the dialog uses them. Registration is what
// includes a button in the first focus, Enter handling, recomposing and release; one beyond
// kMaxButtons trips the assert in a debug build and is otherwise left out.
void CSkinDialog::RegisterButtons(std::initializer_list<CGdipButton*> buttons)
{
    for (CGdipButton* pButton : buttons) {
        assert(m_nButtons < kMaxButtons);
        if (m_nButtons < kMaxButtons)
            m_buttons[m_nButtons++] = pButton;
    }
}

// FALSE when the focus is on no registered button, or on one that is disabled or hidden;
// PreTranslateMessage then offers Enter to the accelerators.
BOOL CSkinDialog::PressFocusedButton()
{
    const HWND hFocus = ::GetFocus();
    for (int i = 0; i < m_nButtons; ++i) {
        // The null test matters for a button without a window, whose null handle would otherwise
        // match a missing focus.
        if (m_buttons[i]->m_hWnd != hFocus || !hFocus)
            continue;
        if (!::IsWindowEnabled(hFocus) || !::IsWindowVisible(hFocus))
            return FALSE;
        PressAsSpace(hFocus);
        return TRUE;
    }
    return FALSE;
}

BOOL CSkinDialog::PreTranslateMessage(MSG* pMsg)
{
    // Messages for other windows can pass through here too; cues, access keys and focus tracking
    // must react only to this dialog's own.
    const bool bOurs = pMsg->hwnd == m_hWnd || ::IsChild(m_hWnd, pMsg->hwnd);
    if (bOurs && pMsg->message == WM_SYSKEYDOWN)
        ChangeCues(UIS_CLEAR, UISF_HIDEFOCUS | UISF_HIDEACCEL);  // Alt, alone or with a key
    else if (IsKeyboardNavigation(*pMsg) && bOurs)
        ChangeCues(UIS_CLEAR, UISF_HIDEFOCUS);
    if (bOurs && (pMsg->message == WM_SYSCHAR || pMsg->message == WM_CHAR)) {
        const HWND hControl = ControlWithAccessKey(static_cast<WCHAR>(pMsg->wParam));
        const HWND hFocus = ::GetFocus();
        // A focused control that wants characters keeps a bare access key as typed input;
        // otherwise such a key is swallowed below.
        const bool bFocusTakesChars = hFocus && (::SendMessageW(hFocus, WM_GETDLGCODE, pMsg->wParam,
                                                                reinterpret_cast<LPARAM>(pMsg))
                                                 & DLGC_WANTCHARS);
        if (hControl && pMsg->message == WM_SYSCHAR) {
            // As the system's dialogs do: the focus moves there, and the
            // control acts as Space makes it act.
            ::SetFocus(hControl);
            PressAsSpace(hControl);
            return TRUE;
        }
        // Only Alt and the key act: the key alone, which the system's dialog
        // manager would take as well, could be typed for another window as
        // the dialog comes up.
        if (hControl && !bFocusTakesChars)
            return TRUE;
    }
    if (bOurs && pMsg->message == WM_KEYDOWN) {
        switch (pMsg->wParam) {
        case VK_TAB:
        case VK_LEFT:
        case VK_RIGHT:
        case VK_UP:
        case VK_DOWN:
            // From now on Enter presses the focused button. Until a navigation key was used, Enter
            // goes on to the accelerator table, whatever button holds the initial focus.
            m_bFocusMovedByKey = TRUE;
            break;
        case VK_RETURN:
            if (m_bFocusMovedByKey && PressFocusedButton())
                return TRUE;
            break;
        default:
            break;
        }
    }
    // Tried before the base class, so that a key in the table becomes its command instead of
    // getting the base class's handling.
    if (m_hAccel && ::TranslateAcceleratorW(m_hWnd, m_hAccel, pMsg))
        return TRUE;
    return CDialog::PreTranslateMessage(pMsg);
}

void CSkinDialog::SetIconsAndAccelerators()
{
    SetIcon(m_hIcon, TRUE);
    SetIcon(m_hIcon, FALSE);
    m_hAccel = ::LoadAcceleratorsW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_MAINFRAME));
}

// Fills m_hImageDC and m_hBackDC and sets the page's size, so it must run before texts are drawn
// or controls placed. Under system colours a plain page with a border replaces the picture and
// counts as success. FALSE means the picture could not be used; the page is then plain and dark,
// but has its size and can be drawn on.
BOOL CSkinDialog::PaintBackground(LPCWSTR pszPicture, int nDesignWidth, int nDesignHeight, HMODULE hModule)
{
    m_hWindowDC = ScopedGetDC(m_hWnd);
    if (g_skinScheme.bSystemColours) {
        ComposePlainPage(nDesignWidth, nDesignHeight, g_skinScheme.Argb(kRolePage), SchemeEdge(g_fDisplayScale),
                         g_skinScheme.Colour(kRoleBorder));
        return TRUE;
    }
    CGdiplusBitmap picture;
    float fPictureScale = g_fDisplayScale;
    const BOOL bPicture = hModule && LoadPictureForScale(pszPicture, hModule, g_fDisplayScale, picture.receive(),
                                                         &fPictureScale)
                          && CreateImageDCPair(picture.get(), nullptr, nullptr, &m_hImageDC, &m_hBackDC,
                                               fPictureScale);
    if (!bPicture) {
        // The picture is part of the program; should it be missing, the page
        // still gets its size, in the background's own dark tone.
        ComposePlainPage(nDesignWidth, nDesignHeight, kPictureScheme.Argb(kRolePage), 0, 0);
    }
    // Taken from the finished surface, not from the design size, so window, mouse regions and page
    // agree to the pixel.
    m_nWidth = m_hBackDC.Width();
    m_nHeight = m_hBackDC.Height();
    return bPicture;
}

// Makes both surfaces without a picture: m_hImageDC gets the fill and the frame, and m_hBackDC a
// copy of it on which the page's texts are then drawn.
void CSkinDialog::ComposePlainPage(int nDesignWidth, int nDesignHeight, DWORD dwFill, int nEdge, COLORREF edge)
{
    const int nWidth = px(nDesignWidth);
    const int nHeight = px(nDesignHeight);
    DWORD* pBits = nullptr;
    m_hImageDC.Create32(nWidth, nHeight, dwFill, &pBits);
    // Drawn before the copy below, so both surfaces carry the frame; an edge of 0, as for a
    // missing picture, draws none.
    if (nEdge > 0)
        CSolidCanvas(pBits, nWidth, nHeight).Frame(0, 0, nWidth, nHeight, nEdge, edge);
    m_hBackDC.Create(nullptr, nWidth, nHeight);
    m_hBackDC.BitBlt(0, 0, m_hImageDC.Width(), m_hImageDC.Height(), &m_hImageDC, 0, 0, SRCCOPY);
    m_nWidth = m_hBackDC.Width();
    m_nHeight = m_hBackDC.Height();
}

void CSkinDialog::OnThemeChanged()
{
    if (m_bReleased)
        return;
    const SkinScheme scheme = ReadSkinScheme();
    // The pictures do not follow the system's colours: only a change of
    // scheme, or of its colours, draws anything anew.
    if (SameScheme(scheme, g_skinScheme))
        return;
    g_skinScheme = scheme;
    // The page comes before the buttons, because Recompose is handed the freshly painted
    // m_hBackDC.
    RestylePage(::GetModuleHandleW(nullptr));
    for (int i = 0; i < m_nButtons; ++i)
        m_buttons[i]->Recompose(m_hBackDC);
    ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

// Needs the page's size, so it follows PaintBackground. The first region is the strip across the
// top, 42 design units high; the second is the check box. For a null pCheckBox the count of 1
// leaves the empty second entry out.
void CSkinDialog::SetMouseRegions(const MouseRegion* pCheckBox)
{
    m_mouse.Init(m_hWnd, m_nWidth, m_nHeight);
    const MouseRegion regions[] = {
        {0.0f, 0.0f, static_cast<float>(m_nWidth), static_cast<float>(px(42))},
        pCheckBox ? *pCheckBox : MouseRegion{},
    };
    m_mouse.SetRegions(regions, pCheckBox ? 2 : 1);
}

// Expects x and y already in pixels, and a painted m_hBackDC. A null pCaption leaves the caption
// unset, as for the close button.
void CSkinDialog::SetupButton(CGdipButton& button, const ButtonPictures& pictures, BOOL bStartDisabled, int x, int y,
                              const CString* pCaption)
{
    button.LoadImages(pictures.pszNormal, pictures.pszDisabled, bStartDisabled, pictures.pszHover, pictures.pszDown,
                      m_hBackDC);
    // The button's size is read only after LoadImages, so the order of the two calls matters.
    button.MoveWindow(x, y, button.m_nWidth, button.m_nHeight, FALSE);
    button.SetGlyph(pictures.glyph);
    if (pCaption)
        button.SetCaption(*pCaption, kStyleButtonCaption, kStyleButtonCaptionHot, kStyleButtonCaptionHot,
                          kStyleButtonCaptionDisabled, 0);
}

void CSkinDialog::TakeMonitorScale()
{
    // The frame took the system's scale; a monitor scaled otherwise gives
    // the dialog its own.
    int nMonitorDpi = 0;
    int nScreenDpi = 0;
    // If either value cannot be read, or both agree, the scale already set stays.
    if (!g_managerPlatform.pfnReadWindowDpi(m_hWnd, &nMonitorDpi) || !ReadScreenScaleDpi(&nScreenDpi)
        || nMonitorDpi == nScreenDpi)
        return;
    g_fDisplayScale = DisplayScaleForDpi(nMonitorDpi);
    g_fTextScale = g_fDisplayScale;
}

// Composes the page at the new scale only if the scale differs, the page is not released and the
// window is enabled. The window moves to the suggested place in either case; a null rectangle
// leaves it where it is.
void CSkinDialog::OnDpiChanged(int nDpi, const RECT* prcSuggested)
{
    const float fScale = DisplayScaleForDpi(nDpi);
    // A page fading out after the user's choice is left as it is.
    if (fScale != g_fDisplayScale && !m_bReleased && IsWindowEnabled()) {
        g_fDisplayScale = fScale;
        g_fTextScale = fScale;
        RecomposePage();
    }
    // The suggested place, with the page's own size: the system scales the
    // old size as a whole, the page rounds each of its values.
    if (prcSuggested)
        ::SetWindowPos(m_hWnd, nullptr, prcSuggested->left, prcSuggested->top, m_nWidth, m_nHeight,
                       SWP_NOZORDER | SWP_NOACTIVATE);
}

// Counts from 0 along the tab order: of three stops the last gives 2. A window that is no tab stop
// is not met in one full round and gives -1.
int CSkinDialog::TabPlaceOf(HWND hItem) const
{
    const HWND hFirst = ::GetNextDlgTabItem(m_hWnd, nullptr, FALSE);
    int nPlace = 0;
    for (HWND hNext = hFirst; hNext; ++nPlace) {
        if (hNext == hItem)
            return nPlace;
        hNext = ::GetNextDlgTabItem(m_hWnd, hNext, FALSE);
        if (hNext == hFirst)
            break;
    }
    return -1;
}

// The inverse of TabPlaceOf. The order wraps, so with three stops place 4 leads to the second one
// again.
HWND CSkinDialog::TabItemAt(int nPlace) const
{
    HWND hItem = ::GetNextDlgTabItem(m_hWnd, nullptr, FALSE);
    for (int i = 0; hItem && i < nPlace; ++i)
        hItem = ::GetNextDlgTabItem(m_hWnd, hItem, FALSE);
    return hItem;
}

void CSkinDialog::RecomposePage()
{
    // The page's tab stops are made anew in their old order: the focus goes
    // back to the same place.
    const HWND hFocus = ::GetFocus();
    // Noted before composing, since ComposePage may destroy the focused control and its place
    // could no longer be found.
    const int nFocusPlace = hFocus && ::IsChild(m_hWnd, hFocus) ? TabPlaceOf(hFocus) : -1;

    for (int i = 0; i < m_nButtons; ++i)
        m_buttons[i]->ForgetLooks();
    // ComposePage shows the page's texts again through DrawPageText, at their new places.
    m_pageTexts.Clear();
    ComposePage(::GetModuleHandleW(nullptr));
    m_pageTexts.PlaceBeforeControls();
    FitWindowToPage();

    // A control that survived keeps its focus; only a destroyed one is replaced, by the control
    // now at its place.
    if (nFocusPlace >= 0 && !::IsWindow(hFocus)) {
        if (const HWND hItem = TabItemAt(nFocusPlace))
            ::SetFocus(hItem);
    }
    ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

void CSkinDialog::FitWindowToPage()
{
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, m_nWidth, m_nHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Puts a text on the page twice: as pixels on the graphics given, and through ShowPageText as an
// entry in m_pageTexts, which is what a screen reader can find.
void CSkinDialog::DrawPageText(CTextGraphics& graphics, const CString& strText, int x, int y, int nWidth,
                               int nHeight, int nAlign)
{
    DrawSkinText(false, nullptr, graphics.Get(), strText, x, y, nWidth, nHeight, nAlign, kStylePageText);
    ShowPageText(strText, x, y, nWidth, nHeight);
}

// Turns place and size into a rectangle: x 53, y 78, width 600 and height 30 give right 653 and
// bottom 108. Without a window there is nothing to attach the text to.
void CSkinDialog::ShowPageText(const CString& strText, int x, int y, int nWidth, int nHeight)
{
    if (m_hWnd)
        m_pageTexts.Show(m_hWnd, {x, y, x + nWidth, y + nHeight}, strText);
}

void CSkinDialog::ReleaseResources()
{
    for (int i = 0; i < m_nButtons; ++i)
        m_buttons[i]->ReleaseImages();
    m_hImageDC.Release();
    m_hBackDC.Release();
    m_hWindowDC.reset();
    // Tells WM_DESTROY not to release again, and OnThemeChanged and OnDpiChanged not to draw on
    // the surfaces just released.
    m_bReleased = TRUE;
}

// Copies the page at matching coordinates, so texts drawn once on m_hBackDC reappear with each
// erase. TRUE tells Windows that the background is done.
BOOL CSkinDialog::OnEraseBkgnd(HDC hDC)
{
    Default();
    CRect rcClient;
    GetClientRect(&rcClient);
    CDC target(hDC);
    CMemDC buffer(&target, rcClient);
    buffer.BitBlt(rcClient.left, rcClient.top, rcClient.Width(), rcClient.Height(), &m_hBackDC, rcClient.left,
                  rcClient.top, SRCCOPY);
    return TRUE;
}

void CSkinDialog::OnMouseMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_MOUSEMOVE: {
        // The casts keep the sign: a coordinate left of or above the window arrives as, say,
        // 0xFFFF and must become -1, not 65535.
        const POINT pt = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        int nOld = -1;
        int nNew = -1;
        if (m_mouse.OnMouseMove(pt, &nOld, &nNew))
            OnHotRegionChanged(nOld, nNew, wParam);
        break;
    }
    case WM_LBUTTONDOWN:
        // Remembered for the button's release: a click counts only when it ends in the region
        // where it began.
        m_mouse.m_nPressed = m_mouse.m_nHot;
        // Windows is told that its caption was pressed, so it moves the window itself although the
        // page has no real title bar.
        if (m_mouse.m_nHot == kCaptionRegion)
            PostMessage(WM_NCLBUTTONDOWN, HTCAPTION, lParam);
        else if (m_mouse.m_nHot != -1)
            OnRegionPressed(m_mouse.m_nHot);
        break;
    case WM_LBUTTONUP:
        if (m_mouse.m_nHot == m_mouse.m_nPressed) {
            m_mouse.m_nPressed = -1;
            // Press and release outside every region also compare equal, both being -1, and must
            // not count as a click.
            if (m_mouse.m_nHot != -1)
                OnRegionClicked(m_mouse.m_nHot);
        }
        break;
    case WM_LBUTTONDBLCLK:
        // Windows sends this in place of the second WM_LBUTTONDOWN; noting the region lets the
        // release that follows count as a click.
        m_mouse.m_nPressed = m_mouse.m_nHot;
        break;
    case WM_MOUSELEAVE:
        // Windows ends mouse tracking once it has reported the leave, so it must be requested
        // again on a later move.
        m_mouse.m_bTracking = FALSE;
        if (m_mouse.m_nHot != -1) {
            const int nOld = m_mouse.m_nHot;
            m_mouse.m_nHot = -1;
            OnRegionLeft(nOld);
        }
        break;
    default:
        break;
    }
}

// Cases that break also pass the message on to CDialog; those that return keep it from there.
LRESULT CSkinDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_DESTROY:
        if (!m_bReleased)
            ReleaseResources();
        break;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_MOUSELEAVE:
        OnMouseMessage(message, wParam, lParam);
        break;
    case WM_TIMER:
        if (wParam == kDialogFadeInTimer.nId)
            m_fade.OnFadeInTimer();
        else if (wParam == kDialogFadeOutTimer.nId)
            m_fade.OnFadeOutTimer();
        else
            OnControlTimer(wParam);
        break;
    case WM_ERASEBKGND:
        return OnEraseBkgnd(reinterpret_cast<HDC>(wParam));
    case WM_SETTINGCHANGE:
        if (wParam == SPI_SETHIGHCONTRAST)
            OnThemeChanged();
        break;
    case WM_SYSCOLORCHANGE:
        OnThemeChanged();
        break;
    case WM_HELP:
        return FALSE;  // F1 shows no help
    case WM_QUERYUISTATE:
        // Reports what is hidden, the reverse of the two members: with both cues off the answer is
        // 1 | 2 = 3.
        return (m_bFocusCues ? 0 : UISF_HIDEFOCUS) | (m_bAccessKeyCues ? 0 : UISF_HIDEACCEL);
    case WM_ENTER_COM_APARTMENT:
        // Reached by message, so the apartment is entered on the thread that owns the window.
        return m_apartment.Enter();
    case WM_UPDATEUISTATE:
        // Where the system keeps the state, it decides for the dialog too;
        // the dialog tells its controls of what changed.
        ChangeCues(LOWORD(wParam), HIWORD(wParam));
        return 0;
    case WM_ASK_FOREGROUND:
        AskForeground();
        return 0;
    case WM_DPICHANGED:
        OnDpiChanged(LOWORD(wParam), reinterpret_cast<const RECT*>(lParam));
        return 0;
    // The dialog ends through these two messages, which the pages hand to StartFadeOut, so that it
    // can fade before it closes.
    case WM_END_DIALOG_OK:
        OnOK();
        return 0;
    case WM_END_DIALOG_CANCEL:
        OnCancel();
        return 0;
    default:
        break;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}

// Derived pages handle their own commands first and pass the rest here, so minimising works
// without code of theirs.
BOOL CSkinDialog::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (LOWORD(wParam) == IDC_BTN_MINIMIZE) {
        ShowWindow(SW_MINIMIZE);
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}
