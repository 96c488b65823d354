// What each way of leaving the reminder and settings dialog tells the
// service: every page and user action, driven with real input (the pointer
// on the buttons, keys through the modal loop's accelerators, the check box
// through the dialog's region tracker, the combo box through its face), the
// service's events set in order, the state left for the result message and
// whether the message follows. Then the same when events are missing: a
// result is confirmed only when the signal it confirms was delivered.
#include <gtest/gtest.h>

#include <ostream>

#include "DialogBehaviourSupport.h"
#include "DialogHost.h"
#include "DialogState.h"
#include "ScopedHandles.h"
#include "SkinDialog.h"
#include "resource.h"

namespace {

enum class Choice { Keep, Disable, Enable };
// AltF4 and SystemClose are the window's own ways out, through WM_SYSCOMMAND.
enum class Action { Ok, Later, Close, Cancel, Enter, Esc, Minimise, AltF4, SystemClose };
// How the dialog goes on after the action.
enum class Ending { OkPath, CancelPath, StaysOpen, Minimised };

struct ActionCase {
    const char* pszName;
    int nPage;
    Choice choice;  // in the combo box before the action
    bool bTickBox;  // the check box ticked before the action
    Action action;
    std::vector<std::string> signals;  // in the order they are set
    int nState;                        // g_nDialogState afterwards
    Ending ending;
};

void PrintTo(const ActionCase& c, std::ostream* pOut)
{
    *pOut << c.pszName;
}

const std::string kEnable = "Func Enable";
const std::string kDisable = "Func Disable";
const std::string kLater = "Remind Later";
const std::string kReset = "Time Reset";

const ActionCase kActionCases[] = {
    // Reminder page: OK confirms the cleaning; every other way postpones.
    {"RemindOk", 1, Choice::Keep, false, Action::Ok, {kReset}, 1, Ending::OkPath},
    {"RemindOkWithBox", 1, Choice::Keep, true, Action::Ok, {kReset, kDisable}, 4, Ending::OkPath},
    {"RemindLater", 1, Choice::Keep, false, Action::Later, {kLater}, 1, Ending::CancelPath},
    {"RemindLaterWithBox", 1, Choice::Keep, true, Action::Later, {kLater}, 1, Ending::CancelPath},
    {"RemindClose", 1, Choice::Keep, false, Action::Close, {kLater}, 1, Ending::CancelPath},
    {"RemindEnter", 1, Choice::Keep, false, Action::Enter, {kLater}, 1, Ending::CancelPath},
    {"RemindEsc", 1, Choice::Keep, false, Action::Esc, {kLater}, 1, Ending::CancelPath},
    {"RemindEnterWithBox", 1, Choice::Keep, true, Action::Enter, {kLater}, 1, Ending::CancelPath},
    {"RemindAltF4", 1, Choice::Keep, false, Action::AltF4, {kLater}, 1, Ending::CancelPath},
    {"RemindSystemClose", 1, Choice::Keep, true, Action::SystemClose, {kLater}, 1, Ending::CancelPath},
    // Settings page, reminders on: only OK changes anything, and OK is
    // usable only once something would change.
    {"OnOkUnchanged", 2, Choice::Keep, false, Action::Ok, {}, 2, Ending::StaysOpen},
    {"OnDisable", 2, Choice::Disable, false, Action::Ok, {kDisable}, 6, Ending::OkPath},
    {"OnDisableAndReset", 2, Choice::Disable, true, Action::Ok, {kDisable, kReset}, 6, Ending::OkPath},
    {"OnReset", 2, Choice::Keep, true, Action::Ok, {kReset}, 7, Ending::OkPath},
    {"OnCancel", 2, Choice::Keep, false, Action::Cancel, {}, 2, Ending::CancelPath},
    {"OnCancelAfterChoosing", 2, Choice::Disable, true, Action::Cancel, {}, 2, Ending::CancelPath},
    {"OnClose", 2, Choice::Keep, false, Action::Close, {}, 2, Ending::CancelPath},
    {"OnCloseAfterChoosing", 2, Choice::Disable, true, Action::Close, {}, 2, Ending::CancelPath},
    {"OnEnter", 2, Choice::Keep, false, Action::Enter, {}, 2, Ending::CancelPath},
    {"OnEsc", 2, Choice::Keep, false, Action::Esc, {}, 2, Ending::CancelPath},
    {"OnEscAfterChoosing", 2, Choice::Disable, true, Action::Esc, {}, 2, Ending::CancelPath},
    {"OnMinimise", 2, Choice::Keep, false, Action::Minimise, {}, 2, Ending::Minimised},
    {"OnAltF4AfterChoosing", 2, Choice::Disable, true, Action::AltF4, {}, 2, Ending::CancelPath},
    // Settings page, reminders off.
    {"OffOkUnchanged", 3, Choice::Keep, false, Action::Ok, {}, 3, Ending::StaysOpen},
    {"OffEnable", 3, Choice::Enable, false, Action::Ok, {kEnable}, 5, Ending::OkPath},
    {"OffCancel", 3, Choice::Keep, false, Action::Cancel, {}, 3, Ending::CancelPath},
    {"OffCancelAfterChoosing", 3, Choice::Enable, false, Action::Cancel, {}, 3, Ending::CancelPath},
    {"OffClose", 3, Choice::Keep, false, Action::Close, {}, 3, Ending::CancelPath},
    {"OffEnter", 3, Choice::Keep, false, Action::Enter, {}, 3, Ending::CancelPath},
    {"OffEsc", 3, Choice::Keep, false, Action::Esc, {}, 3, Ending::CancelPath},
    {"OffMinimise", 3, Choice::Keep, false, Action::Minimise, {}, 3, Ending::Minimised},
    {"OffSystemClose", 3, Choice::Enable, false, Action::SystemClose, {}, 3, Ending::CancelPath},
};

// Longer than a whole fade-out, so that a dialog that was going to end has.
constexpr DWORD kSettleMs = 500;

// Sets up the page and performs the action with real input.
void Perform(CDialogThreadProbe& probe, HWND hDialog, int nPage, Choice choice, bool bTickBox, Action action)
{
    if (choice != Choice::Keep) {
        ArrowOnComboFace(probe, hDialog, choice == Choice::Disable ? VK_DOWN : VK_UP);
        ASSERT_EQ(choice == Choice::Disable ? 1 : 0, ReadWelcome(probe, hDialog).nSelection);
    }
    if (bTickBox) {
        ClickCheckBox(probe, hDialog, nPage);
        ASSERT_TRUE(ReadWelcome(probe, hDialog).bChecked);
    }
    switch (action) {
    case Action::Ok:
        ASSERT_TRUE(ClickControl(hDialog, IDC_BTN_OK));
        break;
    case Action::Later:
        ASSERT_TRUE(ClickControl(hDialog, IDC_BTN_LATER));
        break;
    case Action::Close:
        ASSERT_TRUE(ClickControl(hDialog, IDC_BTN_CLOSE));
        break;
    case Action::Cancel:
        ASSERT_TRUE(ClickControl(hDialog, IDC_BTN_CANCEL));
        break;
    case Action::Minimise:
        ASSERT_TRUE(ClickControl(hDialog, IDC_BTN_MINIMIZE));
        break;
    case Action::Enter:
        PressKey(hDialog, VK_RETURN);
        break;
    case Action::Esc:
        PressKey(hDialog, VK_ESCAPE);
        break;
    case Action::AltF4:
        // F4 with Alt held, which the window turns into its Close command.
        PostMessageW(hDialog, WM_SYSKEYDOWN, VK_F4,
                     (static_cast<LPARAM>(MapVirtualKeyW(VK_F4, MAPVK_VK_TO_VSC)) << 16) | (1 << 29) | 1);
        break;
    case Action::SystemClose:
        PostMessageW(hDialog, WM_SYSCOMMAND, SC_CLOSE, 0);
        break;
    }
}

class DlgBehaviourActions : public DialogBehaviourTest, public ::testing::WithParamInterface<ActionCase> {};

TEST_P(DlgBehaviourActions, SignalsInOrderLeavesTheStateAndEndsAsThePageSays)
{
    const ActionCase& c = GetParam();
    CSignalRecorder recorder(AllCommandSignals());
    ASSERT_TRUE(recorder.AllFresh());
    CDialogRun run(c.nPage);
    HWND hDialog = run.WaitForWelcome();
    ASSERT_NE(nullptr, hDialog);
    CDialogThreadProbe probe(hDialog);
    ASSERT_TRUE(probe.Hooked());

    const Pixels before = c.ending == Ending::Minimised ? SettledWindow(hDialog) : Pixels();
    Perform(probe, hDialog, c.nPage, c.choice, c.bTickBox, c.action);
    if (HasFatalFailure())
        return;

    switch (c.ending) {
    case Ending::OkPath:
    case Ending::CancelPath: {
        const bool bMessage = IsResultState(c.nState);
        if (bMessage) {
            HWND hMessage = run.WaitForMessage();
            ASSERT_NE(nullptr, hMessage) << "the result message follows";
            ASSERT_TRUE(ClickControl(hMessage, IDC_BTN_OK));
        }
        ASSERT_TRUE(run.WaitForEnd());
        EXPECT_EQ(bMessage, run.MessageShown());
        EXPECT_EQ(c.nState, run.StateAfterWelcome());
        const UINT nEnd = c.ending == Ending::OkPath ? WM_END_DIALOG_OK : WM_END_DIALOG_CANCEL;
        EXPECT_EQ(std::vector<UINT>{nEnd}, probe.EndMessages(hDialog)) << "ended through a fade-out, once";
        break;
    }
    case Ending::StaysOpen:
        Sleep(kSettleMs);
        EXPECT_FALSE(run.WaitForEnd(0));
        EXPECT_TRUE(IsWindowEnabled(hDialog)) << "no fade-out started";
        EXPECT_TRUE(probe.EndMessages(hDialog).empty());
        EXPECT_EQ(c.nState, g_nDialogState.load());
        break;
    case Ending::Minimised:
        EXPECT_TRUE(WaitUntil([hDialog] { return IsIconic(hDialog) != FALSE; }, 3000));
        Sleep(kSettleMs);
        EXPECT_FALSE(run.WaitForEnd(0)) << "still open";
        EXPECT_EQ(hDialog, g_hWndWelcomeDlg.load());
        EXPECT_TRUE(probe.EndMessages(hDialog).empty());
        EXPECT_EQ(c.nState, g_nDialogState.load());
        // Restored, with the pointer gone from the minimise button, the page
        // is as it was.
        ParkPointer();
        ShowWindow(hDialog, SW_RESTORE);
        EXPECT_TRUE(WaitUntil([hDialog] { return !IsIconic(hDialog); }, 3000));
        EXPECT_EQ(0, CountDifferent(before, SettledWindow(hDialog)));
        break;
    }
    EXPECT_EQ(c.signals, recorder.Stop());
}

INSTANTIATE_TEST_SUITE_P(Table, DlgBehaviourActions, ::testing::ValuesIn(kActionCases),
                         [](const ::testing::TestParamInfo<ActionCase>& info) { return info.param.pszName; });

// OK when some of the service's events do not exist (the service is not
// running, or is another version): each signal is lost on its own, and the
// state confirms exactly the signals that were delivered.
struct LostSignalCase {
    const char* pszName;
    int nPage;
    Choice choice;
    bool bTickBox;
    std::vector<ServiceSignal> present;  // the events that exist
    std::vector<std::string> signals;    // delivered, in order
    int nState;
};

void PrintTo(const LostSignalCase& c, std::ostream* pOut)
{
    *pOut << c.pszName;
}

const std::vector<ServiceSignal> kNone = {};
const std::vector<ServiceSignal> kAllButFuncEnable = {ServiceSignal::FuncDisable, ServiceSignal::RemindLater,
                                                      ServiceSignal::TimeReset, ServiceSignal::ConfigUpdate};

const LostSignalCase kLostSignalCases[] = {
    {"RemindBoxNoEvents", 1, Choice::Keep, true, kNone, {}, 1},
    {"RemindBoxWithoutFuncDisable", 1, Choice::Keep, true, {ServiceSignal::TimeReset}, {kReset}, 1},
    {"RemindBoxWithoutTimeReset", 1, Choice::Keep, true, {ServiceSignal::FuncDisable}, {kDisable}, 4},
    {"OnDisableNoEvents", 2, Choice::Disable, false, kNone, {}, 2},
    {"OnResetNoEvents", 2, Choice::Keep, true, kNone, {}, 2},
    {"OnDisableAndResetNoEvents", 2, Choice::Disable, true, kNone, {}, 2},
    {"OnDisableAndResetWithoutTimeReset", 2, Choice::Disable, true, {ServiceSignal::FuncDisable}, {kDisable}, 6},
    {"OnDisableAndResetWithoutFuncDisable", 2, Choice::Disable, true, {ServiceSignal::TimeReset}, {kReset}, 7},
    {"OnResetWithoutTimeReset", 2, Choice::Keep, true, {ServiceSignal::FuncDisable}, {}, 2},
    {"OffEnableNoEvents", 3, Choice::Enable, false, kNone, {}, 3},
    {"OffEnableWithoutFuncEnable", 3, Choice::Enable, false, kAllButFuncEnable, {}, 3},
};

class DlgBehaviourLostSignals : public DialogBehaviourTest, public ::testing::WithParamInterface<LostSignalCase> {};

TEST_P(DlgBehaviourLostSignals, OkConfirmsOnlyWhatWasDelivered)
{
    const LostSignalCase& c = GetParam();
    for (ServiceSignal signal : AllCommandSignals()) {
        CKernelHandle existing(OpenEventW(SYNCHRONIZE, FALSE, SignalEventName(signal)));
        ASSERT_FALSE(existing) << SignalName(signal) << " exists before the test made it";
    }
    CSignalRecorder recorder(c.present);
    ASSERT_TRUE(recorder.AllFresh());
    CDialogRun run(c.nPage);
    HWND hDialog = run.WaitForWelcome();
    ASSERT_NE(nullptr, hDialog);
    CDialogThreadProbe probe(hDialog);
    ASSERT_TRUE(probe.Hooked());

    Perform(probe, hDialog, c.nPage, c.choice, c.bTickBox, Action::Ok);
    if (HasFatalFailure())
        return;

    const bool bMessage = IsResultState(c.nState);
    if (bMessage) {
        HWND hMessage = run.WaitForMessage();
        ASSERT_NE(nullptr, hMessage);
        ASSERT_TRUE(ClickControl(hMessage, IDC_BTN_OK));
    }
    ASSERT_TRUE(run.WaitForEnd()) << "the dialog closes as usual";
    EXPECT_EQ(std::vector<UINT>{WM_END_DIALOG_OK}, probe.EndMessages(hDialog));
    EXPECT_EQ(c.nState, run.StateAfterWelcome());
    EXPECT_EQ(bMessage, run.MessageShown());
    EXPECT_EQ(c.signals, recorder.Stop());
}

INSTANTIATE_TEST_SUITE_P(Table, DlgBehaviourLostSignals, ::testing::ValuesIn(kLostSignalCases),
                         [](const ::testing::TestParamInfo<LostSignalCase>& info) { return info.param.pszName; });

}  // namespace

// The second click of a double click on the check box arrives as
// WM_LBUTTONDBLCLK: it is a click too, so the box ends as it began.
class DlgBehaviourCheckBoxDoubleClick : public DialogBehaviourTest, public ::testing::WithParamInterface<int> {};

TEST_P(DlgBehaviourCheckBoxDoubleClick, TicksAndUnticksTheBox)
{
    const int nPage = GetParam();
    CDialogRun run(nPage);
    HWND hDialog = run.WaitForWelcome();
    ASSERT_NE(nullptr, hDialog);
    CDialogThreadProbe probe(hDialog);
    ASSERT_TRUE(probe.Hooked());
    const POINT pt = CheckBoxPoint(nPage);
    const LPARAM at = MAKELPARAM(pt.x, pt.y);
    ClickClientPoint(hDialog, pt);
    PostMessageW(hDialog, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
    PostMessageW(hDialog, WM_LBUTTONUP, 0, at);
    ASSERT_TRUE(probe.Run(hDialog, [](CWnd*) {}));
    EXPECT_FALSE(ReadWelcome(probe, hDialog).bChecked) << "ticked by the first click, unticked by the second";
    ClickCheckBox(probe, hDialog, nPage);
    EXPECT_TRUE(ReadWelcome(probe, hDialog).bChecked) << "and a single click ticks it";
}

INSTANTIATE_TEST_SUITE_P(Pages, DlgBehaviourCheckBoxDoubleClick, ::testing::Values(1, 2),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return info.param == 1 ? std::string("Remind") : std::string("SettingsOn");
                         });
