#include "CheckBoxSkin.h"

#include "AccessKey.h"
#include "DisplayScale.h"
#include "ImageScaling.h"
#include "PictureSets.h"
#include "SkinConstants.h"
#include "SkinScheme.h"
#include "SkinText.h"

namespace {

// The looks are blended over the page with their own per-pixel alpha, so they
// are 32-bit DIB sections, whose alpha channel is kept whatever the screen's
// format. A screen-format bitmap may have no alpha at all, and text drawn on
// one may come out with alpha 0, which a blend would add to the page instead
// of covering it. The snapshots are only copied and stay in the screen's
// format.
const DWORD kOpaqueBlack = 0xFF000000;

// Copies the whole of pImage to (x, y) of pDest. A look that was never made
// draws nothing, so a missing picture leaves the page as it was.
void PutImage(CDC* pDest, int x, int y, CSurfaceDC* pImage)
{
    if (pImage->IsReady())
        pDest->BitBlt(x, y, pImage->Width(), pImage->Height(), pImage, 0, 0, SRCCOPY);
}

// Blends the whole of pImage over (x, y) of pDest with its own alpha times
// the constant opacity.
void BlendImage(CDC* pDest, int x, int y, CSurfaceDC* pImage, BYTE opacity)
{
    if (pImage->IsReady())
        pDest->AlphaBlend(x, y, pImage->Width(), pImage->Height(), pImage, 0, 0, opacity);
}

// Fills pImage with the pixels of pSource at (x, y).
void TakeImage(CSurfaceDC* pImage, CDC* pSource, int x, int y)
{
    if (pImage->IsReady())
        pImage->BitBlt(0, 0, pImage->Width(), pImage->Height(), pSource, x, y, SRCCOPY);
}

// The CHX_CHECK strip of the executable at the display scale, as a surface
// with premultiplied alpha; its size is reported. FALSE when the picture is
// missing or cannot be decoded.
BOOL LoadScaledStrip(CSurfaceDC* pStrip, int* pnWidth, int* pnHeight)
{
    CGdiplusBitmap picture;
    int nFactor = 1;
    if (!LoadPictureFromSet(L"CHX_CHECK", GetModuleHandleW(nullptr), g_fDisplayScale, picture.receive(), &nFactor))
        return FALSE;
    const float fScale = CheckBoxStripScale(g_fDisplayScale, static_cast<int>(picture.get()->GetWidth()), nFactor);
    HBITMAP hStrip = nullptr;
    // The looks are composed from the strip; the picture goes on return.
    return CreateScaledHBitmap(picture.get(), fScale, &hStrip, pnWidth, pnHeight, nFactor > 1)
           && pStrip->Adopt(hStrip);
}

}  // namespace

float CheckBoxStripScale(float fDisplayScale, int nStripWidth, int nSetFactor)
{
    if (fDisplayScale == static_cast<float>(nSetFactor) || nStripWidth <= 0 || nSetFactor <= 0)
        return 1.0f;
    const int nCells = CCheckBoxSkin::kBoxLooks;
    // The cell as designed, from a strip drawn nSetFactor times as large.
    const int nDesignCell = nStripWidth / nSetFactor / nCells;
    const int nScaledCell = static_cast<int>(fDisplayScale * static_cast<float>(nDesignCell) + 0.5f);
    return static_cast<float>(nCells * nScaledCell) / static_cast<float>(nStripWidth);
}

CCheckBoxSkin::CCheckBoxSkin()
    : m_hWindowDC(nullptr),
      m_hBackDC(nullptr),
      m_boxTarget(nullptr),
      m_cellWidth(0),
      m_cellHeight(0),
      m_labelTarget(nullptr),
      m_labelRect{0, 0, 0, 0},
      m_boxX(0),
      m_boxY(0),
      m_step(1),
      m_fading(0),
      m_wholeRect{0, 0, 0, 0},
      m_hOwnerWnd(nullptr)
{
}

CCheckBoxSkin::~CCheckBoxSkin()
{
    // A fade still running would call back into a destroyed object.
    StopFade();
    ReleaseImages();
}

bool CCheckBoxSkin::Create(HWND hOwnerWnd, HDC hWindowDC, HDC hBackDC, float fX, float fY, float fWidth,
                           float fHeight, int nGap, const CString& strText, int nAlign, int nNormalStyle,
                           int nHoverStyle, int nPressedStyle)
{
    // Another call starts over: the fade and the looks of the first one go.
    StopFade();
    ReleaseImages();
    m_boxTarget = nullptr;
    m_labelTarget = nullptr;
    m_hOwnerWnd = hOwnerWnd;
    m_hWindowDC = hWindowDC;
    m_hBackDC = hBackDC;

    // Without the strip there is no cell size: no box is made, drawn or
    // faded, and the label alone is shown.
    m_cellWidth = 0;
    m_cellHeight = 0;
    CSurfaceDC strip;
    int nStripWidth = 0;
    int nStripHeight = 0;
    if (LoadScaledStrip(&strip, &nStripWidth, &nStripHeight) && nStripWidth / kBoxLooks > 0 && nStripHeight > 0) {
        m_cellWidth = nStripWidth / kBoxLooks;
        m_cellHeight = nStripHeight;
    }

    // Every conversion of the owner's float layout truncates.
    const int nX = static_cast<int>(fX);
    const int nY = static_cast<int>(fY);
    const int nWidth = static_cast<int>(fWidth);
    const int nHeight = static_cast<int>(fHeight);
    m_boxX = nX;
    m_boxY = static_cast<int>(fY + (fHeight - static_cast<float>(m_cellHeight)) * 0.5f);
    m_labelRect = {nX + nGap, nY, nWidth - nGap, nHeight};
    m_wholeRect = {nX, nY, nWidth, nHeight};

    CDC back(m_hBackDC);
    ComposeBoxImages(&back, &strip);
    const int styles[kLabelLooks] = {nNormalStyle, nHoverStyle, nPressedStyle};
    ComposeLabelImages(&back, strText, nAlign, styles);
    return true;
}

namespace {

// A box in the scheme's colours, as the system draws a check box: a square
// outline (in the highlight colour while hovered) around the window colour,
// the button face while pressed, and a tick when checked. Every pixel is
// written opaque, in the scheme's colours only.
void DrawSchemeBox(CSurfaceDC* pImage, int nWidth, int nHeight, int nState)
{
    const bool bChecked = nState % 2 == 1;
    const int nKind = nState / 2;  // 0 normal, 1 hovered, 2 pressed
    DWORD* pBits = nullptr;
    if (!pImage->Create32(nWidth, nHeight, g_skinScheme.Argb(kRolePage), &pBits))
        return;
    CSolidCanvas canvas(pBits, nWidth, nHeight);
    const int nSide = nWidth < nHeight ? nWidth : nHeight;
    const int x0 = 0;
    const int y0 = (nHeight - nSide) / 2;
    const int nEdge = SchemeEdge(g_fDisplayScale);
    canvas.Fill(x0, y0, nSide, nSide, g_skinScheme.Colour(nKind == 2 ? kRoleButtonFace : kRolePage));
    canvas.Frame(x0, y0, nSide, nSide, nEdge, g_skinScheme.Colour(nKind == 1 ? kRoleHot : kRoleBorder));
    if (!bChecked)
        return;
    // The tick: down from the left third to the lower middle, then up to the
    // right, in whole pixels of the outline's width.
    const COLORREF tick = g_skinScheme.Colour(nKind == 2 ? kRoleButtonText : kRolePageText);
    const int nInner = nSide - 4 * nEdge;
    const int xLeft = x0 + 2 * nEdge;
    const int yMiddle = y0 + 2 * nEdge + nInner / 2 - nEdge;
    const int nDown = nInner / 3;
    for (int k = 0; k <= nDown; ++k)
        canvas.Fill(xLeft + k, yMiddle + k - nEdge, nEdge, 2 * nEdge + nEdge / 2, tick);
    const int nUp = nInner - nDown - 1;
    for (int k = 1; k <= nUp; ++k)
        canvas.Fill(xLeft + nDown + k, yMiddle + nDown - k - nEdge, nEdge, 2 * nEdge + nEdge / 2, tick);
}

}  // namespace

void CCheckBoxSkin::ComposeBoxImages(CDC* pBack, CSurfaceDC* pStrip)
{
    if (m_cellWidth == 0)
        return;
    if (g_skinScheme.bSystemColours) {
        for (int i = 0; i < kBoxLooks; ++i)
            DrawSchemeBox(&m_boxImages[i], m_cellWidth, m_cellHeight, i);
        m_boxFrom.Create(nullptr, m_cellWidth, m_cellHeight);
        return;
    }
    for (int i = 0; i < kBoxLooks; ++i) {
        // The cell over the very pixels of the page where the box is drawn,
        // which show through its transparent inside.
        CSurfaceDC& image = m_boxImages[i];
        image.Create32(m_cellWidth, m_cellHeight, kOpaqueBlack);
        TakeImage(&image, pBack, m_boxX, m_boxY);
        if (image.IsReady())
            image.AlphaBlend(0, 0, m_cellWidth, m_cellHeight, pStrip, i * m_cellWidth, 0, 255);
    }
    m_boxFrom.Create(nullptr, m_cellWidth, m_cellHeight);
}

void CCheckBoxSkin::ComposeLabelImages(CDC* pBack, const CString& strText, int nAlign,
                                       const int (&styles)[kLabelLooks])
{
    const bool bHasKey = AccessKeyOf(strText) != L'\0';
    for (bool bShowKey : {false, true}) {
        if (bShowKey && !bHasKey)
            break;
        for (int j = 0; j < kLabelLooks; ++j) {
            CSurfaceDC& image = bShowKey ? m_labelKeyImages[j] : m_labelImages[j];
            if (!image.Create32(m_labelRect.width, m_labelRect.height, kOpaqueBlack))
                continue;
            TakeImage(&image, pBack, m_labelRect.x, m_labelRect.y);
            // The drawing context goes before the image is used, so that all
            // the text has reached it.
            CTextGraphics graphics(image);
            if (graphics.Get()) {
                DrawSkinCaption(graphics.Get(), strText, 0, 0, m_labelRect.width, m_labelRect.height, nAlign,
                                styles[j], bShowKey);
            }
        }
    }
    m_labelFrom.Create(nullptr, m_labelRect.width, m_labelRect.height);
}

CSurfaceDC* CCheckBoxSkin::LabelImage(int nLabel)
{
    return m_bAccessKeyShown && m_labelKeyImages[nLabel].IsReady() ? &m_labelKeyImages[nLabel]
                                                                   : &m_labelImages[nLabel];
}

void CCheckBoxSkin::ShowAccessKey(bool bShown)
{
    if (bShown == m_bAccessKeyShown)
        return;
    m_bAccessKeyShown = bShown;
    if (!m_labelKeyImages[0].IsReady())
        return;
    CSurfaceDC* pLabel = LabelImage(CheckBoxLabelIndex(m_nState));
    if (m_fading) {
        // The running fade ends on the label as it now shows.
        m_labelTarget = pLabel;
        return;
    }
    CDC back(m_hBackDC);
    PutImage(&back, m_labelRect.x, m_labelRect.y, pLabel);
    ShowFrame(&back);
}

void CCheckBoxSkin::ChangeState(int nState, bool bAnimate)
{
    if (nState < 0 || nState >= kBoxLooks)
        return;
    m_nState = nState;
    CSurfaceDC* pBox = &m_boxImages[nState];
    CSurfaceDC* pLabel = LabelImage(CheckBoxLabelIndex(nState));
    CDC back(m_hBackDC);
    if (!bAnimate) {
        PutImage(&back, m_boxX, m_boxY, pBox);
        PutImage(&back, m_labelRect.x, m_labelRect.y, pLabel);
        return;
    }

    if (m_fading)
        KillTimer(m_hOwnerWnd, kCheckBoxFadeTimer.nId);
    // The fade starts from what is showing, also in the middle of another
    // fade, so the picture never jumps back.
    TakeImage(&m_boxFrom, &back, m_boxX, m_boxY);
    TakeImage(&m_labelFrom, &back, m_labelRect.x, m_labelRect.y);
    m_step = 1;
    m_boxTarget = pBox;
    m_labelTarget = pLabel;
    BlendTargets(&back);
    ShowFrame(&back);
    m_step = 2;
    SetTimer(m_hOwnerWnd, kCheckBoxFadeTimer.nId, kCheckBoxFadeTimer.nPeriod, nullptr);
    m_fading = 1;
}

void CCheckBoxSkin::OnFadeTimer()
{
    // After the last frame the back buffer may already show a newer look.
    if (!m_fading)
        return;
    CDC back(m_hBackDC);
    if (m_step >= kFadeSteps) {
        StopFade();
        PutImage(&back, m_boxX, m_boxY, m_boxTarget);
        PutImage(&back, m_labelRect.x, m_labelRect.y, m_labelTarget);
    } else {
        // Each frame blends over the snapshot, not over the previous frame,
        // so the opacity does not add up.
        PutImage(&back, m_boxX, m_boxY, &m_boxFrom);
        PutImage(&back, m_labelRect.x, m_labelRect.y, &m_labelFrom);
        BlendTargets(&back);
        ++m_step;
    }
    ShowFrame(&back);
}

void CCheckBoxSkin::BlendTargets(CDC* pBack)
{
    const BYTE opacity = FadeAlpha(m_step);
    BlendImage(pBack, m_boxX, m_boxY, m_boxTarget, opacity);
    BlendImage(pBack, m_labelRect.x, m_labelRect.y, m_labelTarget, opacity);
}

void CCheckBoxSkin::ShowFrame(CDC* pBack)
{
    CDC window(m_hWindowDC);
    window.BitBlt(m_wholeRect.x, m_wholeRect.y, m_wholeRect.width, m_wholeRect.height, pBack, m_wholeRect.x,
                  m_wholeRect.y, SRCCOPY);
}

void CCheckBoxSkin::StopFade()
{
    if (!m_fading)
        return;
    KillTimer(m_hOwnerWnd, kCheckBoxFadeTimer.nId);
    m_fading = 0;
}

void CCheckBoxSkin::ReleaseImages()
{
    for (CSurfaceDC& image : m_boxImages)
        image.Release();
    m_boxFrom.Release();
    for (CSurfaceDC& image : m_labelImages)
        image.Release();
    for (CSurfaceDC& image : m_labelKeyImages)
        image.Release();
    m_labelFrom.Release();
}
