// The settings page with reminders on follows the service's usage hours: a
// set of the service's Time Update event redraws the hours line, and only
// that line, from PassedHours as it is now. The other pages have no worker,
// and once the user's decision is confirmed the line is left alone. The
// pixels are read from the window as it shows them.
#include <gtest/gtest.h>

#include <oleacc.h>

#include <atomic>
#include <ostream>
#include <string>

#include "DialogBehaviourSupport.h"
#include "DialogHost.h"
#include "DialogScreenshots.h"
#include "DialogState.h"
#include "ScopedHandles.h"
#include "TestStrings.h"
#include "Texts.h"
#include "WelcomeDlg.h"
#include "resource.h"

namespace {

const wchar_t kPassedHours[] = L"PassedHours";

class LiveHoursTest : public DialogBehaviourTest {
protected:
    void SetUp() override
    {
        DialogBehaviourTest::SetUp();
        m_settings.SetDword(kPassedHours, 12);
        m_timeUpdate.reset(CreateEventW(nullptr, FALSE, FALSE, kTimeUpdateEventName));
        ASSERT_TRUE(m_timeUpdate);
    }

    // The service's part: new hours stored, then Time Update set.
    void ServiceUpdates(DWORD dwHours)
    {
        m_settings.SetDword(kPassedHours, dwHours);
        SetEvent(m_timeUpdate.get());
    }

    // Waits until the dialog has taken its nth WM_TIME_UPDATE and handled it.
    bool HandledTimeUpdates(CDialogThreadProbe& probe, HWND hDialog, int nCount)
    {
        return WaitUntil([&] { return probe.Taken(hDialog, WM_TIME_UPDATE) >= nCount; }, 5000)
               && probe.Run(hDialog, [](CWnd*) {});
    }

    CKernelHandle m_timeUpdate;
};

class DlgBehaviourLiveHours : public LiveHoursTest, public ::testing::WithParamInterface<float> {};

TEST_P(DlgBehaviourLiveHours, TimeUpdateRedrawsOnlyTheHoursLineFromTheStoredHours)
{
    SetDialogScale(GetParam());
    CDialogRun run(DialogStateSettingsOn);
    HWND hDialog = run.WaitForWelcome();
    ASSERT_NE(nullptr, hDialog);
    CDialogThreadProbe probe(hDialog);
    ASSERT_TRUE(probe.Hooked());
    const RECT rcHours = HoursRect();
    const Pixels before = SettledWindow(hDialog);

    ServiceUpdates(34567);
    ASSERT_TRUE(HandledTimeUpdates(probe, hDialog, 1));
    const Pixels updated = ReadWindow(hDialog);
    SaveScreenshot(before, "livehours-before-" + ScaleSuffix(GetParam()));
    SaveScreenshot(updated, "livehours-after-" + ScaleSuffix(GetParam()));
    EXPECT_EQ(0, CountDifferentOutside(before, updated, rcHours)) << "nothing else of the page is touched";
    // The combo box's face reaches down into the line's rectangle; it keeps
    // every pixel.
    RECT rcFace = {};
    GetWindowRect(ComboFace(hDialog), &rcFace);
    MapWindowPoints(nullptr, hDialog, reinterpret_cast<POINT*>(&rcFace), 2);
    EXPECT_EQ(0, CountDifferentInside(before, updated, rcFace)) << "the combo box's face is not painted over";
    EXPECT_LT(20, CountDifferentInside(before, updated, rcHours)) << "the new number shows at once";
    EXPECT_EQ(static_cast<DWORD>(WAIT_TIMEOUT), WaitForSingleObject(m_timeUpdate.get(), 0))
        << "the worker took the signal";

    // Back to the first hours: the line is drawn anew over the background,
    // with nothing of the longer number left, and the whole page is as it
    // was, the combo box's face included.
    ServiceUpdates(12);
    ASSERT_TRUE(HandledTimeUpdates(probe, hDialog, 2));
    EXPECT_EQ(0, CountDifferent(before, ReadWindow(hDialog)));
    EXPECT_EQ(2, probe.Taken(hDialog, WM_TIME_UPDATE)) << "one message per signal";
}

INSTANTIATE_TEST_SUITE_P(Scales, DlgBehaviourLiveHours, ::testing::Values(1.0f, 1.25f),
                         [](const ::testing::TestParamInfo<float>& info) {
                             return info.param == 1.0f ? std::string("Scale100") : std::string("Scale125");
                         });

// The hours line as screen readers read it: the window text of the static
// text over the line.
std::wstring HoursLine(DWORD dwHours)
{
    CString line = LoadText(IDS_SETTINGPAGE_MESSAGE3);
    CString number;
    number.Format(L" %d ", static_cast<int>(dwHours));
    ReplacePlaceholder(line, number);
    return static_cast<LPCWSTR>(line);
}

HWND HoursTextWindow(HWND hDialog)
{
    const RECT rcHours = HoursRect();
    for (HWND hChild = GetWindow(hDialog, GW_CHILD); hChild; hChild = GetWindow(hChild, GW_HWNDNEXT)) {
        RECT rc;
        GetWindowRect(hChild, &rc);
        MapWindowPoints(nullptr, hDialog, reinterpret_cast<POINT*>(&rc), 2);
        if (EqualRect(&rc, &rcHours))
            return hChild;
    }
    return nullptr;
}

// Name changes of windows, as an accessibility client hears them.
std::atomic<HWND> g_hNameChanged{nullptr};
std::atomic<int> g_nNameChanges{0};

void CALLBACK OnNameChange(HWINEVENTHOOK, DWORD, HWND hWnd, LONG idObject, LONG idChild, DWORD, DWORD)
{
    if (idObject == OBJID_CLIENT && idChild == CHILDID_SELF) {
        g_hNameChanged = hWnd;
        ++g_nNameChanges;
    }
}

TEST_F(LiveHoursTest, ReadersHearTheNewHours)
{
    CDialogRun run(DialogStateSettingsOn);
    HWND hDialog = run.WaitForWelcome();
    ASSERT_NE(nullptr, hDialog);
    CDialogThreadProbe probe(hDialog);
    ASSERT_TRUE(probe.Hooked());
    const HWND hText = HoursTextWindow(hDialog);
    ASSERT_NE(nullptr, hText) << "a text window over the hours line";
    EXPECT_EQ(HoursLine(12), WindowText(hText));

    g_hNameChanged = nullptr;
    g_nNameChanges = 0;
    const HWINEVENTHOOK hHook = SetWinEventHook(EVENT_OBJECT_NAMECHANGE, EVENT_OBJECT_NAMECHANGE, nullptr,
                                                OnNameChange, GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
    ASSERT_NE(nullptr, hHook);
    ServiceUpdates(34567);
    ASSERT_TRUE(HandledTimeUpdates(probe, hDialog, 1));
    EXPECT_EQ(HoursLine(34567), WindowText(hText));
    // Out-of-context events come through this thread's queue.
    const bool bHeard = WaitUntil(
        [hText] {
            MSG msg;
            while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
                DispatchMessageW(&msg);
            return g_hNameChanged.load() == hText;
        },
        3000);
    UnhookWinEvent(hHook);
    EXPECT_TRUE(bHeard) << "the name change is told";

    // The text window never draws: neither a new text nor a state change
    // shows on the page.
    const Pixels before = SettledWindow(hDialog);
    SendMessageW(hText, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"Drawn over the page?"));
    SendMessageW(hText, WM_ENABLE, FALSE, 0);
    SendMessageW(hText, WM_UPDATEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEACCEL), 0);
    RedrawWindow(hText, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    EXPECT_EQ(0, CountDifferent(before, SettledWindow(hDialog)));
}

class DlgBehaviourNoLiveHours : public LiveHoursTest, public ::testing::WithParamInterface<int> {};

TEST_P(DlgBehaviourNoLiveHours, PagesWithoutTheHoursLineRunNoWorker)
{
    CDialogRun run(GetParam());
    HWND hDialog = run.WaitForWelcome();
    ASSERT_NE(nullptr, hDialog);
    CDialogThreadProbe probe(hDialog);
    ASSERT_TRUE(probe.Hooked());
    EXPECT_FALSE(g_hTimeUpdateThread);
    const Pixels before = SettledWindow(hDialog);

    ServiceUpdates(34567);
    Sleep(300);
    ASSERT_TRUE(probe.Run(hDialog, [](CWnd*) {}));
    EXPECT_EQ(0, probe.Taken(hDialog, WM_TIME_UPDATE));
    EXPECT_EQ(0, CountDifferent(before, ReadWindow(hDialog)));
    EXPECT_EQ(static_cast<DWORD>(WAIT_OBJECT_0), WaitForSingleObject(m_timeUpdate.get(), 0))
        << "nobody took the signal";
}

INSTANTIATE_TEST_SUITE_P(Pages, DlgBehaviourNoLiveHours, ::testing::Values(1, 3),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return info.param == 1 ? std::string("Remind") : std::string("SettingsOff");
                         });

// After OK has left a result state the dialog is fading out; a Time Update
// arriving then draws nothing. The fade-out is held so that the window can
// be read while the dialog is in that state.
struct ConfirmedCase {
    const char* pszName;
    bool bDisable;
    bool bTickBox;
    ServiceSignal delivered;
    int nState;
};

void PrintTo(const ConfirmedCase& c, std::ostream* pOut)
{
    *pOut << c.pszName;
}

const ConfirmedCase kConfirmedCases[] = {
    {"TurnedOff", true, false, ServiceSignal::FuncDisable, DialogStateTurnedOff},
    {"TimeReset", false, true, ServiceSignal::TimeReset, DialogStateTimeReset},
};

class DlgBehaviourConfirmedHours : public LiveHoursTest, public ::testing::WithParamInterface<ConfirmedCase> {};

TEST_P(DlgBehaviourConfirmedHours, TimeUpdateAfterTheResultDrawsNothing)
{
    const ConfirmedCase& c = GetParam();
    CSignalRecorder recorder({c.delivered});
    ASSERT_TRUE(recorder.AllFresh());
    CDialogRun run(DialogStateSettingsOn);
    HWND hDialog = run.WaitForWelcome();
    ASSERT_NE(nullptr, hDialog);
    CDialogThreadProbe probe(hDialog);
    ASSERT_TRUE(probe.Hooked());
    if (c.bDisable)
        ArrowOnComboFace(probe, hDialog, VK_DOWN);
    if (c.bTickBox)
        ClickCheckBox(probe, hDialog, DialogStateSettingsOn);
    const RECT rcHours = HoursRect();
    const Pixels before = Crop(SettledWindow(hDialog), rcHours);

    probe.HoldFadeOut(true);
    ASSERT_TRUE(ClickControl(hDialog, IDC_BTN_OK));
    ASSERT_TRUE(WaitUntil([&c] { return g_nDialogState == c.nState; }, 5000));
    ServiceUpdates(34567);
    ASSERT_TRUE(HandledTimeUpdates(probe, hDialog, 1));
    EXPECT_EQ(0, CountDifferent(before, Crop(ReadWindow(hDialog), rcHours)));
    EXPECT_FALSE(run.WaitForEnd(0)) << "held in its fade-out";

    probe.HoldFadeOut(false);
    HWND hMessage = run.WaitForMessage();
    ASSERT_NE(nullptr, hMessage);
    PostMessageW(hMessage, WM_CLOSE, 0, 0);
    EXPECT_TRUE(run.WaitForEnd());
    EXPECT_EQ(c.nState, run.StateAfterWelcome());
}

INSTANTIATE_TEST_SUITE_P(Results, DlgBehaviourConfirmedHours, ::testing::ValuesIn(kConfirmedCases),
                         [](const ::testing::TestParamInfo<ConfirmedCase>& info) { return info.param.pszName; });

}  // namespace
