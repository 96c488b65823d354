#include "GdipButton.h"

#include "AccessKey.h"
#include "DisplayScale.h"
#include "FocusCue.h"
#include "ImageScaling.h"
#include "MemDC.h"
#include "PictureSets.h"
#include "SkinAccessible.h"
#include "SkinConstants.h"
#include "SkinScheme.h"
#include "SkinText.h"

using namespace Gdiplus;

CGdipButton::~CGdipButton() = default;

BOOL CGdipButton::LoadImages(LPCWSTR pszNormal, LPCWSTR pszDisabled, BOOL bStartDisabled, LPCWSTR pszHovered,
                             LPCWSTR pszPressed, HDC hParentBackDC)
{
    m_fScale = g_fDisplayScale;
    m_hParentBackDC = hParentBackDC;
    m_pszPictures[kLookNormal] = pszNormal;
    m_pszPictures[kLookHovered] = pszHovered;
    m_pszPictures[kLookPressed] = pszPressed;
    m_pszPictures[kLookDisabled] = pszDisabled;
    const BOOL bNormal = LoadPictures();
    if (m_pImage[kLookDisabled])
        m_bDisabled = bStartDisabled;
    if (!bNormal)
        return FALSE;
    m_nWidth = ScaledSize(static_cast<int>(m_pImage[kLookNormal].get()->GetWidth()), m_fPictureScale);
    m_nHeight = ScaledSize(static_cast<int>(m_pImage[kLookNormal].get()->GetHeight()), m_fPictureScale);
    return TRUE;
}

BOOL CGdipButton::LoadPictures()
{
    // Every look comes from the same set, so all are drawn at one scale.
    m_fPictureScale = m_fScale;
    for (int i = 0; i < kLookCount; ++i) {
        Bitmap* pBitmap = nullptr;
        m_pImage[i].reset();
        if (m_pszPictures[i] && LoadPictureForScale(m_pszPictures[i], nullptr, m_fScale, &pBitmap, &m_fPictureScale))
            m_pImage[i].reset(pBitmap);
    }
    return m_pImage[kLookNormal] ? TRUE : FALSE;
}

void CGdipButton::Recompose(HDC hParentBackDC)
{
    m_hParentBackDC = hParentBackDC;
    // Without its pictures the button keeps the looks it has.
    if (!LoadPictures())
        return;
    ForgetLooks();
    if (m_hWnd)
        Invalidate();
}

void CGdipButton::SetCaption(LPCWSTR pszCaption, int nStyleNormal, int nStyleHovered, int nStylePressed,
                             int nStyleDisabled, int nExtraHeight)
{
    m_strCaption = pszCaption;
    m_nTextStyle[kLookNormal] = nStyleNormal;
    m_nTextStyle[kLookHovered] = nStyleHovered;
    m_nTextStyle[kLookPressed] = nStylePressed;
    m_nTextStyle[kLookDisabled] = nStyleDisabled;
    m_nCaptionExtraHeight = nExtraHeight;
    // The system's proxy reads the name without the mark and the key as the
    // shortcut, as it does for its own buttons.
    if (m_hWnd)
        ::SetWindowTextW(m_hWnd, MarkedAccessKeyText(pszCaption));
}

void CGdipButton::SetName(LPCWSTR pszName)
{
    if (m_hWnd)
        SetShownText(m_hWnd, pszName);
}

void CGdipButton::SetDisabled(BOOL bDisabled)
{
    m_bDisabled = bDisabled;
    ModifyStyle(bDisabled ? 0 : WS_DISABLED, bDisabled ? WS_DISABLED : 0);
    if (!bDisabled && m_hWnd) {
        // A disabled window gets no pointer messages: where the pointer went
        // meanwhile is read from where it is now.
        POINT pt;
        m_bHover = ::GetCursorPos(&pt) && ::WindowFromPoint(pt) == m_hWnd;
        if (m_bHover && !m_bTracking)
            TrackPointer();
    }
    if (m_bBuilt)
        UpdateState();
}

void CGdipButton::ReleaseImages()
{
    for (auto& pImage : m_pImage)
        pImage.reset();
}

void CGdipButton::ForgetLooks()
{
    if (m_bTimerRunning && m_hWnd)
        KillTimer(kButtonFadeTimer.nId);
    m_bTimerRunning = FALSE;
    m_bBuilt = FALSE;
    m_dcBack.Release();
    for (int i = 0; i < kLookCount; ++i) {
        m_dcLook[i].Release();
        m_dcKeyLook[i].Release();
    }
    m_dcPrev.Release();
    m_dcFrame.Release();
}

void CGdipButton::PreSubclassWindow()
{
    // From now on the control asks its owner to draw it, which reflects the
    // request back here (DrawItem).
    ModifyStyle(0, BS_OWNERDRAW, SWP_FRAMECHANGED);
}

BOOL CGdipButton::PreTranslateMessage(MSG* pMsg)
{
    // A double click acts as two single clicks: an owner-drawn button would
    // otherwise report a double click instead of the second click.
    if (pMsg->message == WM_LBUTTONDBLCLK && pMsg->hwnd == m_hWnd)
        pMsg->message = WM_LBUTTONDOWN;
    return CButton::PreTranslateMessage(pMsg);
}

void CGdipButton::DrawItem(LPDRAWITEMSTRUCT pItem)
{
    CRect rcClient;
    GetClientRect(&rcClient);
    ::BitBlt(pItem->hDC, 0, 0, rcClient.Width(), rcClient.Height(), m_dcFrame, 0, 0, SRCCOPY);
    if ((pItem->itemState & ODS_FOCUS) && FocusCuesShown(m_hWnd)) {
        const int nInset = ScaledSize(kFocusCueInset, m_fScale);
        ::InflateRect(&rcClient, -nInset, -nInset);
        DrawFocusCue(pItem->hDC, rcClient, m_fScale);
    }
}

HBRUSH CGdipButton::CtlColor(CDC* pDC, UINT)
{
    // The control asks for its colours whenever it paints: the first time is
    // when the owner's background under the button is final.
    if (!m_bBuilt && m_pImage[kLookNormal] && pDC)
        ComposeLooks(pDC);
    return nullptr;
}

void CGdipButton::ComposeLooks(CDC* pDC)
{
    CRect rcClient;
    GetClientRect(&rcClient);
    const int nWidth = rcClient.Width();
    const int nHeight = rcClient.Height();
    if (nWidth <= 0 || nHeight <= 0)
        return;
    CMemDC composition(pDC, rcClient);
    HDC hComposition = composition.GetSafeHdc();

    CRect rcWindow;
    GetWindowRect(&rcWindow);
    ::ScreenToClient(::GetParent(m_hWnd), reinterpret_cast<LPPOINT>(&rcWindow.left));
    m_dcBack.Create(m_hParentBackDC, nWidth, nHeight);
    ::BitBlt(m_dcBack, 0, 0, nWidth, nHeight, m_hParentBackDC, rcWindow.left, rcWindow.top, SRCCOPY);

    if (!m_dcPrev.IsReady())
        m_dcPrev.Create(hComposition, nWidth, nHeight);
    if (!m_dcFrame.IsReady())
        m_dcFrame.Create(hComposition, nWidth, nHeight);

    // In the system's colours the plate lies where the pictures are solid,
    // so that the button keeps its place and size within its margin.
    RECT rcPlate = {0, 0, nWidth, nHeight};
    const bool bScheme = g_skinScheme.bSystemColours;
    if (bScheme) {
        bool bFirst = true;
        for (const CGdiplusBitmap& image : m_pImage) {
            if (!image)
                continue;
            const RECT rc = SolidBounds(image.get(), nWidth, nHeight);
            if (bFirst)
                rcPlate = rc;
            else
                ::UnionRect(&rcPlate, &rcPlate, &rc);
            bFirst = false;
        }
    }

    // Both sets of looks are made now: the pictures go afterwards.
    const bool bHasKey = AccessKeyOf(m_strCaption) != L'\0';
    for (bool bShowKey : {false, true}) {
        if (bShowKey && !bHasKey)
            break;
        for (int i = 0; i < kLookCount; ++i) {
            composition.BitBlt(0, 0, nWidth, nHeight, &m_dcBack, 0, 0, SRCCOPY);
            Bitmap* pImage = m_pImage[i] ? m_pImage[i].get() : m_pImage[kLookNormal].get();
            if (bScheme) {
                DrawSchemeLook(hComposition, i, rcPlate);
            } else {
                Graphics pictures(hComposition);
                pictures.DrawImage(pImage, 0, 0, ScaledSize(static_cast<int>(pImage->GetWidth()), m_fPictureScale),
                                   ScaledSize(static_cast<int>(pImage->GetHeight()), m_fPictureScale));
            }
            if (!m_strCaption.IsEmpty()) {
                CTextGraphics text(hComposition);
                DrawSkinCaption(text.Get(), m_strCaption, 0, 0, nWidth, nHeight + m_nCaptionExtraHeight,
                                kAlignCentreMiddle, m_nTextStyle[i], bShowKey);
            }
            CSurfaceDC& look = bShowKey ? m_dcKeyLook[i] : m_dcLook[i];
            look.Create(hComposition, nWidth, nHeight);
            look.BitBlt(0, 0, nWidth, nHeight, &composition, 0, 0, SRCCOPY);
        }
    }
    ReleaseImages();
    m_bAccessKeyShown = AccessKeysShown(m_hWnd);

    if (m_bDisabled) {
        ModifyStyle(0, WS_DISABLED);
        m_nState = kLookDisabled;
    }
    m_dcFrame.BitBlt(0, 0, nWidth, nHeight, &Look(m_nState), 0, 0, SRCCOPY);
    m_bBuilt = TRUE;
    // Leaving scope copies the composition buffer onto the paint context; the
    // owner-draw paint that follows covers it with m_dcFrame.
}

void CGdipButton::DrawSchemeLook(HDC hDC, int nLook, const RECT& rcPlate) const
{
    const bool bHot = nLook == kLookHovered || nLook == kLookPressed;
    const int x = rcPlate.left;
    const int y = rcPlate.top;
    const int nWidth = rcPlate.right - rcPlate.left;
    const int nHeight = rcPlate.bottom - rcPlate.top;
    FillSolid(hDC, x, y, nWidth, nHeight, g_skinScheme.Colour(bHot ? kRoleHot : kRoleButtonFace));
    FrameSolid(hDC, x, y, nWidth, nHeight, SchemeEdge(m_fScale), g_skinScheme.Colour(kRoleButtonEdge));
    if (m_nGlyph == kGlyphNone)
        return;
    const COLORREF glyph = g_skinScheme.Colour(bHot                        ? kRoleHotText
                                               : nLook == kLookDisabled ? kRoleDisabledText
                                                                        : kRoleButtonText);
    // Whole pixels only: the glyph stays in the scheme's two colours.
    const int nStroke = ScaledSize(2, m_fScale);
    const int cx = x + (nWidth - nStroke) / 2;
    const int cy = y + (nHeight - nStroke) / 2;
    if (m_nGlyph == kGlyphMinimize) {
        const int nLength = ScaledSize(9, m_fScale);
        FillSolid(hDC, x + (nWidth - nLength) / 2, cy, nLength, nStroke, glyph);
        return;
    }
    const int nArm = ScaledSize(4, m_fScale);
    for (int t = -nArm; t <= nArm; ++t) {
        FillSolid(hDC, cx + t, cy + t, nStroke, nStroke, glyph);
        FillSolid(hDC, cx + t, cy - t, nStroke, nStroke, glyph);
    }
}

CSurfaceDC& CGdipButton::Look(int nState)
{
    return m_bAccessKeyShown && m_dcKeyLook[nState].IsReady() ? m_dcKeyLook[nState] : m_dcLook[nState];
}

void CGdipButton::OnUiStateChanged()
{
    const BOOL bShown = AccessKeysShown(m_hWnd);
    if (bShown == m_bAccessKeyShown)
        return;
    m_bAccessKeyShown = bShown;
    // A running cross-fade moves on to the new look by itself.
    if (m_bBuilt && !m_bTimerRunning)
        m_dcFrame.BitBlt(0, 0, m_dcFrame.Width(), m_dcFrame.Height(), &Look(m_nState), 0, 0, SRCCOPY);
}

void CGdipButton::BlendFrame(BYTE nAlpha)
{
    const int nWidth = m_dcFrame.Width();
    const int nHeight = m_dcFrame.Height();
    m_dcFrame.BitBlt(0, 0, nWidth, nHeight, &m_dcPrev, 0, 0, SRCCOPY);
    // The looks are opaque (composed on the opaque dialog background), so the
    // frame is a plain cross-fade; their alpha bytes, left by GDI and GDI+
    // drawing on a device-format surface, must not take part.
    m_dcFrame.AlphaBlend(0, 0, nWidth, nHeight, &Look(m_nState), 0, 0, nAlpha, FALSE);
}

void CGdipButton::ShowLookAtOnce()
{
    m_dcFrame.BitBlt(0, 0, m_dcFrame.Width(), m_dcFrame.Height(), &Look(m_nState), 0, 0, SRCCOPY);
    Invalidate();
}

void CGdipButton::UpdateState()
{
    if (m_bTimerRunning)
        KillTimer(kButtonFadeTimer.nId);
    m_nState = m_bDisabled                ? kLookDisabled
               : m_bHover && m_bPressed ? kLookPressed
               : m_bHover               ? kLookHovered
                                        : kLookNormal;
    if (!m_bBuilt)
        return;
    if (!m_bAnimate || !IsWindowVisible()) {
        ShowLookAtOnce();
        return;
    }
    // Start from what the user sees now, which may be half a cross-fade.
    {
        CClientDC screen(this);
        m_dcPrev.BitBlt(0, 0, m_nWidth, m_nHeight, &screen, 0, 0, SRCCOPY);
    }
    m_nStep = 1;
    BlendFrame(FadeAlpha(m_nStep));
    m_nStep = 2;
    SetTimer(kButtonFadeTimer.nId, kButtonFadeTimer.nPeriod);
    m_bTimerRunning = TRUE;
    Invalidate();
}

void CGdipButton::OnTransitionTimer()
{
    if (m_nStep != kFadeSteps && m_bAnimate && IsWindowVisible()) {
        BlendFrame(FadeAlpha(m_nStep));
        ++m_nStep;
        Invalidate();
        return;
    }
    KillTimer(kButtonFadeTimer.nId);
    m_bTimerRunning = FALSE;
    ShowLookAtOnce();
}

void CGdipButton::TrackPointer()
{
    TRACKMOUSEEVENT track = {sizeof(track), TME_HOVER | TME_LEAVE, m_hWnd, 1};
    m_bTracking = ::TrackMouseEvent(&track);
}

void CGdipButton::OnMouseMove(WPARAM wParam)
{
    BOOL bRefresh = FALSE;
    if (!m_bTracking) {
        TrackPointer();
        const BOOL bHeld = (wParam & MK_LBUTTON) != 0;
        if (bHeld != m_bPressed) {
            m_bPressed = bHeld;
            bRefresh = TRUE;
        }
    }
    POINT pt;
    ::GetCursorPos(&pt);
    ScreenToClient(&pt);
    CRect rcClient;
    GetClientRect(&rcClient);
    const BOOL bInside = pt.x >= 0 && pt.x < rcClient.Width() && pt.y >= 0 && pt.y < rcClient.Height();
    if (bInside != m_bHover) {
        m_bHover = bInside;
        UpdateState();
    } else if (bRefresh) {
        UpdateState();
    }
}

void CGdipButton::OnMouseHover()
{
    if (!m_bHover) {
        m_bHover = TRUE;
        UpdateState();
    }
}

void CGdipButton::OnMouseLeave()
{
    m_bTracking = FALSE;
    if (m_bHover) {
        m_bHover = FALSE;
        UpdateState();
    }
}

LRESULT CGdipButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_ERASEBKGND:
        return TRUE;
    case WM_UPDATEUISTATE:
        OnUiStateChanged();
        Invalidate();
        break;
    case WM_TIMER:
        if (wParam == kButtonFadeTimer.nId)
            OnTransitionTimer();
        break;
    case WM_MOUSEMOVE:
        OnMouseMove(wParam);
        break;
    case WM_MOUSEHOVER:
        OnMouseHover();
        return 0;
    case WM_MOUSELEAVE:
        OnMouseLeave();
        return 0;
    case WM_LBUTTONDOWN:
        if (!m_bPressed) {
            m_bPressed = TRUE;
            UpdateState();
        }
        break;
    case WM_LBUTTONUP:
        if (m_bPressed) {
            m_bPressed = FALSE;
            UpdateState();
        }
        break;
    default:
        break;
    }
    // The standard button keeps its own behaviour: capture, and BN_CLICKED
    // when released over it.
    return CButton::WindowProc(message, wParam, lParam);
}
