// The control gallery's dialog (tests only, never shipped): every skinned
// control on the manager's background picture at the display scale in
// force, so that tests and people can see and drive them. It keeps a record
// of what the controls told it.
#pragma once

#include <memory>
#include <vector>

#include "CheckBoxSkin.h"
#include "ComboBox3.h"
#include "FadeDialogEffect.h"
#include "GdipButton.h"
#include "MouseEventCtrl.h"
#include "WfxDialog.h"
#include "WfxGdi.h"

// Posted by the fade-out when it ends: the gallery then ends.
constexpr UINT WM_GALLERY_FADED_OUT = WM_APP + 40;

struct GalleryOptions {
    bool bLongCaptions = false;     // captions far too wide for their buttons
    bool bMissingPictures = false;  // the buttons name pictures that do not exist
    bool bFadeIn = true;            // fade in when opened (tests that drive input at once turn it off)
};

class CGalleryDialog : public CDialog {
public:
    explicit CGalleryDialog(const GalleryOptions& options = GalleryOptions());

    // Design coordinates of scale 1, rounded by the scaled-size rule.
    int Px(int n) const;

    GalleryOptions m_options;
    CSurfaceDC m_dcImage;  // the background picture, premultiplied
    CSurfaceDC m_dcBack;   // the back buffer the window paints from
    CGdipButton m_btnOK;
    CGdipButton m_btnCancel;
    CGdipButton m_btnLater;
    CGdipButton m_btnDisabled;
    CGdipButton m_btnClose;
    CGdipButton m_btnMin;
    CCheckBoxSkin m_checkBox;
    BOOL m_bChecked = FALSE;
    CMouseEventCtrl m_tracker;  // region 0 the caption strip, region 1 the check box
    CFadeDialogEffect m_fade;
    std::unique_ptr<CComboBox3> m_pCombo;
    std::vector<int> m_comboChoices;  // the indexes the combo box reported, in order
    CWindowDCHandle m_windowDC;  // the check box shows its fade frames here
    std::vector<int> m_clicked;  // control ids of the BN_CLICKED received, in order

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    BOOL MakeBackground();
    void SetUpCheckBox();
    void SetUpCombo();
    // The owner's part of the check box: hot and pressed regions to looks.
    void OnTrackedMouse(UINT message, WPARAM wParam, LPARAM lParam);
    void SetUpButton(CGdipButton& button, LPCWSTR pszBase, bool bDisabledLook, int x, int y, LPCWSTR pszCaption);
};
