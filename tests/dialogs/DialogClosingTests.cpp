// Closing the dialogs from outside, as the main frame does when the manager
// shuts down: WM_CLOSE ends the open dialog at once, without a fade-out,
// without a signal and without a result message, whatever the user had
// chosen. And the clean-up on WM_DESTROY runs once only.
#include <gtest/gtest.h>

#include <ostream>
#include <utility>

#include "DialogBehaviourSupport.h"
#include "DialogHost.h"
#include "DialogState.h"
#include "ScopedHandles.h"
#include "WelcomeDlg.h"

namespace {

struct CloseCase {
    const char* pszName;
    int nState;            // 1 to 3: CWelcomeDlg; 4 to 7: the result message alone
    bool bChangeFirst;     // settings page: "disable"/"enable" chosen and the box ticked
};

void PrintTo(const CloseCase& c, std::ostream* pOut)
{
    *pOut << c.pszName;
}

const CloseCase kCloseCases[] = {
    {"Remind", 1, false},
    {"RemindWithBox", 1, true},
    {"SettingsOn", 2, false},
    {"SettingsOnAfterChoosing", 2, true},
    {"SettingsOff", 3, false},
    {"SettingsOffAfterChoosing", 3, true},
    {"MessageRemindTurnedOff", 4, false},
    {"MessageTurnedOn", 5, false},
    {"MessageTurnedOff", 6, false},
    {"MessageTimeReset", 7, false},
};

// Well under the 1.5 s the Time Update worker may be waited for.
constexpr DWORD kAtOnceMs = 1000;

class DlgBehaviourClosing : public DialogBehaviourTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(DlgBehaviourClosing, WmCloseFromOutsideEndsTheDialogAtOnceAndSilently)
{
    const CloseCase& c = GetParam();
    const bool bWelcome = !IsResultState(c.nState);
    CSignalRecorder recorder(AllCommandSignals());
    ASSERT_TRUE(recorder.AllFresh());
    // With the service's Time Update event the settings page has a worker
    // waiting on it, which the closing dialog must stop.
    CKernelHandle timeUpdate(CreateEventW(nullptr, FALSE, FALSE, kTimeUpdateEventName));
    ASSERT_TRUE(timeUpdate);
    CDialogRun run(c.nState);
    HWND hDialog = bWelcome ? run.WaitForWelcome() : run.WaitForMessage();
    ASSERT_NE(nullptr, hDialog);
    CDialogThreadProbe probe(hDialog);
    ASSERT_TRUE(probe.Hooked());
    if (c.bChangeFirst) {
        if (c.nState != DialogStateRemind)
            ArrowOnComboFace(probe, hDialog, c.nState == DialogStateSettingsOn ? VK_DOWN : VK_UP);
        if (c.nState != DialogStateSettingsOff)
            ClickCheckBox(probe, hDialog, c.nState);
    }

    const DWORD dwStart = GetTickCount();
    PostMessageW(bWelcome ? g_hWndWelcomeDlg.load() : g_hWndMessageDlg.load(), WM_CLOSE, 0, 0);
    ASSERT_TRUE(run.WaitForEnd(kAtOnceMs)) << "ended at once";
    const DWORD dwTaken = GetTickCount() - dwStart;
    EXPECT_GT(kAtOnceMs, dwTaken);

    EXPECT_TRUE(probe.EndMessages(hDialog).empty()) << "no fade-out";
    EXPECT_EQ(c.nState, g_nDialogState.load()) << "the state keeps its value";
    if (bWelcome) {
        EXPECT_EQ(c.nState, run.StateAfterWelcome());
        EXPECT_FALSE(run.MessageShown());
    }
    EXPECT_EQ(nullptr, g_hWndWelcomeDlg.load());
    EXPECT_EQ(nullptr, g_hWndMessageDlg.load());
    EXPECT_FALSE(g_hTimeUpdateThread) << "the worker was stopped and its handle closed";
    EXPECT_FALSE(g_hTimeUpdateStop);
    EXPECT_EQ(std::vector<std::string>{}, recorder.Stop());
}

INSTANTIATE_TEST_SUITE_P(Dialogs, DlgBehaviourClosing, ::testing::ValuesIn(kCloseCases),
                         [](const ::testing::TestParamInfo<CloseCase>& info) { return info.param.pszName; });

// The first WM_DESTROY stops the Time Update worker, joins it and releases
// the page; any later one does nothing. What a second run of the clean-up
// would do is made visible by a stop event of the test's own planted where
// the worker's was: a second clean-up would set and close it.
using DlgBehaviourReleaseOnce = DialogBehaviourTest;

TEST_F(DlgBehaviourReleaseOnce, ASecondDestroyDoesNothing)
{
    CKernelHandle timeUpdate(CreateEventW(nullptr, FALSE, FALSE, kTimeUpdateEventName));
    ASSERT_TRUE(timeUpdate);
    CDialogRun run(DialogStateSettingsOn);
    HWND hDialog = run.WaitForWelcome();
    ASSERT_NE(nullptr, hDialog);
    CDialogThreadProbe probe(hDialog);
    ASSERT_TRUE(probe.Hooked());

    CKernelHandle worker;
    ASSERT_TRUE(probe.Run(hDialog, [&worker](CWnd*) {
        DuplicateHandle(GetCurrentProcess(), g_hTimeUpdateThread.get(), GetCurrentProcess(), worker.receive(),
                        SYNCHRONIZE, FALSE, 0);
    }));
    ASSERT_TRUE(worker) << "the settings page runs a worker";
    EXPECT_EQ(static_cast<DWORD>(WAIT_TIMEOUT), WaitForSingleObject(worker.get(), 0));

    SendMessageW(hDialog, WM_DESTROY, 0, 0);
    EXPECT_EQ(static_cast<DWORD>(WAIT_OBJECT_0), WaitForSingleObject(worker.get(), 0)) << "joined";
    EXPECT_FALSE(g_hTimeUpdateThread);
    EXPECT_FALSE(g_hTimeUpdateStop);
    SetEvent(timeUpdate.get());
    Sleep(100);
    EXPECT_EQ(static_cast<DWORD>(WAIT_OBJECT_0), WaitForSingleObject(timeUpdate.get(), 0))
        << "nobody waits for Time Update any more";

    CKernelHandle marker(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    CKernelHandle planted;
    ASSERT_TRUE(DuplicateHandle(GetCurrentProcess(), marker.get(), GetCurrentProcess(), planted.receive(), 0, FALSE,
                                DUPLICATE_SAME_ACCESS));
    const HANDLE hPlanted = planted.get();
    ASSERT_TRUE(probe.Run(hDialog, [&planted](CWnd*) { g_hTimeUpdateStop = std::move(planted); }));

    SendMessageW(hDialog, WM_DESTROY, 0, 0);
    EXPECT_EQ(hPlanted, g_hTimeUpdateStop.get()) << "a second WM_DESTROY released again";
    EXPECT_EQ(static_cast<DWORD>(WAIT_TIMEOUT), WaitForSingleObject(marker.get(), 0));

    // The real WM_DESTROY when the dialog goes: nothing more either.
    PostMessageW(hDialog, WM_CLOSE, 0, 0);
    EXPECT_TRUE(run.WaitForEnd());
    EXPECT_EQ(hPlanted, g_hTimeUpdateStop.get());
    EXPECT_EQ(static_cast<DWORD>(WAIT_TIMEOUT), WaitForSingleObject(marker.get(), 0));
    g_hTimeUpdateStop.reset();
}

}  // namespace
