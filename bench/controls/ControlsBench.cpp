// What one animation frame of each skinned control costs, against one BitBlt
// of the same area as the baseline, measured side by side in one run on the
// control gallery (real controls, composed once before timing):
// - button: one cross-fade step (copy of the snapshot, blend of the look);
// - check box: one fade step (two copies back, two blends, the copy of the
//   check-box rectangle to the window);
// - combo box: one unroll step (move and present the layered list).
// Nothing is decoded, scaled or laid out while frames are timed.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "ComboBox3.h"
#include "ComboBoxList3.h"
#include "DisplayScale.h"
#include "GalleryDriver.h"
#include "SkinConstants.h"

namespace {

constexpr int kBatches = 31;
constexpr int kFramesPerBatch = 200;

double g_fTicksPerUs = 1.0;

double NowUs()
{
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return static_cast<double>(now.QuadPart) / g_fTicksPerUs;
}

// Median time per call of each, in microseconds, timed in alternating
// batches so that both see the same machine state.
void TimeSideBySide(const std::function<void()>& frame, const std::function<void()>& baseline, double* pFrameUs,
                    double* pBaselineUs)
{
    std::vector<double> frames;
    std::vector<double> baselines;
    for (int batch = 0; batch < kBatches; ++batch) {
        double t0 = NowUs();
        for (int i = 0; i < kFramesPerBatch; ++i)
            frame();
        GdiFlush();
        double t1 = NowUs();
        for (int i = 0; i < kFramesPerBatch; ++i)
            baseline();
        GdiFlush();
        double t2 = NowUs();
        frames.push_back((t1 - t0) / kFramesPerBatch);
        baselines.push_back((t2 - t1) / kFramesPerBatch);
    }
    std::sort(frames.begin(), frames.end());
    std::sort(baselines.begin(), baselines.end());
    *pFrameUs = frames[frames.size() / 2];
    *pBaselineUs = baselines[baselines.size() / 2];
}

void Report(const char* pszWhat, int nWidth, int nHeight, double fFrameUs, double fBaselineUs)
{
    printf("%-28s %4d x %-4d  frame %8.2f us   BitBlt %8.2f us   ratio %5.2f\n", pszWhat, nWidth, nHeight, fFrameUs,
           fBaselineUs, fFrameUs / fBaselineUs);
}

void MeasureAt(float fScale)
{
    g_fDisplayScale = g_fTextScale = fScale;
    printf("-- display scale %.2f --\n", fScale);
    auto pGallery = OpenGallery();
    if (!pGallery) {
        printf("the gallery could not be opened\n");
        return;
    }
    CGalleryDialog& gallery = *pGallery;
    double fFrame = 0;
    double fBaseline = 0;

    // Button: the timer's blended steps 2 to 4, over and over.
    CGdipButton& ok = gallery.m_btnOK;
    ok.SendMessage(WM_MOUSEHOVER);
    int nStep = 2;
    TimeSideBySide(
        [&] {
            ok.m_nStep = nStep;
            ok.SendMessage(WM_TIMER, kButtonFadeTimer.nId);
            nStep = nStep == 4 ? 2 : nStep + 1;
        },
        [&] { ok.m_dcFrame.BitBlt(0, 0, ok.m_nWidth, ok.m_nHeight, &ok.m_dcLook[0], 0, 0, SRCCOPY); }, &fFrame,
        &fBaseline);
    Report("button cross-fade step", ok.m_nWidth, ok.m_nHeight, fFrame, fBaseline);
    // The same step's copy and blend alone, without the message and the
    // invalidation around them.
    TimeSideBySide(
        [&] {
            ok.m_dcFrame.BitBlt(0, 0, ok.m_nWidth, ok.m_nHeight, &ok.m_dcPrev, 0, 0, SRCCOPY);
            ok.m_dcFrame.AlphaBlend(0, 0, ok.m_nWidth, ok.m_nHeight, &ok.m_dcLook[1], 0, 0, 102, FALSE);
        },
        [&] { ok.m_dcFrame.BitBlt(0, 0, ok.m_nWidth, ok.m_nHeight, &ok.m_dcLook[0], 0, 0, SRCCOPY); }, &fFrame,
        &fBaseline);
    Report("  copy and blend only", ok.m_nWidth, ok.m_nHeight, fFrame, fBaseline);
    ok.KillTimer(kButtonFadeTimer.nId);

    // Check box: a fade is its first frame and four timer steps.
    CCheckBoxSkin& box = gallery.m_checkBox;
    const CCheckBoxSkin::Area whole = box.WholeRect();
    int nFrame = 0;
    TimeSideBySide(
        [&] {
            if (nFrame++ % kFadeSteps == 0)
                box.ChangeState((nFrame / kFadeSteps) % 2 ? 3 : 2, true);
            else
                box.OnFadeTimer();
        },
        [&] {
            BitBlt(gallery.m_windowDC.get(), whole.x, whole.y, whole.width, whole.height, gallery.m_dcBack,
                   whole.x, whole.y, SRCCOPY);
        },
        &fFrame, &fBaseline);
    Report("check-box fade step", whole.width, whole.height, fFrame, fBaseline);
    // The same step's copies and blends alone, on surfaces of the check box's
    // kinds and sizes: box and label back from their snapshots, the targets
    // blended over them, the whole rectangle to the window.
    {
        const CCheckBoxSkin::Area label = box.LabelRect();
        const int nCell = box.CellWidth();
        const int nCellHeight = box.CellHeight();
        CSurfaceDC boxFrom, boxTarget, labelFrom, labelTarget;
        boxFrom.Create(nullptr, nCell, nCellHeight);
        labelFrom.Create(nullptr, label.width, label.height);
        boxTarget.Create32(nCell, nCellHeight, 0xFF404040);
        labelTarget.Create32(label.width, label.height, 0xFF404040);
        CDC* pBack = &gallery.m_dcBack;
        TimeSideBySide(
            [&] {
                pBack->BitBlt(box.BoxX(), box.BoxY(), nCell, nCellHeight, &boxFrom, 0, 0, SRCCOPY);
                pBack->BitBlt(label.x, label.y, label.width, label.height, &labelFrom, 0, 0, SRCCOPY);
                pBack->AlphaBlend(box.BoxX(), box.BoxY(), nCell, nCellHeight, &boxTarget, 0, 0, 153);
                pBack->AlphaBlend(label.x, label.y, label.width, label.height, &labelTarget, 0, 0, 153);
                BitBlt(gallery.m_windowDC.get(), whole.x, whole.y, whole.width, whole.height, pBack->GetSafeHdc(),
                       whole.x, whole.y, SRCCOPY);
            },
            [&] {
                BitBlt(gallery.m_windowDC.get(), whole.x, whole.y, whole.width, whole.height,
                       gallery.m_dcBack, whole.x, whole.y, SRCCOPY);
            },
            &fFrame, &fBaseline);
        Report("  copy and blend only", whole.width, whole.height, fFrame, fBaseline);
    }
    gallery.KillTimer(kCheckBoxFadeTimer.nId);

    // Combo box: the nineteen partial steps of unrolling a list, each list
    // opened (untimed) before its steps are timed.
    CComboBox3* pCombo = gallery.m_pCombo.get();
    if (!pCombo) {
        printf("combo unroll step: no combo box\n");
        return;
    }
    const ComboMetrics& metrics = pCombo->Metrics();
    const int nListHeight = pCombo->GetCount() * metrics.nRowHeight + metrics.nBottomHeight;
    CSurfaceDC source;
    CSurfaceDC target;
    source.Create32(metrics.nListWidth, nListHeight, 0xFF000000);
    target.Create32(metrics.nListWidth, nListHeight, 0xFF000000);
    constexpr int kPartialSteps = 19;
    std::vector<double> frames;
    std::vector<double> baselines;
    for (int batch = 0; batch < kBatches; ++batch) {
        if (!pCombo->OpenList() || !pCombo->GetList()) {
            printf("combo unroll step: the list could not be opened\n");
            return;
        }
        CComboBoxList3* pList = pCombo->GetList();
        pList->KillTimer(kComboUnrollTimer.nId);
        const double t0 = NowUs();
        for (int i = 0; i < kPartialSteps; ++i)
            pList->SendMessage(WM_TIMER, kComboUnrollTimer.nId);
        GdiFlush();
        const double t1 = NowUs();
        for (int i = 0; i < kPartialSteps; ++i)
            target.BitBlt(0, 0, metrics.nListWidth, nListHeight, &source, 0, 0, SRCCOPY);
        GdiFlush();
        const double t2 = NowUs();
        frames.push_back((t1 - t0) / kPartialSteps);
        baselines.push_back((t2 - t1) / kPartialSteps);
    }
    std::sort(frames.begin(), frames.end());
    std::sort(baselines.begin(), baselines.end());
    Report("combo unroll step", metrics.nListWidth, nListHeight, frames[frames.size() / 2],
           baselines[baselines.size() / 2]);

    // Where an unroll step's time goes: the layered window's update from the
    // list picture (its copy and blend), and the move of the window.
    CComboBoxList3* pList = pCombo->GetList();
    const CSurfaceDC& picture = pList->ListPicture();
    RECT rcList;
    pList->GetWindowRect(&rcList);
    auto baseline = [&] { target.BitBlt(0, 0, metrics.nListWidth, nListHeight, &source, 0, 0, SRCCOPY); };
    TimeSideBySide(
        [&] {
            POINT ptSource = {0, 0};
            SIZE size = {metrics.nListWidth, nListHeight};
            BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
            ::UpdateLayeredWindow(pList->m_hWnd, nullptr, nullptr, &size, picture, &ptSource, 0, &blend, ULW_ALPHA);
        },
        baseline, &fFrame, &fBaseline);
    Report("  layered update only", metrics.nListWidth, nListHeight, fFrame, fBaseline);
    int nToggle = 0;
    TimeSideBySide(
        [&] {
            pList->MoveWindow(rcList.left, rcList.top, metrics.nListWidth, nListHeight - (nToggle++ & 1), TRUE);
        },
        baseline, &fFrame, &fBaseline);
    Report("  window move only", metrics.nListWidth, nListHeight, fFrame, fBaseline);
    pList->ShowWindow(SW_HIDE);
}

}  // namespace

int wmain()
{
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    g_fTicksPerUs = static_cast<double>(frequency.QuadPart) / 1e6;
    const CGdiplusSession gdiplus = StartGdiplus();
    if (!gdiplus)
        return 1;
    printf("median of %d batches of %d frames; baseline: one BitBlt of the same area\n", kBatches, kFramesPerBatch);
    MeasureAt(1.0f);
    MeasureAt(1.25f);
    return 0;
}
