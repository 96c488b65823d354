// What the setup costs against doing its work by hand.
//
// Size: VentaloSetup.exe against the sum of the files it carries.
// Time: a silent first install (VentaloSetup.exe /S) against copying the same
// files into the same directory, writing the same values and running
// InstVentaloSrv.exe -i by hand; each timed from its start until the service
// reports running. The two alternate (and take turns going first) from a
// machine without the product, which is restored after every run, untimed.
//
//   setup_bench <VentaloSetup.exe> <VentaloSrv.exe> <InstVentaloSrv.exe> <VentaloMgr.exe> <universe.ini>
//
// Paths may be given as the build knows them (Unix paths when run under Wine).
#include <windows.h>

#include <shlobj.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "BenchClock.h"
#include "ScopedHandles.h"

namespace {

// Counted runs; with the warm-up the loop in main makes 8, numbered 0 to 7, and each run times
// both ways once.
constexpr int kRuns = 7;
constexpr int kWarmUpRuns = 1;
// The longest RunAndWait waits for the setup or the installer to end.
constexpr DWORD kRunTimeoutMs = 60000;
// Serves three waits: for the service to report running, for its process to end after a stop, and
// for its registration to disappear.
constexpr DWORD kServiceTimeoutMs = 15000;

const wchar_t kServiceName[] = L"VentaloService";
const wchar_t kProductKey[] = L"Software\\Norvik\\Norvik Ventalo";
const wchar_t kVendorKey[] = L"Software\\Norvik";
const wchar_t kListKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Norvik Ventalo";
// In the order of the command line from argv[2] on, because sources[i] is copied and listed under
// kCarriedNames[i]: argv[3] becomes sources[1] and is installed as InstVentaloSrv.exe.
const wchar_t* const kCarriedNames[] = {L"VentaloSrv.exe", L"InstVentaloSrv.exe", L"VentaloMgr.exe",
                                        L"universe.ini"};

// The Windows path of a file the build names. Under Wine the build's paths
// are Unix paths, which Wine translates; elsewhere they are used as given.
std::wstring WindowsPath(const wchar_t* pszPath)
{
    typedef LPWSTR(CDECL * DosFileNameProc)(LPCSTR);
    // Looked up at run time because only Wine's kernel32 exports it; linking to it would keep the
    // program from starting on Windows.
    const auto pfnDosFileName = reinterpret_cast<DosFileNameProc>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_dos_file_name")));
    if (!pfnDosFileName || pszPath[0] != L'/')
        return pszPath;
    // One UTF-16 unit takes at most 3 bytes in UTF-8, so 260 * 3 = 780 bytes hold any path of up
    // to 259 characters and its terminator. A path that does not fit fails the conversion and is
    // returned as given.
    char szUnixPath[MAX_PATH * 3] = {};
    if (!WideCharToMultiByte(CP_UTF8, 0, pszPath, -1, szUnixPath, sizeof(szUnixPath), nullptr, nullptr))
        return pszPath;
    LPWSTR pszDosPath = pfnDosFileName(szUnixPath);
    if (!pszDosPath)
        return pszPath;
    std::wstring strPath(pszDosPath);
    // Wine allocates the result on the process heap and leaves it to the caller to free, which
    // must wait until strPath holds its copy.
    HeapFree(GetProcessHeap(), 0, pszDosPath);
    return strPath;
}

std::wstring KnownFolder(int csidl)
{
    // Zeroed, so that a failed lookup gives an empty string.
    wchar_t szPath[MAX_PATH] = {};
    SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, szPath);
    return szPath;
}

ULONGLONG FileSize(const std::wstring& strPath)
{
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    // A file that cannot be queried counts as 0 bytes; for the setup itself main takes that as a
    // reason to stop.
    if (!GetFileAttributesExW(strPath.c_str(), GetFileExInfoStandard, &data))
        return 0;
    // The high half is widened before the shift, which would otherwise push it out of 32 bits. A
    // high half of 1 and a low half of 1073741824 give 5368709120 bytes.
    return (static_cast<ULONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

// Runs the command line and waits for it; false when it did not end in time.
bool RunAndWait(const std::wstring& strExe, const std::wstring& strArguments)
{
    // Quoted because the installer's path lies under Program Files and has spaces. It is a string
    // of its own because CreateProcessW may write into the command line it is given.
    std::wstring strLine = L"\"" + strExe + L"\" " + strArguments;
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION info = {};
    if (!CreateProcessW(strExe.c_str(), &strLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info))
        return false;
    CKernelHandle process(info.hProcess);
    CKernelHandle thread(info.hThread);
    // Only the end of the process is checked, not its exit code; whether the install worked shows
    // in WaitForServiceRunning, which both timings call next.
    return WaitForSingleObject(process.get(), kRunTimeoutMs) == WAIT_OBJECT_0;
}

// Gives an empty handle when the service does not exist, which is an ordinary answer here:
// WaitForServiceRunning polls on, and RemoveProduct skips the stop and takes it as the sign that
// the service is gone.
CServiceHandle OpenProductService(DWORD dwAccess)
{
    CServiceHandle manager(OpenSCManagerW(nullptr, nullptr, SC_MANAGER_CONNECT));
    if (!manager)
        return CServiceHandle();
    return CServiceHandle(OpenServiceW(manager.get(), kServiceName, dwAccess));
}

// Asks for the process variant of the status because RemoveProduct needs the process ID. When this
// returns false, *pStatus must not be read.
bool QueryStatus(SC_HANDLE hService, SERVICE_STATUS_PROCESS* pStatus)
{
    DWORD dwNeeded = 0;
    return QueryServiceStatusEx(hService, SC_STATUS_PROCESS_INFO, reinterpret_cast<BYTE*>(pStatus),
                                sizeof(*pStatus), &dwNeeded) != FALSE;
}

// Polls about every millisecond until the service reports running.
bool WaitForServiceRunning()
{
    const double tEnd = NowMs() + kServiceTimeoutMs;
    while (NowMs() < tEnd) {
        // Opened anew in each round, since the service may not be registered yet when the polling
        // starts.
        CServiceHandle service = OpenProductService(SERVICE_QUERY_STATUS);
        SERVICE_STATUS_PROCESS status;
        if (service && QueryStatus(service.get(), &status) && status.dwCurrentState == SERVICE_RUNNING)
            return true;
        Sleep(1);
    }
    return false;
}

// Deletes depth first, because RemoveDirectoryW removes only an empty directory. Failures are
// passed over, so a directory that does not exist is no error.
void RemoveTree(const std::wstring& strDir)
{
    WIN32_FIND_DATAW data;
    HANDLE hFind = FindFirstFileW((strDir + L"\\*").c_str(), &data);
    if (hFind != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring strName = data.cFileName;
            // Following these would never end: "." is this directory again, and ".." would lead
            // out of the tree and delete its parent's contents.
            if (strName == L"." || strName == L"..")
                continue;
            const std::wstring strChild = strDir + L"\\" + strName;
            if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                RemoveTree(strChild);
            else
                DeleteFileW(strChild.c_str());
        } while (FindNextFileW(hFind, &data));
        // Closed before the directory is removed, since an open search keeps the directory in use.
        FindClose(hFind);
    }
    RemoveDirectoryW(strDir.c_str());
}

struct Machine {
    std::wstring strVendorDir;   // <Program Files>\Norvik
    std::wstring strInstallDir;  // ...\Norvik Ventalo\, with the trailing backslash
    // The by-hand install makes no shortcut; RemoveProduct tries to delete it after either way.
    std::wstring strShortcut;
};

// Back to a machine without the product: no service (stopped, its process
// ended, deleted), no directory, no values, no entry, no shortcut.
void RemoveProduct(const Machine& machine)
{
    // The handle lives only as long as this block. Windows drops a deleted service once its last
    // handle is closed, so holding it longer would make the wait below run to its timeout.
    if (CServiceHandle service = OpenProductService(SERVICE_ALL_ACCESS)) {
        SERVICE_STATUS_PROCESS status;
        if (QueryStatus(service.get(), &status) && status.dwCurrentState != SERVICE_STOPPED) {
            // Opened before the stop request, while the status still names a live process. The
            // wait is for the process and not for the stopped state, because its executable cannot
            // be deleted while it runs.
            CKernelHandle process(OpenProcess(SYNCHRONIZE, FALSE, status.dwProcessId));
            SERVICE_STATUS ignored;
            ControlService(service.get(), SERVICE_CONTROL_STOP, &ignored);
            if (process)
                WaitForSingleObject(process.get(), kServiceTimeoutMs);
        }
        DeleteService(service.get());
    }
    // Deletion may finish some time after DeleteService returns; the next install must not find
    // the name still registered.
    const double tEnd = NowMs() + kServiceTimeoutMs;
    while (OpenProductService(SERVICE_QUERY_STATUS) && NowMs() < tEnd)
        Sleep(10);
    // The whole vendor directory goes, with anything else in it. The by-hand install relies on
    // this, as it fails when its install directory already exists.
    RemoveTree(machine.strVendorDir);
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, kProductKey);
    RegDeleteKeyW(HKEY_LOCAL_MACHINE, kProductKey);
    // RegDeleteKeyW refuses a key that has subkeys, so the vendor key stays if another product has
    // a key under it.
    RegDeleteKeyW(HKEY_LOCAL_MACHINE, kVendorKey);
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, kListKey);
    RegDeleteKeyW(HKEY_LOCAL_MACHINE, kListKey);
    DeleteFileW(machine.strShortcut.c_str());
}

// One timed install; fMs counts only when bOk is true.
struct Sample {
    bool bOk = false;
    double fMs = 0;
};

Sample TimeSetup(const std::wstring& strSetup)
{
    Sample sample;
    const double tStart = NowMs();
    sample.bOk = RunAndWait(strSetup, L"/S") && WaitForServiceRunning();
    sample.fMs = NowMs() - tStart;
    return sample;
}

void WriteDword(HKEY hKey, const wchar_t* pszName, DWORD dwValue)
{
    RegSetValueExW(hKey, pszName, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dwValue), sizeof(dwValue));
}

// What the setup does, done by hand: the files copied, the values of a first
// install written, the service registered and started by its installer.
Sample TimeByHand(const Machine& machine, const std::vector<std::wstring>& sources)
{
    Sample sample;
    const double tStart = NowMs();
    // From here on bOk carries the first failure through: each later step runs only if all before
    // it worked. The vendor directory may exist already, the install directory may not.
    bool bOk = (CreateDirectoryW(machine.strVendorDir.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS) &&
               CreateDirectoryW(machine.strInstallDir.c_str(), nullptr);
    for (size_t i = 0; bOk && i < sources.size(); ++i)
        bOk = CopyFileW(sources[i].c_str(), (machine.strInstallDir + kCarriedNames[i]).c_str(), FALSE) != FALSE;
    CRegistryKey key;
    bOk = bOk && RegCreateKeyExW(HKEY_LOCAL_MACHINE, kProductKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                 key.receive(), nullptr) == ERROR_SUCCESS;
    if (bOk) {
        const std::wstring& strDir = machine.strInstallDir;
        // The size of a REG_SZ value is in bytes and includes the terminator: a directory of 39
        // characters is written as (39 + 1) * 2 = 80 bytes.
        RegSetValueExW(key.get(), L"InstalledDir", 0, REG_SZ, reinterpret_cast<const BYTE*>(strDir.c_str()),
                       static_cast<DWORD>((strDir.size() + 1) * sizeof(wchar_t)));
        WriteDword(key.get(), L"RemindingHours", 1500);
        WriteDword(key.get(), L"RemindingMinutes", 0);
        WriteDword(key.get(), L"DeferredHours", 5);
        WriteDword(key.get(), L"DeferredMinutes", 0);
        WriteDword(key.get(), L"AllowReminding", 1);
        WriteDword(key.get(), L"PassedHours", 0);
        WriteDword(key.get(), L"PassedMinutes", 0);
        WriteDword(key.get(), L"CheckedHours", 1500);
        WriteDword(key.get(), L"CheckedMinutes", 0);
        // Released before the installer starts, so this program does not hold the key open while
        // the service comes up.
        key.reset();
    }
    // Runs the copy just made in the install directory, not the source file.
    sample.bOk = bOk && RunAndWait(machine.strInstallDir + L"InstVentaloSrv.exe", L"-i") && WaitForServiceRunning();
    sample.fMs = NowMs() - tStart;
    return sample;
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    // The program's name and five paths. A wrong call returns 2, a failed measurement 1.
    if (argc != 6) {
        std::fprintf(stderr, "usage: setup_bench VentaloSetup.exe VentaloSrv.exe InstVentaloSrv.exe VentaloMgr.exe "
                             "universe.ini\n");
        return 2;
    }
    const std::wstring strSetup = WindowsPath(argv[1]);
    std::vector<std::wstring> sources;
    for (int i = 2; i < 6; ++i)
        sources.push_back(WindowsPath(argv[i]));

    Machine machine;
    machine.strVendorDir = KnownFolder(CSIDL_PROGRAM_FILES) + L"\\Norvik";
    machine.strInstallDir = machine.strVendorDir + L"\\Norvik Ventalo\\";
    machine.strShortcut = KnownFolder(CSIDL_COMMON_PROGRAMS) + L"\\Norvik Ventalo.lnk";

    std::printf("VentaloSetup.exe against the files it carries\n");
    ULONGLONG nCarried = 0;
    for (size_t i = 0; i < sources.size(); ++i) {
        const ULONGLONG nSize = FileSize(sources[i]);
        std::printf("  %-20ls %10llu bytes\n", kCarriedNames[i], nSize);
        nCarried += nSize;
    }
    const ULONGLONG nSetup = FileSize(strSetup);
    std::printf("  %-20s %10llu bytes\n", "sum", nCarried);
    std::printf("  %-20s %10llu bytes\n", "VentaloSetup.exe", nSetup);
    if (!nSetup || !nCarried) {
        std::fprintf(stderr, "a file could not be read\n");
        return 1;
    }

    std::printf("\nFirst install into %ls, from start until the service runs (ms),\n"
                "alternately: VentaloSetup.exe /S, and copying the files, writing the values and\n"
                "running InstVentaloSrv.exe -i by hand\n",
                machine.strInstallDir.c_str());
    std::printf("%-8s %10s %10s\n", "run", "setup", "by hand");
    // The first run needs a clean machine too. This also removes a product that was installed
    // before the benchmark started, and nothing puts it back.
    RemoveProduct(machine);
    std::vector<double> setupTimes;
    std::vector<double> handTimes;
    for (int nRun = 0; nRun < kWarmUpRuns + kRuns; ++nRun) {
        Sample setup;
        Sample hand;
        // Even runs start with the setup, odd runs with the install by hand. Of the counted runs 1
        // to 7, the setup goes first in 2, 4 and 6.
        const bool bSetupFirst = nRun % 2 == 0;
        for (int nTurn = 0; nTurn < 2; ++nTurn) {
            // In run 1 bSetupFirst is false: turn 0 compares true with false and installs by hand,
            // turn 1 compares false with false and runs the setup.
            if ((nTurn == 0) == bSetupFirst)
                setup = TimeSetup(strSetup);
            else
                hand = TimeByHand(machine, sources);
            // Done after every turn, a failed one included, so that the next install and the end
            // of the program find the machine clean.
            RemoveProduct(machine);
        }
        // One failed install ends the benchmark, as its time would mean nothing. If both failed,
        // the message names the setup.
        if (!setup.bOk || !hand.bOk) {
            std::fprintf(stderr, "run %d: %s did not end with the service running\n", nRun,
                         setup.bOk ? "the install by hand" : "the setup");
            return 1;
        }
        if (nRun >= kWarmUpRuns) {
            setupTimes.push_back(setup.fMs);
            handTimes.push_back(hand.fMs);
        }
        // The warm-up run is printed as well, though its times were not kept.
        std::printf("%-8s %10.1f %10.1f\n", RunLabel(nRun, kWarmUpRuns).c_str(), setup.fMs, hand.fMs);
        std::fflush(stdout);
    }

    // A failed run has returned by now, so both series hold exactly kRuns times.
    const Summary setupSummary = Summarize(setupTimes);
    const Summary handSummary = Summarize(handTimes);
    std::printf("\nOver the %d runs of each (the warm-up left out)\n", kRuns);
    std::printf("%-10s %10s %10s %10s\n", "", "median", "min", "max");
    std::printf("%-10s %10.1f %10.1f %10.1f\n", "setup", setupSummary.fMedian, setupSummary.fMin, setupSummary.fMax);
    std::printf("%-10s %10.1f %10.1f %10.1f\n", "by hand", handSummary.fMedian, handSummary.fMin, handSummary.fMax);

    std::printf("\nsetup / its contents\n");
    // Below 1 the setup is smaller than the files it carries; the same reading holds for the times
    // below.
    std::printf("  size of VentaloSetup.exe / sum of the carried files   %5.2fx (%.1f KB / %.1f KB)\n",
                Ratio(static_cast<double>(nSetup), static_cast<double>(nCarried)),
                static_cast<double>(nSetup) / 1024.0, static_cast<double>(nCarried) / 1024.0);
    std::printf("  silent install / install by hand, medians             %5.2fx (%.1f ms / %.1f ms)\n",
                Ratio(setupSummary.fMedian, handSummary.fMedian), setupSummary.fMedian, handSummary.fMedian);
    return 0;
}
