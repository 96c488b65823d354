// A dialog asks for the foreground when it opens. The system may refuse it
// to a program the service started while the user works in another; the
// dialog then flashes its taskbar button until the user activates it. The
// refusal is driven through the manager's platform table: this system has
// no foreground rules to refuse with.
#include <gtest/gtest.h>

#include <atomic>

#include "DialogBehaviourSupport.h"
#include "DialogHost.h"
#include "DialogState.h"
#include "ManagerPlatform.h"
#include "TestPaths.h"

namespace {

// The test's thread sets and polls these while the dialog runs on the thread CDialogRun starts, so
// each one is atomic.
std::atomic<bool> g_bRefuse{false};
std::atomic<HWND> g_hAsked{nullptr};
std::atomic<int> g_nFlashes{0};
std::atomic<HWND> g_hFlashed{nullptr};
std::atomic<DWORD> g_dwFlashFlags{0};
// Starts at 99, not the expected 0, so the check for 0 cannot pass before a flash has been
// recorded.
std::atomic<UINT> g_nFlashCount{99};
std::atomic<DWORD> g_dwFlashTimeout{99};

// Notes the window before answering. A refused case returns FALSE without calling the system; a
// granted one passes on the system's own result.
BOOL WINAPI DecideForeground(HWND hWnd)
{
    g_hAsked = hWnd;
    return g_bRefuse ? FALSE : SetForegroundWindow(hWnd);
}

BOOL WINAPI RecordFlash(PFLASHWINFO pInfo)
{
    // The fields are read only when cbSize matches. Otherwise g_hFlashed keeps the null from SetUp
    // and the test's handle comparison fails.
    if (pInfo->cbSize == sizeof(FLASHWINFO)) {
        g_hFlashed = pInfo->hwnd;
        g_dwFlashFlags = pInfo->dwFlags;
        g_nFlashCount = pInfo->uCount;
        g_dwFlashTimeout = pInfo->dwTimeout;
    }
    // Counted last: once the test sees a count above 0, the fields stored above are already there
    // to read.
    ++g_nFlashes;
    return FlashWindowEx(pInfo);
}

struct ForegroundCase {
    const char* pszName;
    int nState;
    bool bRefused;
};

const ForegroundCase kForegroundCases[] = {
    {"ReminderRefused", DialogStateRemind, true},
    {"ReminderGranted", DialogStateRemind, false},
    {"SettingsRefused", DialogStateSettingsOn, true},
    {"MessageRefused", DialogStateRemindTurnedOff, true},
    {"MessageGranted", DialogStateTurnedOn, false},
};

class DlgForeground : public DialogBehaviourTest, public ::testing::WithParamInterface<ForegroundCase> {
protected:
    void SetUp() override
    {
        DialogBehaviourTest::SetUp();
        g_bRefuse = GetParam().bRefused;
        g_hAsked = nullptr;
        g_nFlashes = 0;
        g_hFlashed = nullptr;
        // The table is switched before the test body creates its CDialogRun, so the dialog's
        // thread finds the replacements from its start.
        g_managerPlatform.pfnSetForegroundWindow = DecideForeground;
        g_managerPlatform.pfnFlashWindowEx = RecordFlash;
    }
    void TearDown() override
    {
        // The test's CDialogRun is a local, so its destructor has already closed the dialog and
        // waited for its thread when the table is put back.
        g_managerPlatform = g_systemManagerPlatform;
        DialogBehaviourTest::TearDown();
    }
};

TEST_P(DlgForeground, ARefusedForegroundFlashesTheTaskbarButtonUntilActivated)
{
    const ForegroundCase& c = GetParam();
    CDialogRun run(c.nState);
    HWND hDialog = IsResultState(c.nState) ? run.WaitForMessage() : run.WaitForWelcome();
    ASSERT_NE(nullptr, hDialog);
    ASSERT_TRUE(WaitUntil([] { return g_hAsked.load() != nullptr; }, 5000)) << "the dialog asks for the foreground";
    EXPECT_EQ(hDialog, g_hAsked.load());
    if (!c.bRefused) {
        // Nothing signals that no flash will come, so a late one gets 200 ms to show up.
        Sleep(200);
        EXPECT_EQ(0, g_nFlashes.load()) << "a dialog in front does not flash";
        return;
    }
    ASSERT_TRUE(WaitUntil([] { return g_nFlashes.load() > 0; }, 5000));
    // One call is enough, because FLASHW_TIMERNOFG makes the system keep flashing until the window
    // comes to the foreground.
    EXPECT_EQ(1, g_nFlashes.load());
    EXPECT_EQ(hDialog, g_hFlashed.load());
    EXPECT_EQ(static_cast<DWORD>(FLASHW_ALL | FLASHW_TIMERNOFG), g_dwFlashFlags.load());
    EXPECT_EQ(0u, g_nFlashCount.load()) << "until the window comes to the foreground";
    EXPECT_EQ(0u, g_dwFlashTimeout.load()) << "at the cursor's blink rate";
}

INSTANTIATE_TEST_SUITE_P(Dialogs, DlgForeground, ::testing::ValuesIn(kForegroundCases),
                         [](const ::testing::TestParamInfo<ForegroundCase>& info) { return info.param.pszName; });

}  // namespace
