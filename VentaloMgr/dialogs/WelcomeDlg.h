// CWelcomeDlg: the reminder page (state 1) or the settings page (states 2
// and 3), chosen by g_nDialogState before it opens. It turns the user's
// decision into signals on the service's events and leaves a result state
// (4 to 7) for the result message when the decision needs confirming; the
// settings page with reminders on follows the service's usage hours live.
#pragma once

#include <memory>

#include "CheckBoxSkin.h"
#include "CheckBoxWnd.h"
#include "ComboBox3.h"
#include "DialogState.h"
#include "Policies.h"
#include "ScopedHandles.h"
#include "SkinDialog.h"

// The Time Update worker -> the settings page: the usage hours changed.
constexpr UINT WM_TIME_UPDATE = WM_USER + 302;

// The Time Update worker of the settings page (reminders on): its stop event
// and its thread; both empty when no worker runs.
extern CKernelHandle g_hTimeUpdateStop;
extern CKernelHandle g_hTimeUpdateThread;

class CWelcomeDlg : public CSkinDialog {
public:
    CWelcomeDlg();
    ~CWelcomeDlg() override;

    // The page's check box: the region of the mouse tracker after the caption.
    static constexpr int kCheckBoxRegion = 1;

    int m_nPage = DialogStateNone;  // the page shown: g_nDialogState when it opened
    Policies m_policies = {};       // as read when the page was composed
    BOOL m_bChecked = FALSE;
    int m_nSelection = 0;  // settings page: 0 "enable", 1 "disable"
    int m_nComboX = 0;
    int m_nComboY = 0;
    MouseRegion m_rcCheckBox = {};
    CString m_strCheckLabel;
    int m_nCheckGap = 0;
    int m_nCheckStyle = 0;
    CGdipButton m_btnOK;
    CGdipButton m_btnCancel;
    CGdipButton m_btnLater;
    CGdipButton m_btnMinimize;
    CGdipButton m_btnClose;
    CCheckBoxSkin m_checkBox;
    CCheckBoxWnd m_checkWnd;  // the check box for the keyboard and screen readers
    std::unique_ptr<CComboBox3> m_pCombo;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void ComposePage(HMODULE hModule) override;
    void RestylePage(HMODULE hModule) override;
    void OnOpened() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    void OnHotRegionChanged(int nOld, int nNew, WPARAM wParam) override;
    void OnRegionPressed(int nRegion) override;
    void OnRegionClicked(int nRegion) override;
    void OnRegionLeft(int nRegion) override;
    void OnControlTimer(UINT_PTR nId) override;
    void OnAccessKeyCues(bool bShown) override;
    void ReleaseResources() override;

    // The page's composition into the back buffer and its controls' set-up
    // (WelcomePage.cpp), open to a derived class that composes or measures a
    // page on its own.
    void PaintPage(HMODULE hModule);
    void DrawPageTexts(bool bHoursOnly);
    void InitControls(HMODULE hModule);

private:
    // The rest of the page (WelcomePage.cpp).
    void DrawHoursLine(CTextGraphics& graphics);
    void DrawManagedNote(CTextGraphics& graphics);
    // The page's background picture, or its plain page in the system's colours.
    void PaintPageBackground(HMODULE hModule);
    void CreateCheckBox();
    // The check box's looks over the back buffer, showing its state.
    void ComposeCheckBox();
    // The combo box's pictures, read for its Init or Restyle.
    void LoadComboRecord(HMODULE hModule, ComboSkinRecord* pRecord);
    void SetupButtons();
    void CreateStatusCombo(HMODULE hModule);
    bool HasCheckBox() const;

    // The decisions.
    void OnBnClickedOk();
    // Later, close, Cancel, Enter and Esc: on the reminder page the reminder
    // is postponed; pClicked (null for a key) shows its later looks at once.
    void LeaveWithoutChange(CGdipButton* pClicked);
    // Ticks or unticks the check box, by a click or Space; bHovered: the
    // mouse is over it, which its new look shows.
    void ToggleCheck(bool bHovered);
    void OnCheckBoxKey(WORD nCode);
    // A change has been made for OK to confirm.
    bool OkWanted() const;
    void UpdateOkButton();
    void OnComboSelChange();
    void StartTimeUpdateWorker();
};

// The worker's body: relays each Time Update signal of the service to the
// open settings page as WM_TIME_UPDATE, until g_hTimeUpdateStop is set.
DWORD WINAPI TimeUpdateThreadProc(LPVOID);
