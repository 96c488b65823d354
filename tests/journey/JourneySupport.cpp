/*
 * Drives the installed programs from outside for the journey tests. The fixture clears leftovers,
 * copies the built files into one directory and writes the settings; its install step then runs
 * the installer copied there, so SetUp has to come first. The free helpers work on a dialog's
 * window handle: they tell its page by which controls are visible, turn controls and client points
 * into screen positions for real clicks, and poll with a time limit for what other processes do.
 */
#include "JourneySupport.h"

#include <wtsapi32.h>

#include "DialogBehaviourSupport.h"
#include "InstallerProcess.h"
#include "TestPaths.h"
#include "TestStrings.h"
#include "UnixShell.h"

// Ends in a backslash, so a file name can be appended directly, as InstallServiceCountingFrom
// does.
const wchar_t kJourneyDir[] = L"C:\\Program Files\\Ventalo Journey Test\\";

namespace {

// The page's controls, by the ids of the dialog template.
const int kIdLater = 1004;
const int kIdCancel = 1002;
const int kRowHeight = 23;  // the combo list's rows at scale 1

// False for an id the dialog lacks as well as for a hidden control. IsWindowVisible also looks at
// the parents, so nothing in a hidden dialog counts as shown.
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
    // FALSE ends the enumeration, so the first match is the one kept.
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

// The order decides: a visible kIdLater makes it the reminder page whatever else is shown, and a
// dialog showing neither control counts as the message page.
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
    // GetWindowRect already gives screen coordinates, so the centre needs no conversion.
    return XdoClick({(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2});
}

bool WaitForKeysToReach(HWND hDialog, DWORD dwTimeoutMs)
{
    const std::wstring title = WindowText(hDialog);
    // A window without a title fails at once, since the X server's focus is matched by title.
    return !title.empty()
           && WaitUntil([&] { return GetForegroundWindow() == hDialog && XdoFocusIsOn(title); }, dwTimeoutMs);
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
    // The unrolling takes 20 x 10 ms = 200 ms; 400 ms leaves as much again before the rectangle is
    // read.
    Sleep(400);
    RECT rcList = {};
    GetWindowRect(hList, &rcList);
    // 23 / 2 is 11 in integers, so the click lands 11 pixels below the list's top, inside the
    // first row. This holds at scale 1 only.
    return XdoClick({rcList.left + 30, rcList.top + kRowHeight / 2});
}


CForegroundDecoy::CForegroundDecoy()
{
    WNDCLASSW wc = {};
    wc.lpfnWndProc = DecoyProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"VentaloJourneyDecoy";
    // For a second decoy in the same process this fails because the class exists, and the window
    // is created from the first registration.
    RegisterClassW(&wc);
    m_hWnd = CreateWindowExW(0, wc.lpszClassName, L"Decoy", WS_POPUP | WS_VISIBLE, 0, 0, 120, 80, nullptr, nullptr,
                             wc.hInstance, nullptr);
    SetForegroundWindow(m_hWnd);
    MSG msg;
    // Handles what creation and activation have queued, and stops once the queue is empty instead
    // of blocking.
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
    // Programs still running would keep their files from being deleted, and CreateDirectoryW fails
    // on an existing directory, so the cleanup goes first and in this order.
    EndAllManagers();
    RemoveVentaloService();
    RemoveDirectoryTree(kJourneyDir);
    ASSERT_TRUE(CreateDirectoryW(kJourneyDir, nullptr));
    ASSERT_TRUE(CopyBuildFile(VENTALO_SRV_EXE, kJourneyDir, L"VentaloSrv.exe"));
    ASSERT_TRUE(CopyBuildFile(INST_VENTALO_SRV_EXE, kJourneyDir, L"InstVentaloSrv.exe"));
    ASSERT_TRUE(CopyBuildFile(VENTALO_MGR_EXE, kJourneyDir, L"VentaloMgr.exe"));
    ASSERT_TRUE(CopyBuildFile(SHIPPED_UNIVERSE_INI, kJourneyDir, L"universe.ini"));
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

// The values are stored before the installer starts the service. With 1499:59 the reminder is one
// counted minute away; with 1502:30 it is overdue. A failed ASSERT leaves only this method, so
// callers wrap it in ASSERT_NO_FATAL_FAILURE.
void JourneyTest::InstallServiceCountingFrom(DWORD dwAllowReminding, DWORD dwUsageHours, DWORD dwUsageMinutes)
{
    m_settings.SetDword(L"AllowReminding", dwAllowReminding);
    m_settings.SetDword(L"PassedHours", dwUsageHours);
    m_settings.SetDword(L"PassedMinutes", dwUsageMinutes);
    m_settings.SetDword(L"CheckedHours", 1500);
    m_settings.SetDword(L"CheckedMinutes", 0);
    ASSERT_EQ(0u, RunInstaller(std::wstring(kJourneyDir) + L"InstVentaloSrv.exe", L"-i"));
    ASSERT_TRUE(WaitUntil([] { return RunningServiceProcessId() != 0; }, 5000)) << "the installed service runs";
}

DWORD JourneyTest::Value(const wchar_t* pszName) const
{
    // Preset to the number tests compare with to see that a value is gone, as with
    // AppliedReminderHoursPolicy.
    DWORD dwValue = 0xFFFFFFFF;
    m_settings.GetDword(pszName, &dwValue);
    return dwValue;
}
