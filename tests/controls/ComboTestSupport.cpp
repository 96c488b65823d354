/*
 * Builds what the combo tests need around the control: a known page in a back buffer, pixel
 * arithmetic to predict and compare colours, and pumps that drive the real controls. The owner
 * window paints from the same buffer that it hands to each combo it makes. Its WindowProc turns
 * the combo's notices and forwarded keys into records that a test reads after pumping. Waiting
 * helpers all go through PumpDialogUntil.
 */
#include "ComboTestSupport.h"

#include <cstdlib>

#include "ComboSkin.h"
#include "TestTiming.h"
#include "WfxDialog.h"

namespace {

// Ends RunQueuedThroughModalLoop's loop.
const UINT kEndLoopMessage = WM_APP + 17;

}  // namespace

DWORD PagePixel(int x, int y)
{
    // Masking lets each channel wrap within a byte: at 30, 20 red is 270 & 0xFF = 14, green 190
    // and blue 250.
    const DWORD r = static_cast<DWORD>(x * 7 + y * 3) & 0xFF;
    const DWORD g = static_cast<DWORD>(x * 5 + 40) & 0xFF;
    const DWORD b = static_cast<DWORD>(y * 11 + x) & 0xFF;
    return 0xFF000000 | (r << 16) | (g << 8) | b;
}

int ColourDistance(DWORD a, DWORD b)
{
    int nMax = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        // Both channels become int before subtracting, as an unsigned difference below zero would
        // wrap to a huge value.
        const int d = std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF));
        if (d > nMax)
            nMax = d;
    }
    return nMax;
}

DWORD ComposeStraightOver(DWORD argb, DWORD page)
{
    const DWORD a = Alpha(argb);
    // Adding 127 rounds to the nearest: source 200 at alpha 128 over 100 gives 38427 / 255 = 150.
    // Alpha 0 returns the page and 255 the source unchanged.
    auto channel = [a](DWORD src, DWORD dst) { return (src * a + dst * (255 - a) + 127) / 255; };
    return 0xFF000000 | (channel(Red(argb), Red(page)) << 16) | (channel(Green(argb), Green(page)) << 8)
           | channel(Blue(argb), Blue(page));
}

DWORD MeanColour(const Pixels& pixels, int x, int y, int nWidth, int nHeight)
{
    double r = 0, g = 0, b = 0;
    for (int j = y; j < y + nHeight; ++j) {
        for (int i = x; i < x + nWidth; ++i) {
            const DWORD c = pixels.At(i, j);
            r += Red(c);
            g += Green(c);
            b += Blue(c);
        }
    }
    // The area must hold at least one pixel, since the sums are divided by its size.
    const double n = static_cast<double>(nWidth) * nHeight;
    return 0xFF000000 | (static_cast<DWORD>(r / n + 0.5) << 16) | (static_cast<DWORD>(g / n + 0.5) << 8)
           | static_cast<DWORD>(b / n + 0.5);
}

ComboOwner::ComboOwner(POINT ptScreen)
{
    DWORD* pBits = nullptr;
    if (back.Create32(kOwnerWidth, kOwnerHeight, 0, &pBits)) {
        for (int y = 0; y < kOwnerHeight; ++y) {
            for (int x = 0; x < kOwnerWidth; ++x)
                pBits[y * kOwnerWidth + x] = PagePixel(x, y);
        }
    }
    // The page is filled in before this, because UpdateWindow has WM_PAINT copy it to the screen
    // at once.
    if (CreateEx(0, nullptr, L"Ventalo combo test", WS_POPUP | WS_VISIBLE, ptScreen.x, ptScreen.y, kOwnerWidth,
                 kOwnerHeight, nullptr, nullptr))
        UpdateWindow();
}

ComboOwner::~ComboOwner()
{
    // Done here, while the records and this class's WindowProc still exist for messages sent
    // during destruction.
    DestroyWindow();
    // Drops what is still queued, so no test sees another's messages.
    MSG msg;
    while (PeekMessageW(&msg, NULL, 0, 0, PM_REMOVE))
        DispatchMessageW(&msg);
}

std::unique_ptr<CComboBox3> ComboOwner::MakeCombo(float fScale, bool bCreateFace)
{
    std::unique_ptr<CComboBox3> pNew(new CComboBox3);
    ComboSkinRecord record = {};
    LoadComboBoxImages(GetModuleHandleW(NULL), &record, L"CBX_NORMAL", L"CBX_HOVER", L"CBX_CLICK", L"CBX_CON_BG",
                       L"CBX_CON_HOVER", L"CBX_CON_BOTTOM", L"IMAGE", m_hWnd, kFaceX, kFaceY, fScale, fScale, back);
    pNew->Init(record);
    if (bCreateFace)
        pNew->CreateFace();
    // The record stays loaded through both Init and CreateFace and is released only then.
    ReleaseComboBoxImages(&record);
    // Borrowed, not owned: the caller must keep the box alive while notices can arrive. A later
    // call redirects the question to the newer box.
    pCombo = pNew.get();
    return pNew;
}

void ComboOwner::RunQueuedThroughModalLoop()
{
    // Cleared first, or a second run would start with the flag still set by the previous one.
    m_bEndLoop = FALSE;
    PostMessage(kEndLoopMessage);
    WfxRunModalLoop(m_hWnd, &m_bEndLoop);
}

LRESULT ComboOwner::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMBO_SELCHANGE: {
        const ComboSelInfo* pInfo = reinterpret_cast<const ComboSelInfo*>(lParam);
        // Text and selection are taken during the message, so later changes cannot alter the
        // record; -2 means pCombo was null.
        notices.push_back({pInfo->m_szText, pInfo->m_nIndex, pCombo ? pCombo->GetCurSel() : -2});
        return 0;
    }
    case WM_KEYDOWN:
        keys.push_back({wParam, lParam});
        return 0;
    case WM_QUERYUISTATE:
        // As the manager's dialogs for a mouse user: no focus cues. (Wine
        // keeps no UI state and would answer "shown" for every window.)
        return UISF_HIDEFOCUS;
    case WM_ERASEBKGND:
        // Claims the erase as done, since WM_PAINT covers the whole client area.
        return 1;
    case WM_PAINT: {
        CPaintDC dc(this);
        dc.BitBlt(0, 0, kOwnerWidth, kOwnerHeight, &back, 0, 0, SRCCOPY);
        return 0;
    }
    default:
        if (message == kEndLoopMessage) {
            m_bEndLoop = TRUE;
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
}

bool PumpDialogUntil(HWND hOwner, const std::function<bool()>& done, UINT nTimeoutMs,
                     const std::function<void(const MSG&)>& afterEach)
{
    const double fDeadline = NowMs() + nTimeoutMs;
    for (;;) {
        if (done())
            return true;
        // Checked after done(), so a condition met at the last moment still succeeds, and only
        // between rounds that empty the queue.
        if (NowMs() > fDeadline)
            return false;
        MSG msg;
        while (PeekMessageW(&msg, NULL, 0, 0, PM_REMOVE)) {
            // A message consumed here is not dispatched, yet afterEach and done() still follow it.
            if (!WfxWalkPreTranslate(hOwner, &msg)) {
                TranslateMessage(&msg);
                DispatchMessageW(&msg);
            }
            if (afterEach)
                afterEach(msg);
            if (done())
                return true;
        }
        // Waits at most 5 ms, so the deadline and a condition that depends on time are checked
        // even when no message comes.
        MsgWaitForMultipleObjects(0, NULL, FALSE, 5, QS_ALLINPUT);
    }
}

void PumpDialogFor(HWND hOwner, UINT nMs)
{
    PumpDialogUntil(hOwner, [] { return false; }, nMs);
}

bool WaitUnrolled(HWND hOwner, const CComboBox3& combo, UINT nTimeoutMs)
{
    // GetList() may still be null before the list opens, so it is tested first.
    return PumpDialogUntil(
        hOwner, [&combo] { return combo.GetList() && combo.GetList()->GetStep() > kComboUnrollSteps; }, nTimeoutMs);
}

RECT RectInOwner(HWND hWnd, HWND hOwner)
{
    RECT rc = {};
    RECT rcOwner = {};
    GetWindowRect(hWnd, &rc);
    GetWindowRect(hOwner, &rcOwner);
    // With the owner at 40, 60, a window at 70, 80 comes out at 30, 20.
    OffsetRect(&rc, -rcOwner.left, -rcOwner.top);
    return rc;
}

Pixels Picture(const wchar_t* pszName)
{
    Pixels pixels;
    // A failed read marks the test as failed but lets it go on with whatever pixels holds.
    EXPECT_TRUE(ReadPictureFile(pszName, &pixels)) << Narrow(pszName);
    return pixels;
}
