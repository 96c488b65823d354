// The two pages of CWelcomeDlg: the background, the texts, the check box,
// the buttons and the combo box, composed once into the back buffer; and
// the hours line, redrawn alone when the service reports new hours.
#include "WelcomeDlg.h"

#include "AccessKey.h"
#include "ComboBoxBtn3.h"
#include "ComboSkin.h"
#include "DialogState.h"
#include "DisplayScale.h"
#include "SettingsStore.h"
#include "SkinConstants.h"
#include "Texts.h"
#include "VentaloNames.h"
#include "resource.h"

namespace {

// The hours rectangle of the settings page (reminders on).
RECT HoursRect()
{
    return {px(53), px(214), px(53) + px(600), px(214) + px(28)};
}

// The gap between the reminder's two texts: 20 pixels at the two scales the
// page has always had, the scaled gap on denser screens.
int ParagraphGap()
{
    return g_fDisplayScale <= 1.25f ? 20 : px(20);
}

}  // namespace

bool CWelcomeDlg::HasCheckBox() const
{
    return m_nPage == DialogStateRemind || m_nPage == DialogStateSettingsOn;
}

void CWelcomeDlg::PaintPage(HMODULE hModule)
{
    m_nPage = g_nDialogState;
    ReadPolicies(&m_policies);
    PaintPageBackground(hModule);
    DrawPageTexts(false);
}

void CWelcomeDlg::PaintPageBackground(HMODULE hModule)
{
    if (m_nPage == DialogStateRemind)
        PaintBackground(L"BKGND_SMALL", 700, 300, hModule);
    else
        PaintBackground(L"BKGND_LARGE", 700, 350, hModule);
}

// The page as it was, in the new scheme: the same page, texts and places,
// the check box's value and the combo box's selection kept.
void CWelcomeDlg::RestylePage(HMODULE hModule)
{
    PaintPageBackground(hModule);
    DrawPageTexts(false);
    if (HasCheckBox())
        ComposeCheckBox();
    if (m_pCombo) {
        ComboSkinRecord record = {};
        LoadComboRecord(hModule, &record);
        m_pCombo->Restyle(record);
        ReleaseComboBoxImages(&record);
    }
}

void CWelcomeDlg::DrawHoursLine(CTextGraphics& graphics)
{
    DWORD dwHours = 0;
    if (!ReadRegistryDword(VALUE_PASSED_HOURS, &dwHours))
        dwHours = 0;
    const CString line = LoadUsageHoursText(dwHours);
    const RECT rc = HoursRect();
    DrawPageText(graphics, line, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, kAlignLeftMiddle);
}

// While a policy is in force the settings page says so, left of the buttons
// on their row.
void CWelcomeDlg::DrawManagedNote(CTextGraphics& graphics)
{
    if (AnyPolicySet(m_policies))
        DrawPageText(graphics, LoadText(IDS_SETTINGPAGE_MANAGED), px(53), px(287), px(380), px(39), kAlignLeftMiddle);
}

void CWelcomeDlg::DrawPageTexts(bool bHoursOnly)
{
    if (bHoursOnly) {
        // The state, not the page: once OK has left a result the page is
        // fading out and its hours stay as they were.
        if (g_nDialogState != DialogStateSettingsOn || !m_hBackDC.IsReady() || !m_hWindowDC)
            return;
        const RECT rc = HoursRect();
        const int nWidth = rc.right - rc.left;
        const int nHeight = rc.bottom - rc.top;
        m_hBackDC.BitBlt(rc.left, rc.top, nWidth, nHeight, &m_hImageDC, rc.left, rc.top, SRCCOPY);
        {
            CTextGraphics graphics(m_hBackDC);
            DrawHoursLine(graphics);
        }
        // Child windows keep their pixels: the combo box's face reaches down
        // into the line at 1.0, and nothing would paint it again. The texts'
        // windows show nothing of their own.
        const HDC hWindowDC = m_hWindowDC.get();
        for (HWND hChild = ::GetWindow(m_hWnd, GW_CHILD); hChild; hChild = ::GetWindow(hChild, GW_HWNDNEXT)) {
            RECT rcChild;
            if (!::IsWindowVisible(hChild) || IsPageTextWindow(hChild) || !::GetWindowRect(hChild, &rcChild))
                continue;
            ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&rcChild), 2);
            ::ExcludeClipRect(hWindowDC, rcChild.left, rcChild.top, rcChild.right, rcChild.bottom);
        }
        ::BitBlt(hWindowDC, rc.left, rc.top, nWidth, nHeight, m_hBackDC, rc.left, rc.top, SRCCOPY);
        ::SelectClipRgn(hWindowDC, nullptr);
        return;
    }

    CTextGraphics graphics(m_hBackDC);
    if (m_nPage == DialogStateRemind) {
        // Text 2 starts a gap below the end of text 1, however long the
        // translation of text 1 is, and ends just above the buttons.
        const CString text1 = LoadText(IDS_REMINDPAGE_MESSAGE1);
        Gdiplus::RectF measured;
        DrawSkinText(true, &measured, graphics.Get(), text1, px(53), px(78), px(600), px(60), kAlignLeftTop,
                     kStylePageText);
        const int nHeight1 = static_cast<int>(measured.Height + ParagraphGap());
        DrawPageText(graphics, text1, px(53), px(78), px(600), nHeight1, kAlignLeftTop);
        const int y2 = px(78) + nHeight1;
        DrawPageText(graphics, LoadText(IDS_REMINDPAGE_MESSAGE2), px(53), y2, px(600), px(138) + px(60) - y2,
                     kAlignLeftTop);

        m_strCheckLabel = LoadText(IDS_REMINDPAGE_DONT);
        m_nCheckStyle = kStyleReminderCheckLabel;
        m_rcCheckBox = {static_cast<float>(px(12)), static_cast<float>(px(271)), static_cast<float>(px(580)),
                        static_cast<float>(px(28))};
    } else {
        DrawPageText(graphics, LoadTitledText(IDS_SETTINGPAGE_MESSAGE1), px(53), px(78), px(600), px(90),
                     kAlignLeftTop);
        // The combo box stands 10 pixels right of the status label's text.
        Gdiplus::RectF status;
        const CString statusLabel = LoadTitledText(IDS_SETTINGPAGE_MESSAGE2);
        DrawSkinText(false, &status, graphics.Get(), statusLabel, px(53), px(186), px(580), px(28), kAlignLeftMiddle,
                     kStylePageText);
        ShowPageText(statusLabel, px(53), px(186), px(580), px(28));
        m_nComboX = static_cast<int>(px(53) + status.Width + px(10));
        m_nComboY = px(186) - px(6);
        // A very long product title must not push the combo box out of the
        // window, where it could be neither seen nor used: it stops at the
        // buttons' right margin.
        const int nRightmostX = m_nWidth - px(20) - ComputeComboMetrics(g_fDisplayScale).nFaceWidth;
        if (m_nComboX > nRightmostX)
            m_nComboX = nRightmostX;
        if (m_nPage != DialogStateSettingsOn) {
            DrawManagedNote(graphics);
            return;
        }
        DrawHoursLine(graphics);
        DrawManagedNote(graphics);
        m_strCheckLabel = LoadText(IDS_SETTINGPAGE_RESET);
        m_nCheckStyle = kStyleSettingsCheckLabel;
        m_rcCheckBox = {static_cast<float>(px(56)), static_cast<float>(px(242)), static_cast<float>(px(580)),
                        static_cast<float>(px(28))};
    }

    // The check box covers the box, the gap and exactly the label text plus
    // 2 pixels: its mouse region ends there too.
    m_nCheckGap = px(18);
    Gdiplus::RectF label;
    DrawSkinTextF(graphics.Get(), TextWithoutAccessKey(m_strCheckLabel), m_rcCheckBox.fX, m_rcCheckBox.fY,
                  m_rcCheckBox.fWidth, m_rcCheckBox.fHeight, &label, true, kAlignLeftMiddle, m_nCheckStyle);
    m_rcCheckBox.fWidth = px(2) + m_nCheckGap + label.Width;
}

void CWelcomeDlg::InitControls(HMODULE hModule)
{
    SetMouseRegions(HasCheckBox() ? &m_rcCheckBox : nullptr);
    CreateCheckBox();
    SetupButtons();
    CreateStatusCombo(hModule);
}

void CWelcomeDlg::CreateCheckBox()
{
    if (!HasCheckBox())
        return;
    ComposeCheckBox();
    const CCheckBoxSkin::Area& area = m_checkBox.WholeRect();
    const RECT rc = {area.x, area.y, area.x + area.width, area.y + area.height};
    if (m_checkWnd.m_hWnd)
        m_checkWnd.PlaceOver(rc);
    else
        m_checkWnd.CreateOver(m_hWnd, IDC_CHECKBOX, rc, m_strCheckLabel);
    m_checkWnd.SetCheck(m_bChecked);
}

void CWelcomeDlg::ComposeCheckBox()
{
    m_checkBox.Create(m_hWnd, m_hWindowDC.get(), m_hBackDC, m_rcCheckBox.fX, m_rcCheckBox.fY,
                      m_rcCheckBox.fWidth, m_rcCheckBox.fHeight, m_nCheckGap, m_strCheckLabel, kAlignLeftMiddle,
                      m_nCheckStyle, m_nCheckStyle, m_nCheckStyle);
    m_checkBox.ChangeState(CheckBoxStateIndex(m_bChecked != FALSE, m_mouse.m_nHot == kCheckBoxRegion, false), false);
}

void CWelcomeDlg::SetupButtons()
{
    SetupButton(m_btnClose, kCloseButtonPictures, FALSE, px(666), 0, nullptr);
    NameWindowButtons(m_btnMinimize, m_btnClose);
    CGdipButton* pUnused[2] = {};
    if (m_nPage == DialogStateRemind) {
        const CString ok = LoadText(IDS_OK);
        const CString later = LoadText(IDS_REMINDLATER);
        SetupButton(m_btnOK, kStandardButtonPictures, FALSE, px(385), px(218), &ok);
        SetupButton(m_btnLater, kLongButtonPictures, FALSE, px(500), px(218), &later);
        pUnused[0] = &m_btnMinimize;
        pUnused[1] = &m_btnCancel;
    } else {
        const CString ok = LoadText(IDS_OK);
        const CString cancel = LoadText(IDS_CANCEL);
        ButtonPictures okPictures = kStandardButtonPictures;
        okPictures.pszDisabled = L"BTN_STANDARD_DISABLE";
        SetupButton(m_btnMinimize, kMinimizeButtonPictures, FALSE, px(632), 0, nullptr);
        // OK waits for a change, which a page composed anew may already have.
        SetupButton(m_btnOK, okPictures, m_bComposed ? !OkWanted() : TRUE, px(450), px(287), &ok);
        SetupButton(m_btnCancel, kStandardButtonPictures, FALSE, px(565), px(287), &cancel);
        pUnused[0] = &m_btnLater;
    }
    // A button the page does not use shows nothing; hidden, it cannot be
    // clicked or reached with Tab either.
    for (CGdipButton* pButton : pUnused) {
        if (pButton)
            pButton->ShowWindow(SW_HIDE);
    }
}

void CWelcomeDlg::CreateStatusCombo(HMODULE hModule)
{
    if (m_nPage != DialogStateSettingsOn && m_nPage != DialogStateSettingsOff)
        return;
    // Composed anew, the combo box is made anew with the value the user chose.
    if (m_pCombo && !m_bComposed)
        return;
    m_pCombo.reset();
    ComboSkinRecord record = {};
    LoadComboRecord(hModule, &record);
    m_pCombo = std::make_unique<CComboBox3>();
    if (m_pCombo->Init(record) && m_pCombo->CreateFace())
        m_pCombo->GetFace()->SetLabel(LoadTitledText(IDS_SETTINGPAGE_MESSAGE2));
    ReleaseComboBoxImages(&record);
    // The combo box refuses an item over its limit; a translation that long
    // is cut instead, so that the choice is never missing.
    m_pCombo->AddString(-1, LoadText(IDS_ENABLE).Left(kComboTextMax));
    m_pCombo->AddString(-1, LoadText(IDS_DISABLE).Left(kComboTextMax));
    if (!m_bComposed)
        m_nSelection = m_nPage == DialogStateSettingsOn ? 0 : 1;
    m_pCombo->SetCurSel(m_nSelection);
    // A switch the organization fixed shows its value and cannot be changed.
    const bool bFixed = m_policies.bSet[PolicyRemindersEnabled] ||
                        (m_nPage == DialogStateSettingsOn && !MayTurnRemindersOff(m_policies));
    if (bFixed && m_pCombo->GetFace())
        ::EnableWindow(m_pCombo->GetFace()->m_hWnd, FALSE);
}

void CWelcomeDlg::LoadComboRecord(HMODULE hModule, ComboSkinRecord* pRecord)
{
    LoadComboBoxImages(hModule, pRecord, L"CBX_NORMAL", L"CBX_HOVER", L"CBX_CLICK", L"CBX_CON_BG", L"CBX_CON_HOVER",
                       L"CBX_CON_BOTTOM", L"IMAGE", m_hWnd, m_nComboX, m_nComboY, g_fDisplayScale, g_fDisplayScale,
                       m_hBackDC);
}
