// CGdipButton: a dialog's push button shown entirely from pictures, one per
// look (normal, hovered, pressed, disabled), laid over the dialog's
// background under it, with an optional caption, cross-fading in five steps
// whenever the look changes. Clicks stay those of the standard button: the
// owner gets BN_CLICKED and nothing else. A caption's access key (an '&'
// before it) is underlined only while the dialog shows keyboard cues.
//
// Set-up by the owner: DDX_Control, LoadImages, move to m_nWidth x
// m_nHeight, SetCaption. The four looks are composed at the first paint;
// afterwards painting and animating only copy and blend surfaces. With the
// system's colours (SkinScheme.h) the looks are drawn in them instead of the
// pictures, on the plate the pictures cover, and a button without a caption
// shows its glyph; the pictures still give the size.
#pragma once

#include "SkinGdiplus.h"
#include "WfxWnd.h"

class CGdipButton : public CButton {
public:
    enum Look { kLookNormal = 0, kLookHovered = 1, kLookPressed = 2, kLookDisabled = 3, kLookCount = 4 };
    // What a button without a caption shows when it is drawn in the system's
    // colours: its pictures' drawing is not used then.
    enum Glyph { kGlyphNone = 0, kGlyphClose = 1, kGlyphMinimize = 2 };

    CGdipButton() = default;
    ~CGdipButton() override;

    // Pictures by IMAGE resource name (null: none; the look then uses the
    // normal picture). bStartDisabled counts only when the disabled picture
    // loads. FALSE, with the size untouched, when the normal picture is
    // missing or cannot be decoded.
    BOOL LoadImages(LPCWSTR pszNormal, LPCWSTR pszDisabled, BOOL bStartDisabled, LPCWSTR pszHovered,
                    LPCWSTR pszPressed, HDC hParentBackDC);
    // The name screen readers read: the caption, or what the button's
    // picture stands for when it has none.
    void SetName(LPCWSTR pszName);
    // Caption and its style code per look, and the name with its access
    // key; only before the first paint.
    void SetCaption(LPCWSTR pszCaption, int nStyleNormal, int nStyleHovered, int nStylePressed, int nStyleDisabled,
                    int nExtraHeight);
    void SetGlyph(Glyph glyph) { m_nGlyph = glyph; }
    void SetDisabled(BOOL bDisabled);
    // The scheme or the owner's page changed: the pictures are loaded again
    // and the looks composed anew over hParentBackDC at the next paint; the
    // state (hovered, pressed, disabled) stays.
    void Recompose(HDC hParentBackDC);
    void SetAnimate(BOOL bAnimate) { m_bAnimate = bAnimate; }
    void ReleaseImages();
    // Drops the composed looks and any cross-fade, so that the next paint
    // composes them anew from the pictures then loaded (LoadImages at
    // another scale, or Recompose); its state (disabled, hovered, pressed)
    // stays.
    void ForgetLooks();

    BOOL m_bAnimate = TRUE;
    BOOL m_bBuilt = FALSE;
    BOOL m_bHover = FALSE;
    BOOL m_bTracking = FALSE;
    BOOL m_bPressed = FALSE;
    BOOL m_bDisabled = FALSE;
    int m_nWidth = 0;
    int m_nHeight = 0;
    int m_nTextStyle[kLookCount] = {};
    CGdiplusBitmap m_pImage[kLookCount];
    LPCWSTR m_pszPictures[kLookCount] = {};  // resource names, static texts; null: none
    Glyph m_nGlyph = kGlyphNone;
    CString m_strCaption;
    int m_nCaptionExtraHeight = 0;
    HDC m_hParentBackDC = nullptr;  // borrowed: the owner's back buffer
    float m_fScale = 1.0f;
    // The scale at which the pictures are still to be drawn: m_fScale for
    // the design set's, 1.0 for a larger set's, which come at their size.
    float m_fPictureScale = 1.0f;
    int m_nStep = 0;
    BOOL m_bTimerRunning = FALSE;
    int m_nState = kLookNormal;
    CSurfaceDC m_dcBack;              // the owner's background under the button
    CSurfaceDC m_dcLook[kLookCount];  // the composed looks
    CSurfaceDC m_dcKeyLook[kLookCount];  // the same with the access key underlined; made only for a key
    BOOL m_bAccessKeyShown = FALSE;   // the dialog shows keyboard cues
    CSurfaceDC m_dcPrev;              // what was on screen when a cross-fade started
    CSurfaceDC m_dcFrame;             // what painting shows

protected:
    void PreSubclassWindow() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void DrawItem(LPDRAWITEMSTRUCT pItem) override;
    HBRUSH CtlColor(CDC* pDC, UINT nCtlColor) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    // Loads the pictures named in m_pszPictures; FALSE without the normal one.
    BOOL LoadPictures();
    void ComposeLooks(CDC* pDC);
    // A look in the scheme's colours: the plate filled and outlined, and the
    // glyph where there is one.
    void DrawSchemeLook(HDC hDC, int nLook, const RECT& rcPlate) const;
    // The look shown for a state, with or without the underlined key.
    CSurfaceDC& Look(int nState);
    // The dialog's keyboard cues came or went.
    void OnUiStateChanged();
    void UpdateState();
    void OnTransitionTimer();
    // Asks for the hover and leave notifications of the pointer's stay.
    void TrackPointer();
    void OnMouseMove(WPARAM wParam);
    void OnMouseHover();
    void OnMouseLeave();
    // m_dcFrame := m_dcPrev with the current look blended over it at nAlpha.
    void BlendFrame(BYTE nAlpha);
    void ShowLookAtOnce();
};
