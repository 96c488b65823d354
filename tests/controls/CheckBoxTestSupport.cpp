/*
 * Builds the expected pictures for the check-box tests and runs the owner window that drives a
 * fade. The page pattern goes into the back buffer, the check box draws from there to the window
 * surface, and after every timer tick passed on to it that surface is read back as one frame. The
 * pixel functions then judge those frames against arithmetic done here. CreateSkin must come
 * before StartFade, which uses the attached check box without a null check.
 */
#include "CheckBoxTestSupport.h"

#include <algorithm>
#include <cstdlib>

#include "SkinText.h"

DWORD PagePixel(int x, int y, int nVariant)
{
    // The mask makes each channel wrap at 256. Pixel (0, 0) is (40, 20, 60) in variant 0 and (130,
    // 70, 188) in variant 1.
    const DWORD r = (40 + 3 * x + 90 * nVariant) & 0xFF;
    const DWORD g = (20 + 7 * y + 50 * nVariant) & 0xFF;
    const DWORD b = (60 + x + 2 * y + 128 * nVariant) & 0xFF;
    return 0xFF000000 | (r << 16) | (g << 8) | b;
}

Pixels Crop(const Pixels& all, const CCheckBoxSkin::Area& area)
{
    Pixels part;
    part.nWidth = area.width;
    part.nHeight = area.height;
    for (int y = area.y; y < area.y + area.height; ++y) {
        for (int x = area.x; x < area.x + area.width; ++x)
            part.argb.push_back(all.At(x, y));
    }
    return part;
}

int ColourDistance(DWORD a, DWORD b)
{
    return ChannelDistance(a & 0x00FFFFFF, b & 0x00FFFFFF);
}

int MaxColourDistance(const Pixels& a, const Pixels& b)
{
    // 256 is one above the largest possible channel difference, so pictures of unequal size fail
    // any tolerance.
    if (a.nWidth != b.nWidth || a.nHeight != b.nHeight || a.argb.size() != b.argb.size())
        return 256;
    int nMax = 0;
    for (size_t i = 0; i < a.argb.size(); ++i)
        nMax = std::max(nMax, ColourDistance(a.argb[i], b.argb[i]));
    return nMax;
}

int CountDifferentPixels(const Pixels& a, const Pixels& b)
{
    int nCount = 0;
    for (size_t i = 0; i < a.argb.size() && i < b.argb.size(); ++i)
        nCount += ColourDistance(a.argb[i], b.argb[i]) != 0;
    return nCount;
}

DWORD ComposeOver(DWORD premultiplied, DWORD page)
{
    const DWORD a = Alpha(premultiplied);
    // Adding 127 rounds the division to nearest: with alpha 128, c 100 and p 200 the page adds
    // 25527 / 255 = 100, giving 200. The clamp keeps a sum above 255 out of the neighbouring
    // channel.
    auto channel = [a](DWORD c, DWORD p) { return std::min<DWORD>(255, c + (p * (255 - a) + 127) / 255); };
    return 0xFF000000 | (channel(Red(premultiplied), Red(page)) << 16)
           | (channel(Green(premultiplied), Green(page)) << 8) | channel(Blue(premultiplied), Blue(page));
}

Pixels BlendPictures(const Pixels& from, const Pixels& to, int nAlpha)
{
    Pixels blended = from;
    auto channel = [nAlpha](DWORD f, DWORD t) { return (f * (255 - nAlpha) + t * nAlpha + 127) / 255; };
    for (size_t i = 0; i < blended.argb.size() && i < to.argb.size(); ++i) {
        const DWORD f = from.argb[i];
        const DWORD t = to.argb[i];
        blended.argb[i] = 0xFF000000 | (channel(Red(f), Red(t)) << 16) | (channel(Green(f), Green(t)) << 8)
                          | channel(Blue(f), Blue(t));
    }
    return blended;
}

CheckBoxOwner::CheckBoxOwner()
    : back(kPageWidth, kPageHeight, 0),
      screen(kPageWidth, kPageHeight, kWindowFill),
      m_window(RECT{60, 60, 60 + kPageWidth, 60 + kPageHeight})
{
    PaintPage();
    m_window.SetHandler([this](UINT nMessage, WPARAM wParam, LPARAM) {
        if (nMessage != WM_TIMER || wParam != kCheckBoxFadeTimer.nId)
            return;
        ++nTicks;
        if (!m_pSkin)
            return;
        m_pSkin->OnFadeTimer();
        frames.push_back(screen.Read());
        frameTimes.push_back(NowMs());
    });
}

void CheckBoxOwner::PaintPage(int nVariant)
{
    // GDI may still hold batched drawing; it has to finish before pixels are put directly, or it
    // could land on top of them.
    GdiFlush();
    for (int y = 0; y < kPageHeight; ++y) {
        for (int x = 0; x < kPageWidth; ++x)
            back.Put(x, y, PagePixel(x, y, nVariant));
    }
}

bool CheckBoxOwner::CreateSkin(CCheckBoxSkin* pSkin, float fX, float fY, float fWidth, float fHeight, int nGap,
                               int nNormalStyle, int nHoverStyle, int nPressedStyle)
{
    // Attached before Create runs, so the pointer stays set even when Create fails.
    m_pSkin = pSkin;
    return pSkin->Create(m_window.Hwnd(), screen.Dc(), back.Dc(), fX, fY, fWidth, fHeight, nGap, kLabelText,
                         kAlignLeftMiddle, nNormalStyle, nHoverStyle, nPressedStyle);
}

void CheckBoxOwner::StartFade(int nState)
{
    // This first frame needs no tick, so five frames mean four ticks.
    m_pSkin->ChangeState(nState, true);
    frames.push_back(screen.Read());
    frameTimes.push_back(NowMs());
}

bool CheckBoxOwner::PumpUntilFrames(size_t nFrames)
{
    return PumpMessagesUntil([this, nFrames] { return frames.size() >= nFrames; }, kFadeTimeoutMs);
}

Pixels CheckBoxOwner::ReferenceLabel(const CCheckBoxSkin::Area& area, int nStyle) const
{
    DibTarget label(area.width, area.height, 0);
    BitBlt(label.Dc(), 0, 0, area.width, area.height, back.Dc(), area.x, area.y, SRCCOPY);
    {
        // The inner block ends the GDI+ graphics before the label's pixels are read.
        CTextGraphics graphics(label.Dc());
        if (graphics.Get())
            DrawSkinText(false, nullptr, graphics.Get(), kLabelText, 0, 0, area.width, area.height,
                         kAlignLeftMiddle, nStyle);
    }
    return label.Read();
}
