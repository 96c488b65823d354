// What starting the manager for a reminder costs: VentaloMgr.exe -remind is
// started cold, as the service starts it, and timed from just before
// CreateProcessW until its reminder dialog has fully faded in; beside it,
// alternately, a program that shows one dialog of the same size with the
// same fade and nothing else, and the same program showing one picture and
// one line of GDI+ text in it (-picture), which tells the platform's own
// cost apart from the manager's. For each start the peak working set of the
// process at that moment; then the dialog is closed and the process must end.
// Last, the size of the manager stripped, against its budget.
//
//   manager_bench <VentaloMgr.exe> <BaselineMgr.exe> <stripped VentaloMgr.exe>
//
// Paths may be given as the build knows them (Unix paths when run under
// Wine); they are turned into the Windows paths the programs run from.
#include <windows.h>

#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <iterator>
#include <string>
#include <vector>

#include "BenchClock.h"
#include "ScopedHandles.h"

namespace {

constexpr int kRuns = 11;           // measured starts of each program
constexpr int kWarmUpRuns = 1;      // starts of each before those, shown apart
constexpr DWORD kShowTimeoutMs = 20000;
constexpr DWORD kCloseTimeoutMs = 5000;
constexpr DWORD kNoManagerTimeoutMs = 5000;
constexpr double kRatioGoal = 1.5;
constexpr ULONGLONG kSizeBudgetBytes = 800 * 1024;

// A running manager owns this session event; a second one started meanwhile
// would hand over to it instead of showing its own dialog.
const wchar_t kManagerAppEvent[] = L"Norvik Ventalo Manager App Event";
const wchar_t kDialogClass[] = L"#32770";
const wchar_t kManagerTitle[] = L"Norvik Ventalo";
const wchar_t kBaselineTitle[] = L"Norvik Ventalo Baseline";

double Mb(double fBytes)
{
    return fBytes / (1024.0 * 1024.0);
}

// The Windows path of a file the build names. Under Wine the build's paths
// are Unix paths, which Wine translates; elsewhere they are used as given.
std::wstring WindowsPath(const wchar_t* pszPath)
{
    typedef LPWSTR(CDECL * DosFileNameProc)(LPCSTR);
    const auto pfnDosFileName = reinterpret_cast<DosFileNameProc>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "wine_get_dos_file_name")));
    if (!pfnDosFileName || pszPath[0] != L'/')
        return pszPath;
    char szUnixPath[MAX_PATH * 3] = {};
    if (!::WideCharToMultiByte(CP_UTF8, 0, pszPath, -1, szUnixPath, sizeof(szUnixPath), nullptr, nullptr))
        return pszPath;
    LPWSTR pszDosPath = pfnDosFileName(szUnixPath);
    if (!pszDosPath)
        return pszPath;
    std::wstring strPath(pszDosPath);
    ::HeapFree(::GetProcessHeap(), 0, pszDosPath);
    return strPath;
}

struct Program {
    const char* pszName;
    std::wstring strPath;
    const wchar_t* pszArgument;
    const wchar_t* pszTitle;   // the title of the dialog it shows
    bool bSingleInstance;      // wait for the previous one's session event to go
};

struct StartSample {
    bool bShown = false;       // the dialog faded in before the time-out
    double fAppearsMs = -1;    // the dialog first seen (exists, titled)
    double fFadedInMs = -1;    // visible, enabled and no longer layered
    SIZE_T nPeakWorkingSet = 0;
    RECT rcWindow = {};        // the dialog's window when faded in
    bool bEnded = false;       // ended on WM_CLOSE within the time allowed
    double fCloseMs = 0;       // WM_CLOSE to the end of the process
};

struct FindDialogContext {
    DWORD dwProcessId;
    const wchar_t* pszTitle;
    HWND hWnd;
};

BOOL CALLBACK FindDialogProc(HWND hWnd, LPARAM lParam)
{
    auto* pContext = reinterpret_cast<FindDialogContext*>(lParam);
    DWORD dwProcessId = 0;
    ::GetWindowThreadProcessId(hWnd, &dwProcessId);
    if (dwProcessId != pContext->dwProcessId)
        return TRUE;
    wchar_t szClass[32] = {};
    wchar_t szTitle[64] = {};
    ::GetClassNameW(hWnd, szClass, static_cast<int>(std::size(szClass)));
    ::GetWindowTextW(hWnd, szTitle, static_cast<int>(std::size(szTitle)));
    if (std::wcscmp(szClass, kDialogClass) != 0 || std::wcscmp(szTitle, pContext->pszTitle) != 0)
        return TRUE;
    pContext->hWnd = hWnd;
    return FALSE;
}

// The started process's top-level dialog with the program's title, if any.
HWND FindDialog(DWORD dwProcessId, const wchar_t* pszTitle)
{
    FindDialogContext context = {dwProcessId, pszTitle, nullptr};
    ::EnumWindows(FindDialogProc, reinterpret_cast<LPARAM>(&context));
    return context.hWnd;
}

// The end of the fade-in: the fade leaves the window disabled and layered
// until its last tick.
bool FadedIn(HWND hWnd)
{
    return ::IsWindowVisible(hWnd) && ::IsWindowEnabled(hWnd)
           && !(::GetWindowLongW(hWnd, GWL_EXSTYLE) & WS_EX_LAYERED);
}

bool ProcessEnded(HANDLE hProcess)
{
    return ::WaitForSingleObject(hProcess, 0) == WAIT_OBJECT_0;
}

// Waits until no manager runs in the session; FALSE if one still does.
bool WaitForNoManager()
{
    const double tEnd = NowMs() + kNoManagerTimeoutMs;
    for (;;) {
        CKernelHandle appEvent(::OpenEventW(SYNCHRONIZE, FALSE, kManagerAppEvent));
        if (!appEvent)
            return true;
        if (NowMs() > tEnd)
            return false;
        ::Sleep(10);
    }
}

// Starts the program as the service starts the manager, waits for its
// dialog to fade in, samples its memory, and closes it.
bool StartOnce(const Program& program, StartSample* pSample)
{
    if (program.bSingleInstance && !WaitForNoManager()) {
        std::fprintf(stderr, "a manager is still running in this session\n");
        return false;
    }
    std::wstring strCommand = L"\"" + program.strPath + L"\" " + program.pszArgument;
    std::vector<wchar_t> command(strCommand.begin(), strCommand.end());
    command.push_back(L'\0');
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION info = {};

    const double tStart = NowMs();
    if (!::CreateProcessW(program.strPath.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                          &startup, &info)) {
        std::fprintf(stderr, "%s could not be started (error %lu)\n", program.pszName, ::GetLastError());
        return false;
    }
    CKernelHandle process(info.hProcess);
    CKernelHandle thread(info.hThread);

    // Poll about every millisecond: look for the dialog until it exists,
    // then watch only its state.
    HWND hWnd = nullptr;
    for (;;) {
        if (!hWnd || !::IsWindow(hWnd))
            hWnd = FindDialog(info.dwProcessId, program.pszTitle);
        const double tNow = NowMs();
        if (hWnd) {
            if (pSample->fAppearsMs < 0)
                pSample->fAppearsMs = tNow - tStart;
            if (FadedIn(hWnd)) {
                pSample->fFadedInMs = tNow - tStart;
                pSample->bShown = true;
                break;
            }
        }
        if (ProcessEnded(process.get()) || tNow - tStart > kShowTimeoutMs)
            break;
        ::Sleep(1);
    }

    if (pSample->bShown) {
        PROCESS_MEMORY_COUNTERS counters = {};
        counters.cb = sizeof(counters);
        if (::GetProcessMemoryInfo(process.get(), &counters, sizeof(counters)))
            pSample->nPeakWorkingSet = counters.PeakWorkingSetSize;
        ::GetWindowRect(hWnd, &pSample->rcWindow);
        const double tClose = NowMs();
        ::PostMessageW(hWnd, WM_CLOSE, 0, 0);
        pSample->bEnded = ::WaitForSingleObject(process.get(), kCloseTimeoutMs) == WAIT_OBJECT_0;
        pSample->fCloseMs = NowMs() - tClose;
    } else {
        std::fprintf(stderr, "%s: no dialog titled \"%ls\" faded in (%s)\n", program.pszName, program.pszTitle,
                     ProcessEnded(process.get()) ? "the process ended" : "timed out");
    }
    if (!pSample->bEnded) {
        ::TerminateProcess(process.get(), 1);
        ::WaitForSingleObject(process.get(), kCloseTimeoutMs);
    }
    return pSample->bShown;
}

template <class F>
std::vector<double> Values(const std::vector<StartSample>& samples, F value)
{
    std::vector<double> values;
    for (const StartSample& sample : samples)
        values.push_back(value(sample));
    return values;
}

void PrintSample(const char* pszLabel, const StartSample& manager, const StartSample& baseline)
{
    std::printf("%-8s %9.1f %9.1f %9.2f %9s | %9.1f %9.1f %9.2f %9s\n", pszLabel, manager.fAppearsMs,
                manager.fFadedInMs, Mb(static_cast<double>(manager.nPeakWorkingSet)),
                manager.bEnded ? "ended" : "killed", baseline.fAppearsMs, baseline.fFadedInMs,
                Mb(static_cast<double>(baseline.nPeakWorkingSet)), baseline.bEnded ? "ended" : "killed");
}

void PrintSummaryRow(const char* pszLabel, const Summary& manager, const Summary& baseline, const char* pszUnit)
{
    std::printf("%-36s %8.2f %8.2f %8.2f | %8.2f %8.2f %8.2f | %6.2f  %s\n", pszLabel, manager.fMedian, manager.fMin,
                manager.fMax, baseline.fMedian, baseline.fMin, baseline.fMax,
                Ratio(manager.fMedian, baseline.fMedian), pszUnit);
}

void ReportStarts(const std::vector<StartSample>& manager, const std::vector<StartSample>& baseline,
                  const char* pszBaseline)
{
    auto appears = [](const StartSample& s) { return s.fAppearsMs; };
    auto fadedIn = [](const StartSample& s) { return s.fFadedInMs; };
    auto fade = [](const StartSample& s) { return s.fFadedInMs - s.fAppearsMs; };
    auto peak = [](const StartSample& s) { return Mb(static_cast<double>(s.nPeakWorkingSet)); };
    auto close = [](const StartSample& s) { return s.fCloseMs; };

    std::printf("\nAgainst the %s, over the %d runs of each (the warm-up left out)\n", pszBaseline, kRuns);
    std::printf("%-36s %26s | %26s | %6s\n", "", "VentaloMgr -remind", "baseline", "ratio");
    std::printf("%-36s %8s %8s %8s | %8s %8s %8s | %6s\n", "", "median", "min", "max", "median", "min", "max",
                "mgr/base");
    const Summary startManager = Summarize(Values(manager, fadedIn));
    const Summary startBaseline = Summarize(Values(baseline, fadedIn));
    const Summary peakManager = Summarize(Values(manager, peak));
    const Summary peakBaseline = Summarize(Values(baseline, peak));
    PrintSummaryRow("start to dialog faded in", startManager, startBaseline, "ms");
    PrintSummaryRow("  of it: start to dialog seen", Summarize(Values(manager, appears)),
                    Summarize(Values(baseline, appears)), "ms");
    PrintSummaryRow("  of it: seen to faded in", Summarize(Values(manager, fade)), Summarize(Values(baseline, fade)),
                    "ms");
    PrintSummaryRow("peak working set when faded in", peakManager, peakBaseline, "MB");
    PrintSummaryRow("WM_CLOSE to the process's end", Summarize(Values(manager, close)),
                    Summarize(Values(baseline, close)), "ms");

    auto killed = [](const std::vector<StartSample>& samples) {
        return std::count_if(samples.begin(), samples.end(), [](const StartSample& s) { return !s.bEnded; });
    };
    std::printf("did not end within %lu ms of WM_CLOSE and were terminated: manager %d, baseline %d of %d\n",
                kCloseTimeoutMs, static_cast<int>(killed(manager)), static_cast<int>(killed(baseline)), kRuns);
    auto printWindow = [](const char* pszName, const RECT& rc) {
        std::printf("%s %ldx%ld at (%ld, %ld)", pszName, rc.right - rc.left, rc.bottom - rc.top, rc.left, rc.top);
    };
    std::printf("dialog window:");
    printWindow(" manager", manager.front().rcWindow);
    printWindow(", baseline", baseline.front().rcWindow);
    std::printf("\n");

    const double fStartRatio = Ratio(startManager.fMedian, startBaseline.fMedian);
    const double fPeakRatio = Ratio(peakManager.fMedian, peakBaseline.fMedian);
    std::printf("\nmanager / %s, medians (goal: within %.1fx)\n", pszBaseline, kRatioGoal);
    std::printf("  start to faded in   %5.2fx  %s\n", fStartRatio, fStartRatio <= kRatioGoal ? "within" : "OVER");
    std::printf("  peak working set    %5.2fx  %s\n", fPeakRatio, fPeakRatio <= kRatioGoal ? "within" : "OVER");
}

void ReportSize(const std::wstring& strStripped)
{
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    if (!::GetFileAttributesExW(strStripped.c_str(), GetFileExInfoStandard, &data)) {
        std::printf("\nstripped VentaloMgr.exe: %ls could not be read\n", strStripped.c_str());
        return;
    }
    const ULONGLONG nBytes = (static_cast<ULONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    std::printf("\nstripped VentaloMgr.exe: %llu bytes = %.1f KB of the %llu KB budget (%.0f%%) %s\n", nBytes,
                static_cast<double>(nBytes) / 1024.0, kSizeBudgetBytes / 1024,
                100.0 * static_cast<double>(nBytes) / static_cast<double>(kSizeBudgetBytes),
                nBytes <= kSizeBudgetBytes ? "within" : "OVER");
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: manager_bench VentaloMgr.exe BaselineMgr.exe stripped-VentaloMgr.exe\n");
        return 2;
    }
    // The pointer away from where the dialogs open (centred), so that no
    // hover look starts while they fade in.
    ::SetCursorPos(0, 0);

    const Program manager = {"VentaloMgr", WindowsPath(argv[1]), L"-remind", kManagerTitle, true};
    const Program baseline = {"baseline", WindowsPath(argv[2]), L"-remind", kBaselineTitle, false};
    const Program picture = {"picture baseline", WindowsPath(argv[2]), L"-picture", kBaselineTitle, false};
    std::printf("Cold start of VentaloMgr -remind beside a one-dialog program, bare and with one picture and\n"
                "one line of GDI+ text (-picture), alternately\n");
    std::printf("  manager:  %ls\n  baseline: %ls\n", manager.strPath.c_str(), baseline.strPath.c_str());
    std::printf("Times from just before CreateProcessW (ms): the dialog first seen, and faded in (visible,\n"
                "enabled, no longer layered); peak working set then (MB); the process on WM_CLOSE\n");
    std::printf("%-8s %9s %9s %9s %9s | %9s %9s %9s %9s\n", "run", "seen", "faded in", "peak WS", "close", "seen",
                "faded in", "peak WS", "close");
    std::printf("%-8s %39s | %39s\n", "", "VentaloMgr -remind", "baseline");

    std::vector<StartSample> managerRuns;
    std::vector<StartSample> baselineRuns;
    std::vector<StartSample> pictureRuns;
    for (int nRun = 0; nRun < kWarmUpRuns + kRuns; ++nRun) {
        StartSample managerSample;
        StartSample baselineSample;
        StartSample pictureSample;
        if (!StartOnce(manager, &managerSample) || !StartOnce(baseline, &baselineSample)
            || !StartOnce(picture, &pictureSample))
            return 1;
        if (nRun >= kWarmUpRuns) {
            managerRuns.push_back(managerSample);
            baselineRuns.push_back(baselineSample);
            pictureRuns.push_back(pictureSample);
        }
        PrintSample(RunLabel(nRun, kWarmUpRuns).c_str(), managerSample, baselineSample);
        PrintSample("  +pic", managerSample, pictureSample);
        std::fflush(stdout);
    }
    ReportStarts(managerRuns, baselineRuns, "bare dialog");
    ReportStarts(managerRuns, pictureRuns, "dialog with one picture and one line of text");
    ReportSize(WindowsPath(argv[3]));
    return 0;
}
