/*
 * Builds a dialog of skinned controls over a background picture and routes its window messages to
 * them. The picture is drawn into m_dcBack first, since the window takes its size from that
 * surface and the buttons, check box and combo box are handed it during set-up. From then on
 * WindowProc copies m_dcBack when painting, passes mouse messages through m_tracker to the check
 * box, and hands timers to the check box or the fade by id. Button clicks and combo choices are
 * appended to lists.
 */
#include "GalleryDialog.h"

#include "DisplayScale.h"
#include "GalleryIds.h"
#include "ImageResources.h"
#include "OffscreenSurface.h"
#include "SkinConstants.h"

CGalleryDialog::CGalleryDialog(const GalleryOptions& options) : CDialog(IDD_GALLERY), m_options(options) {}

int CGalleryDialog::Px(int n) const
{
    return ScaledSize(n, g_fDisplayScale);
}

void CGalleryDialog::DoDataExchange(CDataExchange* pDX)
{
    DDX_Control(pDX, IDOK, m_btnOK);
    DDX_Control(pDX, IDCANCEL, m_btnCancel);
    DDX_Control(pDX, IDC_GALLERY_LATER, m_btnLater);
    DDX_Control(pDX, IDC_GALLERY_DISABLED, m_btnDisabled);
    DDX_Control(pDX, IDC_GALLERY_CLOSE, m_btnClose);
    DDX_Control(pDX, IDC_GALLERY_MIN, m_btnMin);
}

BOOL CGalleryDialog::MakeBackground()
{
    CGdiplusBitmap picture;
    // The && skips the surfaces when the picture fails to load. The FALSE that results makes
    // OnInitDialog leave the window at its template size.
    return LoadImageBitmap(L"BKGND_LARGE", nullptr, picture.receive())
           && CreateImageDCPair(picture.get(), nullptr, nullptr, &m_dcImage, &m_dcBack);
}

void CGalleryDialog::SetUpButton(CGdipButton& button, LPCWSTR pszBase, bool bDisabledLook, int x, int y,
                                 LPCWSTR pszCaption)
{
    // Four picture names grow from one base: BTN_LONG gives BTN_LONG_NORMAL, BTN_LONG_HOVER,
    // BTN_LONG_DOWN and BTN_LONG_DISABLE.
    CString normal = CString(pszBase) + L"_NORMAL";
    CString hover = CString(pszBase) + L"_HOVER";
    CString down = CString(pszBase) + L"_DOWN";
    CString disabled = CString(pszBase) + L"_DISABLE";
    if (m_options.bMissingPictures)
        normal = L"NO_SUCH_PICTURE";
    // The cast makes the conditional a plain pointer, so a button without the disabled look passes
    // a null name.
    button.LoadImages(normal, bDisabledLook ? static_cast<LPCWSTR>(disabled) : nullptr, bDisabledLook, hover, down,
                      m_dcBack);
    // Only the position goes through Px. The size is read after LoadImages and used as it stands.
    button.MoveWindow(Px(x), Px(y), button.m_nWidth, button.m_nHeight, FALSE);
    if (pszCaption)
        button.SetCaption(pszCaption, kStyleButtonCaption, kStyleButtonCaption, kStyleButtonCaption,
                          kStyleButtonCaptionDisabled, 0);
}

BOOL CGalleryDialog::OnInitDialog()
{
    // The base call comes first, because the button members must be attached to their windows
    // before SetUpButton moves them.
    CDialog::OnInitDialog();
    SetWindowText(L"Ventalo control gallery");
    if (MakeBackground())
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, m_dcBack.Width(), m_dcBack.Height(),
                       SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    const bool bLong = m_options.bLongCaptions;
    SetUpButton(m_btnOK, L"BTN_STANDARD", false, 420, 290, bLong ? L"OK, and a caption far too long for it" : L"OK");
    SetUpButton(m_btnCancel, L"BTN_STANDARD", false, 565, 290, bLong ? L"Cancel every single thing" : L"Cancel");
    SetUpButton(m_btnLater, L"BTN_LONG", false, 40, 290, bLong ? L"Remind me much, much later than this" : L"Remind me later");
    SetUpButton(m_btnDisabled, L"BTN_STANDARD", true, 275, 290, L"Apply");
    SetUpButton(m_btnClose, L"BTN_CLOSE", false, 657, 8, nullptr);
    SetUpButton(m_btnMin, L"BTN_MIN", false, 620, 8, nullptr);
    SetUpCheckBox();
    SetUpCombo();
    if (m_options.bFadeIn)
        m_fade.StartFadeIn(m_hWnd);
    return TRUE;
}

void CGalleryDialog::SetUpCheckBox()
{
    m_windowDC = ScopedGetDC(m_hWnd);
    const CString label = m_options.bLongCaptions
                              ? L"Do not show this message again, not today, not tomorrow, not ever at all."
                              : L"Do not show this message again.";
    m_checkBox.Create(m_hWnd, m_windowDC.get(), m_dcBack, static_cast<float>(Px(53)),
                      static_cast<float>(Px(200)), static_cast<float>(Px(300)), static_cast<float>(Px(28)), Px(22),
                      label, kAlignLeftMiddle, kStyleReminderCheckLabel, kStyleReminderCheckLabel,
                      kStyleReminderCheckLabel);
    m_checkBox.ChangeState(CheckBoxStateIndex(m_bChecked, false, false), false);

    // The region is taken from the box as Create laid it out. The array's order sets the region
    // numbers, which must match kCaption and kCheckBox in OnTrackedMouse.
    const CCheckBoxSkin::Area& box = m_checkBox.WholeRect();
    const MouseRegion regions[] = {
        {0.0f, 0.0f, static_cast<float>(m_dcBack.Width()), static_cast<float>(Px(42))},
        {static_cast<float>(box.x), static_cast<float>(box.y), static_cast<float>(box.width),
         static_cast<float>(box.height)},
    };
    m_tracker.Init(m_hWnd, m_dcBack.Width(), m_dcBack.Height());
    m_tracker.SetRegions(regions, 2);
}

void CGalleryDialog::SetUpCombo()
{
    ComboSkinRecord record = {};
    LoadComboBoxImages(::GetModuleHandleW(nullptr), &record, L"CBX_NORMAL", L"CBX_HOVER", L"CBX_CLICK", L"CBX_CON_BG",
                       L"CBX_CON_HOVER", L"CBX_CON_BOTTOM", L"IMAGE", m_hWnd, Px(440), Px(194), g_fDisplayScale,
                       g_fTextScale, m_dcBack);
    m_pCombo = std::make_unique<CComboBox3>();
    const bool bMade = m_pCombo->Init(record) && m_pCombo->CreateFace();
    // The images are released whether or not the combo box was made, so this stays ahead of the
    // early return.
    ReleaseComboBoxImages(&record);
    if (!bMade) {
        m_pCombo.reset();
        return;
    }
    m_pCombo->AddString(-1, m_options.bLongCaptions ? L"enable every reminder there is, all day long" : L"enable");
    m_pCombo->AddString(-1, L"disable");
    m_pCombo->SetCurSel(0);
}

void CGalleryDialog::OnTrackedMouse(UINT message, WPARAM wParam, LPARAM lParam)
{
    constexpr int kCaption = 0;
    constexpr int kCheckBox = 1;
    const bool bChecked = m_bChecked != FALSE;
    switch (message) {
    case WM_MOUSEMOVE: {
        // Going through short keeps the sign: an x of -1 arrives as 0xFFFF and would otherwise
        // read as 65535.
        const POINT pt = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        int nOld = -1;
        int nNew = -1;
        // Moves that don't touch the check box are ignored. Entering it (-1 to 1) gives the hover
        // look, or the pressed look while the left button is held; leaving it (1 to -1) gives
        // neither.
        if (m_tracker.OnMouseMove(pt, &nOld, &nNew) && (nOld == kCheckBox || nNew == kCheckBox)) {
            const bool bOver = nNew == kCheckBox;
            m_checkBox.ChangeState(
                CheckBoxStateIndex(bChecked, bOver && !(wParam & MK_LBUTTON), bOver && (wParam & MK_LBUTTON)), true);
        }
        break;
    }
    case WM_LBUTTONDOWN:
        // Remembers where the press began, for the release to compare with the region then under
        // the pointer.
        m_tracker.m_nPressed = m_tracker.m_nHot;
        if (m_tracker.m_nHot == kCaption)
            PostMessage(WM_NCLBUTTONDOWN, HTCAPTION, lParam);
        else if (m_tracker.m_nHot == kCheckBox)
            m_checkBox.ChangeState(CheckBoxStateIndex(bChecked, false, true), true);
        break;
    case WM_LBUTTONDBLCLK:
        // The second press of a double click arrives as this message instead of WM_LBUTTONDOWN.
        // The first release set m_nPressed to -1, so without this line the second release would
        // not match region 1 and the box would toggle only once.
        m_tracker.m_nPressed = m_tracker.m_nHot;
        break;
    case WM_LBUTTONUP:
        if (m_tracker.m_nPressed == m_tracker.m_nHot) {
            m_tracker.m_nPressed = -1;
            if (m_tracker.m_nHot == kCheckBox) {
                m_bChecked = !m_bChecked;
                // Uses m_bChecked again, because bChecked still holds the value from before the
                // toggle.
                m_checkBox.ChangeState(CheckBoxStateIndex(m_bChecked != FALSE, true, false), true);
            }
        }
        break;
    case WM_MOUSELEAVE:
        // Windows cancels leave tracking once it has sent this message, so the flag is cleared to
        // match.
        m_tracker.m_bTracking = FALSE;
        if (m_tracker.m_nHot != -1) {
            const bool bWasCheckBox = m_tracker.m_nHot == kCheckBox;
            m_tracker.m_nHot = -1;
            if (bWasCheckBox)
                m_checkBox.ChangeState(CheckBoxStateIndex(bChecked, false, false), true);
        }
        break;
    default:
        break;
    }
}

BOOL CGalleryDialog::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // BN_CLICKED is 0, as is the high word of a menu command, so a control's handle in lParam is
    // required too. Returning TRUE keeps these clicks, OK and Cancel included, from the base
    // class.
    if (HIWORD(wParam) == BN_CLICKED && lParam) {
        m_clicked.push_back(LOWORD(wParam));
        if (LOWORD(wParam) == IDC_GALLERY_CLOSE) {
            m_btnClose.SetAnimate(FALSE);
            // The dialog stays open during the fade; WM_GALLERY_FADED_OUT ends it.
            m_fade.StartFadeOut(m_hWnd, WM_GALLERY_FADED_OUT);
        }
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}

LRESULT CGalleryDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_ERASEBKGND:
        // Claims the background is erased, since WM_PAINT covers it from the back buffer; erasing
        // first would flicker.
        return TRUE;
    case WM_PAINT: {
        CPaintDC dc(this);
        dc.BitBlt(0, 0, m_dcBack.Width(), m_dcBack.Height(), &m_dcBack, 0, 0, SRCCOPY);
        return 0;
    }
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_LBUTTONUP:
    case WM_MOUSELEAVE:
        OnTrackedMouse(message, wParam, lParam);
        break;
    case WM_TIMER:
        if (wParam == kCheckBoxFadeTimer.nId)
            m_checkBox.OnFadeTimer();
        else if (wParam == kDialogFadeInTimer.nId)
            m_fade.OnFadeInTimer();
        else if (wParam == kDialogFadeOutTimer.nId)
            m_fade.OnFadeOutTimer();
        break;
    case WM_COMBO_SELCHANGE:
        m_comboChoices.push_back(reinterpret_cast<const ComboSelInfo*>(lParam)->m_nIndex);
        return 0;
    case WM_GALLERY_FADED_OUT:
        EndDialog(IDCANCEL);
        return 0;
    case WM_DESTROY:
        // The window still exists during WM_DESTROY, so what depends on it is let go here. The
        // window DC goes after the check box that was given it.
        if (m_pCombo)
            m_pCombo->Destroy();
        m_checkBox.ReleaseImages();
        m_windowDC.reset();
        break;
    default:
        break;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}
