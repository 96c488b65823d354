#include "WelcomeDlg.h"

#include "DialogState.h"
#include "EventSignal.h"
#include "SkinConstants.h"
#include "Texts.h"
#include "VentaloNames.h"
#include "resource.h"

CKernelHandle g_hTimeUpdateStop;
CKernelHandle g_hTimeUpdateThread;

namespace {

// The longest a closing dialog waits for its worker.
constexpr DWORD kWorkerStopTimeoutMs = 1500;

}  // namespace

CWelcomeDlg::CWelcomeDlg() : CSkinDialog(IDD_WELCOME, g_hWndWelcomeDlg)
{
    RegisterButtons({&m_btnMinimize, &m_btnClose, &m_btnOK, &m_btnCancel, &m_btnLater});
}

CWelcomeDlg::~CWelcomeDlg()
{
    if (m_pCombo) {
        m_pCombo->Destroy();
        m_pCombo.reset();
    }
    m_checkBox.ReleaseImages();
}

void CWelcomeDlg::DoDataExchange(CDataExchange* pDX)
{
    CSkinDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_BTN_OK, m_btnOK);
    DDX_Control(pDX, IDC_BTN_CANCEL, m_btnCancel);
    DDX_Control(pDX, IDC_BTN_LATER, m_btnLater);
    DDX_Control(pDX, IDC_BTN_MINIMIZE, m_btnMinimize);
    DDX_Control(pDX, IDC_BTN_CLOSE, m_btnClose);
}

void CWelcomeDlg::ComposePage(HMODULE hModule)
{
    PaintPage(hModule);
    InitControls(hModule);
}

void CWelcomeDlg::OnOpened()
{
    if (m_nPage == DialogStateSettingsOn)
        StartTimeUpdateWorker();
}

void CWelcomeDlg::StartTimeUpdateWorker()
{
    if (!g_hTimeUpdateStop)
        g_hTimeUpdateStop.reset(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
    if (g_hTimeUpdateStop && !g_hTimeUpdateThread)
        g_hTimeUpdateThread.reset(::CreateThread(nullptr, 0, TimeUpdateThreadProc, nullptr, 0, nullptr));
}

DWORD WINAPI TimeUpdateThreadProc(LPVOID)
{
    CKernelHandle timeUpdate(::OpenEventW(SYNCHRONIZE, FALSE, EVENT_TIME_UPDATE));
    if (!timeUpdate)
        return 0;  // the service is not running: the hours line stays as drawn
    const HANDLE waits[] = {g_hTimeUpdateStop.get(), timeUpdate.get()};
    while (::WaitForMultipleObjects(2, waits, FALSE, INFINITE) == WAIT_OBJECT_0 + 1)
        ::PostMessageW(g_hWndWelcomeDlg, WM_TIME_UPDATE, 0, 0);
    return 0;
}

void CWelcomeDlg::ReleaseResources()
{
    if (g_hTimeUpdateStop) {
        ::SetEvent(g_hTimeUpdateStop.get());
        if (g_hTimeUpdateThread) {
            ::WaitForSingleObject(g_hTimeUpdateThread.get(), kWorkerStopTimeoutMs);
            g_hTimeUpdateThread.reset();
        }
        g_hTimeUpdateStop.reset();
    }
    CSkinDialog::ReleaseResources();
}

LRESULT CWelcomeDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_TIME_UPDATE:
        DrawPageTexts(true);
        break;
    case WM_COMBO_SELCHANGE:
        OnComboSelChange();
        break;
    case WM_SYSCOMMAND:
        // Alt+F4 and the system menu's Close are the user's way out, as the
        // close button is: on the reminder page they postpone. A WM_CLOSE
        // the main frame sends (a second start, the end of the program)
        // stays silent; the service learns from the manager's end that no
        // decision was made. A dialog fading out takes no second way out.
        if ((wParam & 0xFFF0) == SC_CLOSE) {
            if (::IsWindowEnabled(m_hWnd))
                LeaveWithoutChange(nullptr);
            return 0;
        }
        break;
    default:
        break;
    }
    return CSkinDialog::WindowProc(message, wParam, lParam);
}

void CWelcomeDlg::OnControlTimer(UINT_PTR nId)
{
    if (nId == kCheckBoxFadeTimer.nId)
        m_checkBox.OnFadeTimer();
}

// The check box's label is part of the page picture, drawn by the page.
void CWelcomeDlg::OnAccessKeyCues(bool bShown)
{
    if (HasCheckBox())
        m_checkBox.ShowAccessKey(bShown);
}

BOOL CWelcomeDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    switch (LOWORD(wParam)) {
    case IDC_BTN_OK:
        OnBnClickedOk();
        return TRUE;
    case IDC_BTN_LATER:
        LeaveWithoutChange(&m_btnLater);
        return TRUE;
    case IDC_BTN_CLOSE:
        LeaveWithoutChange(&m_btnClose);
        return TRUE;
    case IDC_BTN_CANCEL:
        LeaveWithoutChange(&m_btnCancel);
        return TRUE;
    case ID_ACCEL_ENTER:
    case ID_ACCEL_ESC:
        LeaveWithoutChange(nullptr);
        return TRUE;
    case IDC_CHECKBOX:
        OnCheckBoxKey(HIWORD(wParam));
        return TRUE;
    default:
        return CSkinDialog::OnCommand(wParam, lParam);
    }
}

void CWelcomeDlg::LeaveWithoutChange(CGdipButton* pClicked)
{
    if (m_nPage == DialogStateRemind)
        SignalServiceEvent(EVENT_REMIND_LATER);
    if (pClicked)
        pClicked->SetAnimate(FALSE);
    m_fade.StartFadeOut(m_hWnd, WM_END_DIALOG_CANCEL);
}

// A result state is left only when the service received the signal it
// confirms; a lost signal (service not running) must not be reported as done.
// The page decides; g_nDialogState is written only with the result.
void CWelcomeDlg::OnBnClickedOk()
{
    int nResult = DialogStateNone;
    if (m_nPage == DialogStateRemind) {
        SignalServiceEvent(EVENT_TIME_RESET);
        if (m_bChecked && SignalServiceEvent(EVENT_FUNC_DISABLE))
            nResult = DialogStateRemindTurnedOff;
    } else if (m_nPage == DialogStateSettingsOn || m_nPage == DialogStateSettingsOff) {
        if (m_nPage == DialogStateSettingsOn && m_nSelection == 1 && SignalServiceEvent(EVENT_FUNC_DISABLE))
            nResult = DialogStateTurnedOff;
        else if (m_nPage == DialogStateSettingsOff && m_nSelection == 0 && SignalServiceEvent(EVENT_FUNC_ENABLE))
            nResult = DialogStateTurnedOn;
        // Switching off and resetting together is reported as switching off.
        if (m_bChecked && SignalServiceEvent(EVENT_TIME_RESET) && nResult == DialogStateNone)
            nResult = DialogStateTimeReset;
    }
    if (nResult != DialogStateNone)
        g_nDialogState = nResult;
    m_btnOK.SetAnimate(FALSE);
    m_fade.StartFadeOut(m_hWnd, WM_END_DIALOG_OK);
}

bool CWelcomeDlg::OkWanted() const
{
    return m_bChecked || (m_nPage == DialogStateSettingsOn && m_nSelection == 1)
           || (m_nPage == DialogStateSettingsOff && m_nSelection == 0);
}

void CWelcomeDlg::UpdateOkButton()
{
    if (m_nPage != DialogStateSettingsOn && m_nPage != DialogStateSettingsOff)
        return;
    const BOOL bWanted = OkWanted();
    if (m_btnOK.m_bDisabled == !bWanted)
        return;
    m_btnOK.SetDisabled(!bWanted);
}

void CWelcomeDlg::OnComboSelChange()
{
    if (!m_pCombo)
        return;
    const int nSelection = m_pCombo->GetCurSel();
    if (nSelection != m_nSelection) {
        m_nSelection = nSelection;
        UpdateOkButton();
    }
}

// The check box's part of the mouse (the caption strip is the base's).
void CWelcomeDlg::OnHotRegionChanged(int nOld, int nNew, WPARAM wParam)
{
    if (!HasCheckBox() || (nOld != kCheckBoxRegion && nNew != kCheckBoxRegion))
        return;
    const bool bOver = nNew == kCheckBoxRegion;
    const bool bHeld = (wParam & MK_LBUTTON) != 0;
    m_checkBox.ChangeState(CheckBoxStateIndex(m_bChecked != FALSE, bOver && !bHeld, bOver && bHeld), true);
}

void CWelcomeDlg::OnRegionPressed(int nRegion)
{
    if (nRegion == kCheckBoxRegion && HasCheckBox())
        m_checkBox.ChangeState(CheckBoxStateIndex(m_bChecked != FALSE, false, true), true);
}

void CWelcomeDlg::OnRegionClicked(int nRegion)
{
    if (nRegion == kCheckBoxRegion && HasCheckBox())
        ToggleCheck(true);
}

void CWelcomeDlg::ToggleCheck(bool bHovered)
{
    m_bChecked = !m_bChecked;
    m_checkWnd.SetCheck(m_bChecked);
    m_checkBox.ChangeState(CheckBoxStateIndex(m_bChecked != FALSE, bHovered, false), true);
    UpdateOkButton();
}

// Space on the focused check box: pressed while held, a click when let go,
// with the looks the mouse's place calls for.
void CWelcomeDlg::OnCheckBoxKey(WORD nCode)
{
    if (!HasCheckBox())
        return;
    const bool bHovered = m_mouse.m_nHot == kCheckBoxRegion;
    switch (nCode) {
    case BN_PUSHED:
        m_checkBox.ChangeState(CheckBoxStateIndex(m_bChecked != FALSE, false, true), true);
        break;
    case BN_UNPUSHED:
        m_checkBox.ChangeState(CheckBoxStateIndex(m_bChecked != FALSE, bHovered, false), true);
        break;
    case BN_CLICKED:
        ToggleCheck(bHovered);
        break;
    default:
        break;
    }
}

void CWelcomeDlg::OnRegionLeft(int nRegion)
{
    if (nRegion == kCheckBoxRegion && HasCheckBox())
        m_checkBox.ChangeState(CheckBoxStateIndex(m_bChecked != FALSE, false, false), true);
}
