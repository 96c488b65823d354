// What setting up the skin costs: decoding and scaling every picture at
// scale 1.25 and composing the settings page's texts into its back buffer,
// against decoding the same pictures without scaling. The texts are the real
// page's: CWelcomeDlg's own drawing, on a settings page made without a modal
// loop, drawn again over a fresh copy of its background at every run.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <memory>
#include <vector>

#include "BenchClock.h"
#include "ComposedPage.h"
#include "DialogHost.h"
#include "DialogState.h"
#include "DisplayScale.h"
#include "ImageResources.h"
#include "ImageScaling.h"
#include "OffscreenSurface.h"
#include "SkinPictureTable.h"

namespace {

const int kWarmUpRuns = 3;
const int kRuns = 50;

const size_t kPictureCount = std::size(kSkinPictures);

// Decoding only: the baseline.
bool DecodeAll()
{
    for (const SkinPicture& picture : kSkinPictures) {
        CGdiplusBitmap bitmap;
        if (!LoadBitmapResource(bitmap.receive(), picture.pszName, L"IMAGE", GetModuleHandleW(NULL)))
            return false;
    }
    return true;
}

// Decoding and scaling as the windows do it: the background into an image
// surface and a back buffer, every other picture into a scaled GDI bitmap.
// The BKGND_LARGE pair is handed back; each picture's time is added to its
// series.
bool DecodeAndScaleAll(CSurfaceDC* pImage, CSurfaceDC* pBack, std::vector<double>* pPictureMs)
{
    for (size_t i = 0; i < kPictureCount; ++i) {
        const wchar_t* pszName = kSkinPictures[i].pszName;
        const double tStart = NowMs();
        CGdiplusBitmap bitmap;
        if (!LoadBitmapResource(bitmap.receive(), pszName, L"IMAGE", GetModuleHandleW(NULL)))
            return false;
        bool bMade = false;
        if (wcscmp(pszName, L"BKGND_LARGE") == 0) {
            bMade = CreateImageDCPair(bitmap.get(), nullptr, nullptr, pImage, pBack);
        } else {
            CGdiObjectHandle<HBITMAP> scaled;
            bMade = CreateScaledHBitmap(bitmap.get(), g_fDisplayScale, scaled.receive());
        }
        if (!bMade)
            return false;
        pPictureMs[i].push_back(NowMs() - tStart);
    }
    return true;
}

struct Series {
    const char* pszName;
    std::vector<double> ms;

    double Median() const
    {
        std::vector<double> sorted(ms);
        std::sort(sorted.begin(), sorted.end());
        const size_t n = sorted.size();
        return n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
    }
    double Min() const { return *std::min_element(ms.begin(), ms.end()); }
    double Max() const { return *std::max_element(ms.begin(), ms.end()); }
};

}  // namespace

int wmain()
{
    const CGdiplusSession gdiplus = StartGdiplus();
    if (!gdiplus) {
        std::fprintf(stderr, "GDI+ did not start\n");
        return 1;
    }
    SetDialogScale(1.25f);
    InitDialogTexts(L"");

    Series baseline = {"decode every picture (baseline)", {}};
    Series scaling = {"decode + scale every picture at 1.25", {}};
    Series texts = {"compose the settings page's texts", {}};
    Series total = {"decode + scale + texts (one set-up)", {}};
    std::vector<double> pictureMs[kPictureCount];
    // The settings page with reminders on, as the dialog composes it; the
    // hours line shows what the prefix's registry holds (none: 0).
    auto page = std::make_unique<CComposedPage>();
    bool bOk = page->Compose(DialogStateSettingsOn) != FALSE;
    for (int nRun = 0; nRun < kWarmUpRuns + kRuns && bOk; ++nRun) {
        const double t0 = NowMs();
        bOk = DecodeAll();
        const double t1 = NowMs();

        CSurfaceDC image;  // freed at the end of the run, outside the timings
        CSurfaceDC back;
        const double t2 = NowMs();
        bOk = bOk && DecodeAndScaleAll(&image, &back, pictureMs);
        const double t3 = NowMs();
        page->RestoreBackground();
        const double t4 = NowMs();
        bOk = bOk && page->DrawTexts();
        const double t5 = NowMs();

        if (nRun >= kWarmUpRuns) {
            baseline.ms.push_back(t1 - t0);
            scaling.ms.push_back(t3 - t2);
            texts.ms.push_back(t5 - t4);
            total.ms.push_back((t3 - t2) + (t5 - t4));
        }
    }
    page.reset();
    if (!bOk) {
        std::fprintf(stderr, "a picture or a text could not be made\n");
        return 1;
    }

    std::printf("Skin set-up at display scale 1.25, %d runs after %d warm-up runs (ms)\n", kRuns, kWarmUpRuns);
    std::printf("%-40s %9s %9s %9s\n", "", "median", "min", "max");
    for (const Series* pSeries : {&baseline, &scaling, &texts, &total})
        std::printf("%-40s %9.2f %9.2f %9.2f\n", pSeries->pszName, pSeries->Median(), pSeries->Min(), pSeries->Max());
    std::printf("ratio of one set-up to the baseline (medians): %.2f\n", total.Median() / baseline.Median());

    // Where the scaling time goes (the warm-up runs included: medians).
    std::printf("\ndecode + scale per picture, median (ms)\n");
    for (size_t i = 0; i < kPictureCount; ++i) {
        Series picture = {nullptr, pictureMs[i]};
        std::printf("  %-22ls %8.2f\n", kSkinPictures[i].pszName, picture.Median());
    }
    return 0;
}
