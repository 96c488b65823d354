/*
 * Shows the outcome of the user's choice as a small skinned page, with texts picked from a table
 * by the shared dialog state. The base class calls ComposePage on opening and again after a scale
 * change; a colour change calls RestylePage, which repaints background and texts but leaves the
 * controls alone. Leaving by button or key starts a fade-out, which is given the message that
 * makes the base class call OnOK or OnCancel.
 */
#include "MessageDlg.h"

#include "DialogState.h"
#include "SkinConstants.h"
#include "Texts.h"
#include "resource.h"

namespace {

// One text of a result message, in design units.
struct MessagePart {
    const TextKey* pKey;
    bool bTitled;  // every "###" becomes the product title
    int x, y, nWidth, nHeight;
};

// The parts of the message for a result state, in drawing order; empty for
// any other state.
struct ResultMessage {
    int nState;
    MessagePart parts[2];
    // In a one-part message the second entry has a null pKey, so the drawing loop must stop at
    // this count.
    int nParts;
};

// Two-part messages stack without a gap: the first starts at y 78 and is 30 high, so the second
// starts at 108.
const ResultMessage kResultMessages[] = {
    {DialogStateRemindTurnedOff, {{&IDS_REMINDRESULT_MESSAGE1, true, 53, 78, 600, 120}}, 1},
    {DialogStateTurnedOn,
     {{&IDS_SETTINGRESULT_MESSAGE3, true, 53, 78, 600, 30}, {&IDS_SETTINGRESULT_MESSAGE4, true, 53, 108, 600, 100}},
     2},
    {DialogStateTurnedOff,
     {{&IDS_SETTINGRESULT_MESSAGE1, true, 53, 78, 600, 30}, {&IDS_SETTINGRESULT_MESSAGE2, true, 53, 108, 600, 100}},
     2},
    {DialogStateTimeReset, {{&IDS_SETTINGRESULT_RESET, false, 53, 78, 600, 30}}, 1},
};

}  // namespace

CMessageDlg::CMessageDlg() : CSkinDialog(IDD_MESSAGE, g_hWndMessageDlg)
{
    RegisterButtons({&m_btnMinimize, &m_btnClose, &m_btnOK});
}

void CMessageDlg::DoDataExchange(CDataExchange* pDX)
{
    CSkinDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_BTN_OK, m_btnOK);
    DDX_Control(pDX, IDC_BTN_MINIMIZE, m_btnMinimize);
    DDX_Control(pDX, IDC_BTN_CLOSE, m_btnClose);
}

void CMessageDlg::ComposePage(HMODULE hModule)
{
    // Painting comes first: the controls take their background from m_hBackDC and the mouse
    // regions their size from the page.
    PaintMessage(hModule);
    InitMessageControls();
}

void CMessageDlg::RestylePage(HMODULE hModule)
{
    PaintMessage(hModule);
}

void CMessageDlg::PaintMessage(HMODULE hModule)
{
    PaintBackground(L"BKGND_SMALL", 700, 300, hModule);
    DrawMessageTexts();
}

void CMessageDlg::DrawMessageTexts()
{
    CTextGraphics graphics(m_hBackDC);
    // A state without a row draws no text and leaves the bare background.
    for (const ResultMessage& message : kResultMessages) {
        if (message.nState != g_nDialogState)
            continue;
        for (int i = 0; i < message.nParts; ++i) {
            const MessagePart& part = message.parts[i];
            const CString text = part.bTitled ? LoadTitledText(*part.pKey) : LoadText(*part.pKey);
            DrawPageText(graphics, text, px(part.x), px(part.y), px(part.nWidth), px(part.nHeight), kAlignLeftTop);
        }
    }
}

void CMessageDlg::InitMessageControls()
{
    SetMouseRegions(nullptr);
    SetupButton(m_btnClose, kCloseButtonPictures, FALSE, px(666), 0, nullptr);
    NameWindowButtons(m_btnMinimize, m_btnClose);
    const CString ok = LoadText(IDS_OK);
    SetupButton(m_btnOK, kStandardButtonPictures, FALSE, px(565), px(218), &ok);
    m_btnMinimize.ShowWindow(SW_HIDE);
}

BOOL CMessageDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    switch (LOWORD(wParam)) {
    case IDC_BTN_OK:
        m_btnOK.SetAnimate(FALSE);
        m_fade.StartFadeOut(m_hWnd, WM_END_DIALOG_OK);
        return TRUE;
    case IDC_BTN_CLOSE:
        m_btnClose.SetAnimate(FALSE);
        m_fade.StartFadeOut(m_hWnd, WM_END_DIALOG_CANCEL);
        return TRUE;
    // Enter ends with cancel here, unless the focus was moved by key: the base class then presses
    // the focused button before accelerators are tried.
    case ID_ACCEL_ENTER:
    case ID_ACCEL_ESC:
        m_fade.StartFadeOut(m_hWnd, WM_END_DIALOG_CANCEL);
        return TRUE;
    default:
        return CSkinDialog::OnCommand(wParam, lParam);
    }
}
