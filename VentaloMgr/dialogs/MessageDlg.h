// CMessageDlg: the result message that confirms what the user's decision in
// CWelcomeDlg did (g_nDialogState 4 to 7), on the small background with an
// OK and a close button. It signals nothing and changes no setting.
#pragma once

#include "SkinDialog.h"

class CMessageDlg : public CSkinDialog {
public:
    CMessageDlg();

    CGdipButton m_btnOK;
    CGdipButton m_btnMinimize;  // in the template, never shown
    CGdipButton m_btnClose;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void ComposePage(HMODULE hModule) override;
    void RestylePage(HMODULE hModule) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void PaintMessage(HMODULE hModule);
    void DrawMessageTexts();
    void InitMessageControls();
};
