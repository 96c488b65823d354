#include "JourneySupport.h"

#include <tlhelp32.h>
#include <wtsapi32.h>

#include "InstallerProcess.h"
#include "TestPaths.h"
#include "DialogBehaviourSupport.h"
#include "UnixShell.h"

const wchar_t kJourneyDir[] = L"C:\\Program Files\\Ventalo Journey Test\\";

namespace {

// Written out here rather than taken from the product, so that a wrong name
// in the product fails.
const wchar_t kDialogClass[] = L"#32770";
const wchar_t kProductTitle[] = L"Norvik Ventalo";
const wchar_t kFrameClass[] = L"Afx:00400000:0";
const wchar_t kFrameTitle[] = L"Norvik Ventalo Manager MainFrm";
const int kIdLater = 1004;
const int kIdCancel = 1002;
const int kRowHeight = 23;  // the combo list's rows at scale 1

bool IsReady(HWND hWnd)
{
    return hWnd && IsWindowVisible(hWnd) && IsWindowEnabled(hWnd) && !(GetWindowLongW(hWnd, GWL_EXSTYLE) & WS_EX_LAYERED);
}

bool ControlShown(HWND hDialog, int nId)
{
    HWND hControl = GetDlgItem(hDialog, nId);
    return hControl && IsWindowVisible(hControl);
}

struct ListSearch {
    HWND hDialog;
    HWND hList;
};

// A visible top-level window of the dialog's thread other than the dialog.
BOOL CALLBACK FindListWindow(HWND hWnd, LPARAM lParam)
{
    ListSearch* pSearch = reinterpret_cast<ListSearch*>(lParam);
    if (hWnd == pSearch->hDialog || !IsWindowVisible(hWnd))
        return TRUE;
    pSearch->hList = hWnd;
    return FALSE;
}

LRESULT CALLBACK DecoyProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcW(hWnd, message, wParam, lParam);
}

}  // namespace

const char* PageName(ManagerPage page)
{
    switch (page) {
    case ManagerPage::Reminder:
        return "reminder";
    case ManagerPage::Settings:
        return "settings";
    case ManagerPage::Message:
        return "message";
    default:
        return "none";
    }
}

bool ManagerRun::WaitForExit(DWORD dwTimeoutMs, DWORD* pdwExitCode) const
{
    if (!process || WaitForSingleObject(process.get(), dwTimeoutMs) != WAIT_OBJECT_0)
        return false;
    if (pdwExitCode)
        GetExitCodeProcess(process.get(), pdwExitCode);
    return true;
}

ManagerRun StartManager(const std::wstring& arguments)
{
    ManagerRun run;
    std::wstring line = L"\"" + std::wstring(kJourneyDir) + L"VentaloMgr.exe\"";
    if (!arguments.empty())
        line += L" " + arguments;
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION info;
    if (CreateProcessW(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, kJourneyDir, &startup, &info)) {
        CloseHandle(info.hThread);
        run.process.reset(info.hProcess);
        run.dwProcessId = info.dwProcessId;
    }
    return run;
}

HWND FindManagerDialog()
{
    return FindWindowW(kDialogClass, kProductTitle);
}

HWND FindManagerFrame()
{
    return FindWindowW(kFrameClass, kFrameTitle);
}

HWND WaitForManagerDialog(DWORD dwTimeoutMs)
{
    HWND hDialog = nullptr;
    WaitUntil([&] { return IsReady(hDialog = FindManagerDialog()); }, dwTimeoutMs);
    return IsReady(hDialog) ? hDialog : nullptr;
}

ManagerPage PageOf(HWND hDialog)
{
    if (!hDialog)
        return ManagerPage::None;
    if (ControlShown(hDialog, kIdLater))
        return ManagerPage::Reminder;
    if (ControlShown(hDialog, kIdCancel))
        return ManagerPage::Settings;
    return ManagerPage::Message;
}

DWORD ProcessOf(HWND hWnd)
{
    DWORD dwProcessId = 0;
    GetWindowThreadProcessId(hWnd, &dwProcessId);
    return dwProcessId;
}

std::vector<DWORD> ManagerProcessIds()
{
    std::vector<DWORD> ids;
    CKernelHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot || snapshot.get() == INVALID_HANDLE_VALUE) {
        snapshot.release();
        return ids;
    }
    PROCESSENTRY32W entry = {};
    entry.dwSize = sizeof(entry);
    for (BOOL ok = Process32FirstW(snapshot.get(), &entry); ok; ok = Process32NextW(snapshot.get(), &entry)) {
        if (_wcsicmp(entry.szExeFile, L"VentaloMgr.exe") == 0)
            ids.push_back(entry.th32ProcessID);
    }
    return ids;
}

bool WaitForNoManager(DWORD dwTimeoutMs)
{
    return WaitUntil([] { return ManagerProcessIds().empty(); }, dwTimeoutMs);
}

void EndAllManagers()
{
    if (HWND hFrame = FindManagerFrame())
        PostMessageW(hFrame, WM_CLOSE, 0, 0);
    if (WaitForNoManager(3000))
        return;
    for (DWORD dwId : ManagerProcessIds()) {
        CKernelHandle process(OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, dwId));
        if (process) {
            TerminateProcess(process.get(), 1);
            WaitForSingleObject(process.get(), 3000);
        }
    }
}

bool XdoClickClient(HWND hDialog, POINT ptClient)
{
    ClientToScreen(hDialog, &ptClient);
    return XdoClick(ptClient);
}

bool XdoClickControl(HWND hDialog, int nId)
{
    RECT rc = {};
    HWND hControl = GetDlgItem(hDialog, nId);
    if (!hControl || !GetWindowRect(hControl, &rc))
        return false;
    return XdoClick({(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2});
}

bool ChooseFirstComboRow(HWND hDialog)
{
    HWND hFace = ComboFace(hDialog);
    RECT rcFace = {};
    if (!hFace || !GetWindowRect(hFace, &rcFace)
        || !XdoClick({(rcFace.left + rcFace.right) / 2, (rcFace.top + rcFace.bottom) / 2}))
        return false;
    // The list is a top-level popup of the dialog's thread, opened below the
    // face; it unrolls over 20 ticks of 10 ms.
    ListSearch search = {hDialog, nullptr};
    const DWORD dwThread = GetWindowThreadProcessId(hDialog, nullptr);
    WaitUntil(
        [&] {
            search.hList = nullptr;
            EnumThreadWindows(dwThread, FindListWindow, reinterpret_cast<LPARAM>(&search));
            return search.hList != nullptr;
        },
        3000);
    HWND hList = search.hList;
    if (!hList)
        return false;
    Sleep(400);
    RECT rcList = {};
    GetWindowRect(hList, &rcList);
    return XdoClick({rcList.left + 30, rcList.top + kRowHeight / 2});
}


CForegroundDecoy::CForegroundDecoy()
{
    WNDCLASSW wc = {};
    wc.lpfnWndProc = DecoyProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"VentaloJourneyDecoy";
    RegisterClassW(&wc);
    m_hWnd = CreateWindowExW(0, wc.lpszClassName, L"Decoy", WS_POPUP | WS_VISIBLE, 0, 0, 120, 80, nullptr, nullptr,
                             wc.hInstance, nullptr);
    SetForegroundWindow(m_hWnd);
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageW(&msg);
}

CForegroundDecoy::~CForegroundDecoy()
{
    if (m_hWnd)
        DestroyWindow(m_hWnd);
}

void JourneyTest::SetUp()
{
    EndAllManagers();
    RemoveVentaloService();
    RemoveDirectoryTree(kJourneyDir);
    ASSERT_TRUE(CreateDirectoryW(kJourneyDir, nullptr));
    ASSERT_TRUE(CopyBuildFile(VENTALO_SRV_EXE, kJourneyDir, L"VentaloSrv.exe"));
    ASSERT_TRUE(CopyBuildFile(INST_VENTALO_SRV_EXE, kJourneyDir, L"InstVentaloSrv.exe"));
    ASSERT_TRUE(CopyBuildFile(VENTALO_MGR_EXE, kJourneyDir, L"VentaloMgr.exe"));
    ASSERT_TRUE(CopyBuildFile(SHIPPED_UNIVERSE_INI, kJourneyDir, L"universe.ini"));
    ASSERT_TRUE(CopyBuildFile(STANDIN_WTSAPI_DLL, kJourneyDir, L"wtsapi32.dll"));
    m_settings.SetString(L"InstalledDir", kJourneyDir);
    m_settings.SetDword(L"RemindingHours", 1500);
    m_settings.SetDword(L"RemindingMinutes", 0);
    m_settings.SetDword(L"DeferredHours", 5);
    m_settings.SetDword(L"DeferredMinutes", 0);
    m_settings.SetConsoleState(WTSActive);
    XdoMove({0, 0});
}

void JourneyTest::TearDown()
{
    EndAllManagers();
    RemoveVentaloService();
    RemoveDirectoryTree(kJourneyDir);
}

void JourneyTest::InstallService()
{
    ASSERT_EQ(0u, RunInstaller(std::wstring(kJourneyDir) + L"InstVentaloSrv.exe", L"-i"));
    ASSERT_TRUE(WaitUntil([] { return RunningServiceProcessId() != 0; }, 5000)) << "the installed service runs";
}

void JourneyTest::SetUsage(DWORD dwHours, DWORD dwMinutes)
{
    m_settings.SetDword(L"PassedHours", dwHours);
    m_settings.SetDword(L"PassedMinutes", dwMinutes);
}

void JourneyTest::SetReminderPoint(DWORD dwHours, DWORD dwMinutes)
{
    m_settings.SetDword(L"CheckedHours", dwHours);
    m_settings.SetDword(L"CheckedMinutes", dwMinutes);
}

DWORD JourneyTest::Value(const wchar_t* pszName) const
{
    DWORD dwValue = 0xFFFFFFFF;
    m_settings.GetDword(pszName, &dwValue);
    return dwValue;
}
