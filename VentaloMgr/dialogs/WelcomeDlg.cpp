#include "WelcomeDlg.h"

#include "DialogState.h"
#include "EventSignal.h"
#include "ManagerMessages.h"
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

CWelcomeDlg::CWelcomeDlg() : CSkinDialog(IDD_WELCOME) {}

CWelcomeDlg::~CWelcomeDlg()
{
    if (m_pCombo) {
        m_pCombo->Destroy();
        m_pCombo.reset();
    }
    g_hWndWelcomeDlg = nullptr;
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

BOOL CWelcomeDlg::OnInitDialog()
{
    CSkinDialog::OnInitDialog();
    SetIconsAndAccelerators();
    HMODULE hModule = ::GetModuleHandleW(nullptr);
    PaintPage(hModule);
    InitControls(hModule);
    FitWindowToPage();
    SetWindowText(g_strProductTitle);
    g_hWndWelcomeDlg = m_hWnd;
    if (g_nDialogState == DialogStateSettingsOn)
        StartTimeUpdateWorker();
    m_fade.StartFadeIn(m_hWnd);
    m_bReleased = FALSE;
    return TRUE;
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
    m_btnMinimize.ReleaseImages();
    m_btnClose.ReleaseImages();
    m_btnOK.ReleaseImages();
    m_btnCancel.ReleaseImages();
    m_btnLater.ReleaseImages();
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
    default:
        return CSkinDialog::OnCommand(wParam, lParam);
    }
}

void CWelcomeDlg::LeaveWithoutChange(CGdipButton* pClicked)
{
    if (g_nDialogState == DialogStateRemind)
        SignalServiceEvent(EVENT_REMIND_LATER);
    if (pClicked)
        pClicked->SetAnimate(FALSE);
    m_fade.StartFadeOut(m_hWnd, WM_END_DIALOG_CANCEL);
}

// A result state is left only when the service received the signal it
// confirms; a lost signal (service not running) must not be reported as done.
void CWelcomeDlg::OnBnClickedOk()
{
    const int nState = g_nDialogState;
    if (nState == DialogStateRemind) {
        SignalServiceEvent(EVENT_TIME_RESET);
        if (m_bChecked && SignalServiceEvent(EVENT_FUNC_DISABLE))
            g_nDialogState = DialogStateRemindTurnedOff;
    } else if (nState == DialogStateSettingsOn || nState == DialogStateSettingsOff) {
        if (nState == DialogStateSettingsOn && m_nSelection == 1 && SignalServiceEvent(EVENT_FUNC_DISABLE))
            g_nDialogState = DialogStateTurnedOff;
        else if (nState == DialogStateSettingsOff && m_nSelection == 0 && SignalServiceEvent(EVENT_FUNC_ENABLE))
            g_nDialogState = DialogStateTurnedOn;
        if (m_bChecked && SignalServiceEvent(EVENT_TIME_RESET)
            && (g_nDialogState == DialogStateSettingsOn || g_nDialogState == DialogStateSettingsOff))
            g_nDialogState = DialogStateTimeReset;
    }
    m_btnOK.SetAnimate(FALSE);
    m_fade.StartFadeOut(m_hWnd, WM_END_DIALOG_OK);
}

void CWelcomeDlg::UpdateOkButton()
{
    const int nState = g_nDialogState;
    if (nState != DialogStateSettingsOn && nState != DialogStateSettingsOff)
        return;
    const BOOL bWanted = m_bChecked || (nState == DialogStateSettingsOn && m_nSelection == 1)
                         || (nState == DialogStateSettingsOff && m_nSelection == 0);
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
    if (nRegion != kCheckBoxRegion || !HasCheckBox())
        return;
    m_bChecked = !m_bChecked;
    m_checkBox.ChangeState(CheckBoxStateIndex(m_bChecked != FALSE, true, false), true);
    UpdateOkButton();
}

void CWelcomeDlg::OnRegionLeft(int nRegion)
{
    if (nRegion == kCheckBoxRegion && HasCheckBox())
        m_checkBox.ChangeState(CheckBoxStateIndex(m_bChecked != FALSE, false, false), true);
}
