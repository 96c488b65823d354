// What opening a dialog of the manager costs: for each page (1 to 3) and a
// result message (4), the time from DoModal to the end of the fade-in (the
// window enabled and no longer layered) and the process's peak working set,
// against a bare dialog made from the same template, sized to the same
// background and faded in by the same effect, but without pictures, texts or
// controls; and against the same dialog showing the page's background and one
// line of GDI+ text, which tells the platform's own cost of drawing apart from
// the manager's. All run side by side at display scales 1.0, 1.25 and 2.0.
//
// Times are taken in this process, each dialog opened and closed several
// times (warm: pictures, fonts and GDI+ already touched). Memory is taken in
// a fresh process per dialog (this program started again with -child), as
// the manager shows its dialog in a process of its own and the peak working
// set only ever grows; that process also gives the time of a dialog opened
// cold. Where the dialog's time goes is timed on the same run (the
// template, OnInitDialog, showing up to the first fade tick, the remaining
// ticks) and apart (a page's PaintPage, its texts alone, InitControls).
#include <windows.h>

#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "BenchClock.h"
#include "ComposedPage.h"
#include "DialogHost.h"
#include "DialogState.h"
#include "DisplayScale.h"
#include "FadeDialogEffect.h"
#include "MessageDlg.h"
#include "PictureAndLine.h"
#include "ResourceCounters.h"
#include "SkinConstants.h"
#include "WelcomeDlg.h"
#include "resource.h"

namespace {

constexpr int kWarmUpRuns = 2;
constexpr int kRuns = 15;
constexpr int kColdRuns = 5;  // fresh processes per dialog and variant

const float kScales[] = {1.0f, 1.25f, 2.0f};

struct DialogCase {
    const char* pszName;
    int nState;
};

const DialogCase kCases[] = {
    {"reminder page (1)", DialogStateRemind},
    {"settings page, on (2)", DialogStateSettingsOn},
    {"settings page, off (3)", DialogStateSettingsOff},
    {"result message (4)", DialogStateRemindTurnedOff},
};

bool IsPage(int nState)
{
    return nState >= DialogStateRemind && nState <= DialogStateSettingsOff;
}

// Faded in, as the dialog tests wait for it: enabled and no longer layered.
bool FadedIn(HWND hWnd)
{
    return ::IsWindowEnabled(hWnd) && !(::GetWindowLongW(hWnd, GWL_EXSTYLE) & WS_EX_LAYERED);
}

struct OpenTimes {
    double tConstruct = 0;   // making the object, before DoModal (a duration)
    double tDoModal = 0;     // DoModal called
    double tInitStart = 0;   // OnInitDialog entered
    double tInitEnd = 0;     // OnInitDialog returned
    double tFirstTick = 0;   // the first fade-in tick arrived
    double tReady = 0;       // faded in
    int nWidth = 0;          // the window's size when faded in
    int nHeight = 0;

    double Total() const { return tReady - tDoModal; }
};

// A dialog whose opening is timed: OnInitDialog and the fade-in timer are
// watched, and the dialog closes itself (WM_CLOSE: no fade-out) as soon as
// it has faded in.
template <class TDialog>
class CTimedDialog : public TDialog {
public:
    using TDialog::TDialog;

    OpenTimes m_times;

protected:
    BOOL OnInitDialog() override
    {
        m_times.tInitStart = NowMs();
        const BOOL bResult = TDialog::OnInitDialog();
        m_times.tInitEnd = NowMs();
        return bResult;
    }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        const bool bFadeTick = message == WM_TIMER && wParam == kDialogFadeInTimer.nId && m_times.tReady == 0;
        if (bFadeTick && m_times.tFirstTick == 0)
            m_times.tFirstTick = NowMs();
        const LRESULT result = TDialog::WindowProc(message, wParam, lParam);
        if (bFadeTick && this->m_hWnd && FadedIn(this->m_hWnd)) {
            m_times.tReady = NowMs();
            RECT rc = {};
            ::GetWindowRect(this->m_hWnd, &rc);
            m_times.nWidth = rc.right - rc.left;
            m_times.nHeight = rc.bottom - rc.top;
            this->PostMessage(WM_CLOSE);
        }
        return result;
    }
};

// The baseline: the dialog's own template, its window size and the same fade
// started in OnInitDialog, and nothing else.
class CBareFadeDialog : public CDialog {
public:
    CBareFadeDialog(UINT nTemplate, int nWidth, int nHeight) : CDialog(nTemplate), m_nWidth(nWidth), m_nHeight(nHeight)
    {
    }

protected:
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, m_nWidth, m_nHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        m_fade.StartFadeIn(m_hWnd);
        return TRUE;
    }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_TIMER && wParam == kDialogFadeInTimer.nId) {
            m_fade.OnFadeInTimer();
            return 0;
        }
        return CDialog::WindowProc(message, wParam, lParam);
    }

private:
    int m_nWidth;
    int m_nHeight;
    CFadeDialogEffect m_fade;
};

// The second baseline: the bare dialog showing the page's background picture
// and one line of GDI+ text, composed when it opens.
class CPictureFadeDialog : public CBareFadeDialog {
public:
    CPictureFadeDialog(UINT nTemplate, int nWidth, int nHeight)
        : CBareFadeDialog(nTemplate, nWidth, nHeight), m_nWidth(nWidth), m_nHeight(nHeight)
    {
    }

protected:
    BOOL OnInitDialog() override
    {
        const BOOL bResult = CBareFadeDialog::OnInitDialog();
        m_picture.Compose(IsPage(g_nDialogState) ? L"BKGND_LARGE" : L"BKGND_SMALL", ::GetModuleHandleW(nullptr),
                          g_fDisplayScale, m_nWidth, m_nHeight);
        return bResult;
    }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_ERASEBKGND) {
            m_picture.Paint(reinterpret_cast<HDC>(wParam));
            return TRUE;
        }
        return CBareFadeDialog::WindowProc(message, wParam, lParam);
    }

private:
    int m_nWidth;
    int m_nHeight;
    CPictureAndLine m_picture;
};

template <class TDialog, class... Args>
OpenTimes OpenOnce(Args... args)
{
    const double tStart = NowMs();
    CTimedDialog<TDialog> dialog(args...);
    dialog.m_times.tConstruct = NowMs() - tStart;
    dialog.m_times.tDoModal = NowMs();
    dialog.DoModal();
    return dialog.m_times;
}

// The manager's dialog for the state, opened as the dialog thread opens it.
OpenTimes OpenRealDialog(int nState)
{
    g_nDialogState = nState;
    if (IsPage(nState))
        return OpenOnce<CWelcomeDlg>();
    return OpenOnce<CMessageDlg>();
}

OpenTimes OpenBareDialog(int nState, int nWidth, int nHeight)
{
    g_nDialogState = nState;
    return OpenOnce<CBareFadeDialog>(static_cast<UINT>(IsPage(nState) ? IDD_WELCOME : IDD_MESSAGE), nWidth,
                                     nHeight);
}

OpenTimes OpenPictureDialog(int nState, int nWidth, int nHeight)
{
    g_nDialogState = nState;
    return OpenOnce<CPictureFadeDialog>(static_cast<UINT>(IsPage(nState) ? IDD_WELCOME : IDD_MESSAGE), nWidth,
                                        nHeight);
}

// What a fresh process opens: the manager's dialog or one of the baselines.
enum class Variant { kReal, kBare, kPicture };
const wchar_t* const kVariantNames[] = {L"real", L"bare", L"picture"};

// PaintPage and InitControls as OnInitDialog runs them, one after the other
// right after binding the controls, timed on a dialog made without a loop
// and never faded in (the template shows it; it is hidden at once).
class CPageSetUpProbe : public CWelcomeDlg {
public:
    double m_fPaintMs = 0;
    double m_fControlsMs = 0;

protected:
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();  // the controls bound, nothing of the opening
        HMODULE hModule = ::GetModuleHandleW(nullptr);
        const double tStart = NowMs();
        PaintPage(hModule);
        const double tPainted = NowMs();
        InitControls(hModule);
        m_fControlsMs = NowMs() - tPainted;
        m_fPaintMs = tPainted - tStart;
        m_bReleased = FALSE;  // everything goes on WM_DESTROY as usual
        return TRUE;
    }
};

bool TimePageSetUp(int nPage, double* pfPaintMs, double* pfControlsMs)
{
    g_nDialogState = nPage;
    CPageSetUpProbe probe;
    if (!probe.CreateHidden())
        return false;
    *pfPaintMs = probe.m_fPaintMs;
    *pfControlsMs = probe.m_fControlsMs;
    return true;
}

// The page's texts alone, drawn again over a fresh copy of the background.
double TimePageTexts(int nPage)
{
    CComposedPage page;
    if (!page.Compose(nPage))
        return -1;
    page.RestoreBackground();
    const double tStart = NowMs();
    page.DrawTexts();
    return NowMs() - tStart;
}

// ---- Memory, in a fresh process per dialog -------------------------------

struct MemorySample {
    double fOpenMs = 0;           // DoModal to faded in, cold
    SIZE_T nPeakBefore = 0;       // PeakWorkingSetSize before DoModal
    SIZE_T nWorkingSetBefore = 0; // WorkingSetSize before DoModal
    SIZE_T nPeakAfter = 0;        // PeakWorkingSetSize after the dialog
    SIZE_T nPrivateBefore = 0;    // committed private bytes before DoModal
    SIZE_T nPrivateReady = 0;     // the same when faded in
};

PROCESS_MEMORY_COUNTERS MemoryCounters()
{
    PROCESS_MEMORY_COUNTERS counters = {};
    counters.cb = sizeof(counters);
    ::GetProcessMemoryInfo(::GetCurrentProcess(), &counters, sizeof(counters));
    return counters;
}

// The committed private bytes when the dialog has faded in: sampled on the
// dialog's own thread, at the tick that ends the fade.
SIZE_T g_nPrivateReady = 0;

template <class TDialog>
class CSampledDialog : public CTimedDialog<TDialog> {
public:
    using CTimedDialog<TDialog>::CTimedDialog;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        const bool bWasReady = this->m_times.tReady != 0;
        const LRESULT result = CTimedDialog<TDialog>::WindowProc(message, wParam, lParam);
        if (!bWasReady && this->m_times.tReady != 0)
            g_nPrivateReady = CommittedPrivateBytes();
        return result;
    }
};

template <class TDialog, class... Args>
double OpenSampled(Args... args)
{
    CSampledDialog<TDialog> dialog(args...);
    dialog.m_times.tDoModal = NowMs();
    dialog.DoModal();
    return dialog.m_times.Total();
}

// The child's work: one dialog, its figures on standard output.
int RunChild(int nState, Variant variant, float fScale, int nWidth, int nHeight)
{
    SetDialogScale(fScale);
    InitDialogTexts(L"");
    g_nDialogState = nState;
    MemorySample sample;
    const PROCESS_MEMORY_COUNTERS before = MemoryCounters();
    sample.nPeakBefore = before.PeakWorkingSetSize;
    sample.nWorkingSetBefore = before.WorkingSetSize;
    sample.nPrivateBefore = CommittedPrivateBytes();
    const UINT nTemplate = static_cast<UINT>(IsPage(nState) ? IDD_WELCOME : IDD_MESSAGE);
    if (variant == Variant::kBare)
        sample.fOpenMs = OpenSampled<CBareFadeDialog>(nTemplate, nWidth, nHeight);
    else if (variant == Variant::kPicture)
        sample.fOpenMs = OpenSampled<CPictureFadeDialog>(nTemplate, nWidth, nHeight);
    else if (IsPage(nState))
        sample.fOpenMs = OpenSampled<CWelcomeDlg>();
    else
        sample.fOpenMs = OpenSampled<CMessageDlg>();
    sample.nPeakAfter = MemoryCounters().PeakWorkingSetSize;
    sample.nPrivateReady = g_nPrivateReady;
    char szLine[256];
    const int nLength = std::snprintf(szLine, sizeof(szLine), "%.3f %llu %llu %llu %llu %llu\n", sample.fOpenMs,
                                      static_cast<unsigned long long>(sample.nPeakBefore),
                                      static_cast<unsigned long long>(sample.nWorkingSetBefore),
                                      static_cast<unsigned long long>(sample.nPeakAfter),
                                      static_cast<unsigned long long>(sample.nPrivateBefore),
                                      static_cast<unsigned long long>(sample.nPrivateReady));
    DWORD dwWritten = 0;
    ::WriteFile(::GetStdHandle(STD_OUTPUT_HANDLE), szLine, static_cast<DWORD>(nLength), &dwWritten, nullptr);
    return sample.fOpenMs > 0 ? 0 : 1;
}

// Runs this program again for one dialog and reads its figures; FALSE when
// it failed.
bool RunInChild(int nState, Variant variant, float fScale, int nWidth, int nHeight, MemorySample* pSample)
{
    wchar_t szPath[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, szPath, MAX_PATH);
    wchar_t szCommand[MAX_PATH + 100];
    std::swprintf(szCommand, sizeof(szCommand) / sizeof(szCommand[0]), L"\"%ls\" -child %d %ls %.2f %d %d", szPath,
                  nState, kVariantNames[static_cast<int>(variant)], static_cast<double>(fScale), nWidth, nHeight);

    SECURITY_ATTRIBUTES inherit = {sizeof(inherit), nullptr, TRUE};
    HANDLE hRead = nullptr;
    HANDLE hWrite = nullptr;
    if (!::CreatePipe(&hRead, &hWrite, &inherit, 0))
        return false;
    ::SetHandleInformation(hRead, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = hWrite;
    startup.hStdError = ::GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION process = {};
    const BOOL bStarted =
        ::CreateProcessW(szPath, szCommand, nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process);
    ::CloseHandle(hWrite);
    std::string output;
    if (bStarted) {
        char buffer[256];
        DWORD dwRead = 0;
        while (::ReadFile(hRead, buffer, sizeof(buffer), &dwRead, nullptr) && dwRead)
            output.append(buffer, dwRead);
        ::WaitForSingleObject(process.hProcess, 30000);
        ::CloseHandle(process.hThread);
        ::CloseHandle(process.hProcess);
    }
    ::CloseHandle(hRead);
    unsigned long long values[5] = {};
    if (!bStarted
        || std::sscanf(output.c_str(), "%lf %llu %llu %llu %llu %llu", &pSample->fOpenMs, &values[0], &values[1],
                       &values[2], &values[3], &values[4])
               != 6)
        return false;
    pSample->nPeakBefore = values[0];
    pSample->nWorkingSetBefore = values[1];
    pSample->nPeakAfter = values[2];
    pSample->nPrivateBefore = values[3];
    pSample->nPrivateReady = values[4];
    return true;
}

double Mb(double fBytes)
{
    return fBytes / (1024.0 * 1024.0);
}

// ---- One scale ---------------------------------------------------------------

struct CaseFigures {
    std::vector<OpenTimes> real;
    std::vector<OpenTimes> bare;
    std::vector<OpenTimes> picture;
    double fPaintPageMs = 0;  // pages only: PaintPage, InitControls, the texts alone
    double fControlsMs = 0;
    double fTextsMs = 0;
    std::vector<MemorySample> realMemory;
    std::vector<MemorySample> bareMemory;
    std::vector<MemorySample> pictureMemory;
};

template <class F>
double MedianOf(const std::vector<OpenTimes>& runs, F value)
{
    std::vector<double> values;
    for (const OpenTimes& times : runs)
        values.push_back(value(times));
    return Median(values);
}

template <class F>
double MedianOf(const std::vector<MemorySample>& samples, F value)
{
    std::vector<double> values;
    for (const MemorySample& sample : samples)
        values.push_back(value(sample));
    return Median(values);
}

bool MeasureScale(float fScale, CaseFigures (&figures)[std::size(kCases)])
{
    SetDialogScale(fScale);
    for (size_t i = 0; i < std::size(kCases); ++i) {
        const int nState = kCases[i].nState;
        CaseFigures& f = figures[i];
        for (int nRun = 0; nRun < kWarmUpRuns + kRuns; ++nRun) {
            const OpenTimes real = OpenRealDialog(nState);
            const OpenTimes bare = OpenBareDialog(nState, real.nWidth, real.nHeight);
            const OpenTimes picture = OpenPictureDialog(nState, real.nWidth, real.nHeight);
            if (real.tReady == 0 || bare.tReady == 0 || picture.tReady == 0) {
                std::fprintf(stderr, "%s did not fade in\n", kCases[i].pszName);
                return false;
            }
            if (nRun >= kWarmUpRuns) {
                f.real.push_back(real);
                f.bare.push_back(bare);
                f.picture.push_back(picture);
            }
        }
        if (IsPage(nState)) {
            std::vector<double> paint;
            std::vector<double> controls;
            std::vector<double> texts;
            for (int nRun = 0; nRun < kWarmUpRuns + kRuns; ++nRun) {
                double fPaint = 0;
                double fControls = 0;
                const double fTexts = TimePageTexts(nState);
                if (!TimePageSetUp(nState, &fPaint, &fControls) || fTexts < 0) {
                    std::fprintf(stderr, "%s could not be composed\n", kCases[i].pszName);
                    return false;
                }
                if (nRun >= kWarmUpRuns) {
                    paint.push_back(fPaint);
                    controls.push_back(fControls);
                    texts.push_back(fTexts);
                }
            }
            f.fPaintPageMs = Median(paint);
            f.fControlsMs = Median(controls);
            f.fTextsMs = Median(texts);
        }
        const int nWidth = f.real.front().nWidth;
        const int nHeight = f.real.front().nHeight;
        for (int nRun = 0; nRun < kColdRuns; ++nRun) {
            MemorySample real;
            MemorySample bare;
            MemorySample picture;
            if (!RunInChild(nState, Variant::kReal, fScale, nWidth, nHeight, &real)
                || !RunInChild(nState, Variant::kBare, fScale, nWidth, nHeight, &bare)
                || !RunInChild(nState, Variant::kPicture, fScale, nWidth, nHeight, &picture)) {
                std::fprintf(stderr, "%s: the fresh process failed\n", kCases[i].pszName);
                return false;
            }
            f.realMemory.push_back(real);
            f.bareMemory.push_back(bare);
            f.pictureMemory.push_back(picture);
        }
    }
    return true;
}

void Report(float fScale, const CaseFigures (&figures)[std::size(kCases)])
{
    std::printf("\n== Display scale %.2f ==\n", static_cast<double>(fScale));
    std::printf("DoModal to the end of the fade-in, median of %d runs after %d warm-up runs (ms)\n", kRuns,
                kWarmUpRuns);
    std::printf("%-24s %9s %9s %9s %9s %9s %9s\n", "", "size", "dialog", "bare", "ratio", "picture", "ratio");
    for (size_t i = 0; i < std::size(kCases); ++i) {
        const CaseFigures& f = figures[i];
        const double fReal = MedianOf(f.real, [](const OpenTimes& t) { return t.Total(); });
        const double fBare = MedianOf(f.bare, [](const OpenTimes& t) { return t.Total(); });
        const double fPicture = MedianOf(f.picture, [](const OpenTimes& t) { return t.Total(); });
        char szSize[32];
        std::snprintf(szSize, sizeof(szSize), "%dx%d", f.real.front().nWidth, f.real.front().nHeight);
        std::printf("%-24s %9s %9.1f %9.1f %9.2f %9.1f %9.2f\n", kCases[i].pszName, szSize, fReal, fBare,
                    Ratio(fReal, fBare), fPicture, Ratio(fReal, fPicture));
    }

    std::printf("\nWhere the time goes, medians (ms), dialog / bare: DoModal to OnInitDialog (template),\n"
                "OnInitDialog, its end to the first fade tick (showing, first paints, one timer period), the\n"
                "other ticks; the dialog object made before DoModal (construct); timed apart, pages only:\n"
                "PaintPage, of it the texts, InitControls, and the rest of OnInitDialog by difference\n");
    std::printf("%-24s %13s %13s %13s %13s %9s | %9s %9s %9s %9s\n", "", "template", "OnInitDialog", "to 1st tick",
                "other ticks", "construct", "PaintPage", "of texts", "controls", "rest");
    for (size_t i = 0; i < std::size(kCases); ++i) {
        const CaseFigures& f = figures[i];
        auto phase = [](const std::vector<OpenTimes>& runs, double OpenTimes::*pFrom, double OpenTimes::*pTo) {
            return MedianOf(runs, [=](const OpenTimes& t) { return t.*pTo - t.*pFrom; });
        };
        char szCells[4][32];
        const struct {
            double OpenTimes::*pFrom;
            double OpenTimes::*pTo;
        } phases[] = {{&OpenTimes::tDoModal, &OpenTimes::tInitStart},
                      {&OpenTimes::tInitStart, &OpenTimes::tInitEnd},
                      {&OpenTimes::tInitEnd, &OpenTimes::tFirstTick},
                      {&OpenTimes::tFirstTick, &OpenTimes::tReady}};
        for (int p = 0; p < 4; ++p)
            std::snprintf(szCells[p], sizeof(szCells[p]), "%.1f / %.1f", phase(f.real, phases[p].pFrom, phases[p].pTo),
                          phase(f.bare, phases[p].pFrom, phases[p].pTo));
        const double fConstruct = MedianOf(f.real, [](const OpenTimes& t) { return t.tConstruct; });
        std::printf("%-24s %13s %13s %13s %13s %9.1f |", kCases[i].pszName, szCells[0], szCells[1], szCells[2],
                    szCells[3], fConstruct);
        if (IsPage(kCases[i].nState)) {
            const double fInit = MedianOf(f.real, [](const OpenTimes& t) { return t.tInitEnd - t.tInitStart; });
            std::printf(" %9.1f %9.2f %9.1f %9.1f\n", f.fPaintPageMs, f.fTextsMs, f.fControlsMs,
                        fInit - f.fPaintPageMs - f.fControlsMs);
        } else {
            std::printf(" %9s %9s %9s %9s\n", "-", "-", "-", "-");
        }
    }

    std::printf("\nOne dialog in a fresh process, median of %d processes each\n", kColdRuns);
    std::printf("%-24s %34s %34s %34s %34s\n", "", "open, cold (ms)", "peak working set (MB)",
                "over start-up (MB)", "private grown (MB)");
    std::printf("%-24s %34s %34s %34s %34s\n", "", "dialog  bare ratio   pic ratio", "dialog  bare ratio   pic ratio",
                "dialog  bare ratio   pic ratio", "dialog  bare ratio   pic ratio");
    for (size_t i = 0; i < std::size(kCases); ++i) {
        const CaseFigures& f = figures[i];
        auto open = [](const MemorySample& s) { return s.fOpenMs; };
        auto peak = [](const MemorySample& s) { return Mb(static_cast<double>(s.nPeakAfter)); };
        auto grown = [](const MemorySample& s) {
            return Mb(static_cast<double>(s.nPeakAfter) - static_cast<double>(s.nWorkingSetBefore));
        };
        auto privateReady = [](const MemorySample& s) {
            return Mb(static_cast<double>(s.nPrivateReady) - static_cast<double>(s.nPrivateBefore));
        };
        std::printf("%-24s", kCases[i].pszName);
        for (auto value : {+open, +peak, +grown, +privateReady}) {
            const double fReal = MedianOf(f.realMemory, value);
            const double fBare = MedianOf(f.bareMemory, value);
            const double fPicture = MedianOf(f.pictureMemory, value);
            std::printf("  %6.1f %6.1f %5.2f %6.1f %5.2f", fReal, fBare, Ratio(fReal, fBare), fPicture,
                        Ratio(fReal, fPicture));
        }
        std::printf("\n");
    }
    // Whether the peak working set rose during the dialog at all, or was the
    // start-up's already.
    int nRose = 0;
    int nSamples = 0;
    for (const CaseFigures& f : figures) {
        for (const auto* pSamples : {&f.realMemory, &f.bareMemory, &f.pictureMemory}) {
            for (const MemorySample& s : *pSamples) {
                nRose += s.nPeakAfter > s.nPeakBefore;
                ++nSamples;
            }
        }
    }
    std::printf("the peak working set rose during the dialog in %d of %d processes\n", nRose, nSamples);
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    // The pointer away from where the dialogs open (centred), so that no
    // hover look starts while they fade in.
    ::SetCursorPos(0, 0);

    if (argc == 7 && std::wcscmp(argv[1], L"-child") == 0) {
        Variant variant = Variant::kReal;
        for (int i = 0; i < static_cast<int>(std::size(kVariantNames)); ++i) {
            if (std::wcscmp(argv[3], kVariantNames[i]) == 0)
                variant = static_cast<Variant>(i);
        }
        return RunChild(_wtoi(argv[2]), variant, static_cast<float>(_wtof(argv[4])), _wtoi(argv[5]), _wtoi(argv[6]));
    }

    InitDialogTexts(L"");
    std::printf("Opening the manager's dialogs against a bare dialog of the same template, window size and fade,\n"
                "and against that dialog showing the page's background and one line of GDI+ text\n");
    for (const float fScale : kScales) {
        CaseFigures figures[std::size(kCases)];
        if (!MeasureScale(fScale, figures))
            return 1;
        Report(fScale, figures);
    }
    return 0;
}
