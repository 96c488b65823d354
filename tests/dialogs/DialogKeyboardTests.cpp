// The dialogs worked with the keyboard alone, with real key presses through
// the system's input queue: the Tab order of every page, Space on the check
// box, the combo box's keys, the names screen readers read in three
// languages, what an accessibility client reads of the check box and the
// combo box, the focus cue that shows after Tab and never for the mouse, and
// the access keys: Alt and the key work a control, and the key is underlined
// only while the dialog shows keyboard cues.
#include <gtest/gtest.h>

#include <oleacc.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "AccessKey.h"
#include "AccessKeyMarks.h"
#include "ComboBoxBtn3.h"
#include "SkinAccessible.h"
#include "DialogBehaviourSupport.h"
#include "DialogHost.h"
#include "DialogScreenshots.h"
#include "DisplayScale.h"
#include "FocusCue.h"
#include "EveryTextKey.h"
#include "ShippedLanguages.h"
#include "TestPaths.h"
#include "TestStrings.h"
#include "Texts.h"
#include "WelcomeDlg.h"
#include "resource.h"

namespace {

// The check box's window stands the focus ring's thickness round the check
// box's area: that area, from the window's rectangle.
void DeflateByFocusCue(RECT* pRect)
{
    const SIZE ring = FocusCueThickness(g_fDisplayScale);
    InflateRect(pRect, -ring.cx, -ring.cy);
}

// Presses (and releases) a key as the keyboard would, Alt held for bAlt,
// Shift for bShift.
void TypeKey(UINT nKey, bool bAlt = false, bool bShift = false)
{
    std::vector<INPUT> inputs;
    auto add = [&inputs](UINT nVk, bool bUp) {
        INPUT input = {};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = static_cast<WORD>(nVk);
        input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(nVk, MAPVK_VK_TO_VSC));
        input.ki.dwFlags = bUp ? KEYEVENTF_KEYUP : 0;
        inputs.push_back(input);
    };
    if (bAlt)
        add(VK_MENU, false);
    if (bShift)
        add(VK_SHIFT, false);
    add(nKey, false);
    add(nKey, true);
    if (bShift)
        add(VK_SHIFT, true);
    if (bAlt)
        add(VK_MENU, true);
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

HWND FocusOf(HWND hDialog)
{
    GUITHREADINFO info = {};
    info.cbSize = sizeof(info);
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(hDialog, nullptr), &info))
        return nullptr;
    return info.hwndFocus;
}

// Input reaches the dialog once its thread has taken everything queued so
// far; keys come after posted messages, so this waits for the queue to empty.
void WaitForInputTaken(CDialogThreadProbe& probe, HWND hDialog)
{
    for (int i = 0; i < 20; ++i) {
        Sleep(20);
        DWORD dwQueued = 1;
        probe.Run(hDialog, [&dwQueued](CWnd*) { dwQueued = GetQueueStatus(QS_INPUT); });
        if (HIWORD(dwQueued) == 0)
            break;
    }
    probe.Run(hDialog, [](CWnd*) {});
}

void Type(CDialogThreadProbe& probe, HWND hDialog, UINT nKey, bool bAlt = false, bool bShift = false)
{
    TypeKey(nKey, bAlt, bShift);
    WaitForInputTaken(probe, hDialog);
}

// The control's name in the expectations: its id's, or "combo" for the face.
std::string ControlName(HWND hDialog, HWND hControl)
{
    if (!hControl)
        return "none";
    if (hControl == hDialog)
        return "dialog";
    switch (GetDlgCtrlID(hControl)) {
    case 0:
        return "combo";
    case IDC_CHECKBOX:
        return "check";
    case IDC_BTN_OK:
        return "OK";
    case IDC_BTN_CANCEL:
        return "Cancel";
    case IDC_BTN_LATER:
        return "Later";
    case IDC_BTN_MINIMIZE:
        return "Minimize";
    case IDC_BTN_CLOSE:
        return "Close";
    default:
        return "other";
    }
}

// The focus's road through one whole round of Tab (or Shift+Tab), from
// where it is.
std::vector<std::string> TabRound(CDialogThreadProbe& probe, HWND hDialog, size_t nStops, bool bBackwards)
{
    std::vector<std::string> road;
    for (size_t i = 0; i < nStops; ++i) {
        Type(probe, hDialog, VK_TAB, false, bBackwards);
        road.push_back(ControlName(hDialog, FocusOf(hDialog)));
    }
    return road;
}

// Tab until the control has the focus; FALSE after a round without it.
bool TabTo(CDialogThreadProbe& probe, HWND hDialog, HWND hControl)
{
    for (int i = 0; i < 8 && FocusOf(hDialog) != hControl; ++i)
        Type(probe, hDialog, VK_TAB);
    return FocusOf(hDialog) == hControl;
}

// A click on the check box with the real pointer, which then goes away, as
// a mouse user's would.
void MouseClickCheckBox(CDialogThreadProbe& probe, HWND hDialog, int nPage)
{
    POINT pt = CheckBoxPoint(nPage);
    ClientToScreen(hDialog, &pt);
    PointerTo(pt);
    WaitForInputTaken(probe, hDialog);
    PointerButton(MOUSEEVENTF_LEFTDOWN);
    PointerButton(MOUSEEVENTF_LEFTUP);
    WaitForInputTaken(probe, hDialog);
    ParkPointer();
    // The page hears that the pointer left from the system's leave
    // tracking, which looks from time to time.
    for (int i = 0; i < 100; ++i) {
        int nHot = -1;
        probe.Run(hDialog, [&nHot](CWnd* pWnd) {
            if (pWnd)
                nHot = static_cast<CWelcomeDlg*>(pWnd)->m_mouse.m_nHot;
        });
        if (nHot == -1)
            break;
        Sleep(20);
    }
}

// Where two pictures differ, for a failure's message.
std::string Differences(const Pixels& a, const Pixels& b)
{
    if (a.nWidth != b.nWidth || a.nHeight != b.nHeight)
        return "different sizes";
    RECT rc = {a.nWidth, a.nHeight, -1, -1};
    for (int y = 0; y < a.nHeight; ++y) {
        for (int x = 0; x < a.nWidth; ++x) {
            if ((a.At(x, y) & 0xFFFFFF) != (b.At(x, y) & 0xFFFFFF)) {
                rc = {std::min<LONG>(rc.left, x), std::min<LONG>(rc.top, y), std::max<LONG>(rc.right, x),
                      std::max<LONG>(rc.bottom, y)};
            }
        }
    }
    if (rc.right < 0)
        return "none";
    return "within (" + std::to_string(rc.left) + ", " + std::to_string(rc.top) + ") - (" +
           std::to_string(rc.right) + ", " + std::to_string(rc.bottom) + ")";
}

class DlgKeyboard : public DialogBehaviourTest {
protected:
    // Opens a page or message and makes it the window that takes the keys.
    HWND Open(CDialogRun& run, int nState)
    {
        HWND hDialog = nState <= 3 ? run.WaitForWelcome() : run.WaitForMessage();
        if (hDialog)
            SetForegroundWindow(hDialog);
        return hDialog;
    }
};

struct TabCase {
    const char* pszName;
    int nState;
    std::string first;               // where the focus starts
    std::vector<std::string> round;  // Tab from there, once round
};

const TabCase kTabCases[] = {
    {"Remind", 1, "OK", {"Later", "Close", "check", "OK"}},
    {"SettingsOn", 2, "Cancel", {"Minimize", "Close", "combo", "check", "Cancel"}},
    {"SettingsOff", 3, "Cancel", {"Minimize", "Close", "combo", "Cancel"}},
    {"Message", 5, "OK", {"Close", "OK"}},
};

class DlgKeyboardTabOrder : public DlgKeyboard, public ::testing::WithParamInterface<TabCase> {};

TEST_P(DlgKeyboardTabOrder, TabWalksTheControlsInReadingOrderAndShiftTabBack)
{
    const TabCase& c = GetParam();
    CDialogRun run(c.nState);
    HWND hDialog = Open(run, c.nState);
    ASSERT_NE(nullptr, hDialog);
    CDialogThreadProbe probe(hDialog);
    ASSERT_TRUE(probe.Hooked());
    EXPECT_EQ(c.first, ControlName(hDialog, FocusOf(hDialog)));

    EXPECT_EQ(c.round, TabRound(probe, hDialog, c.round.size(), false));
    std::vector<std::string> back(c.round.rbegin() + 1, c.round.rend());
    back.push_back(c.round.back());
    EXPECT_EQ(back, TabRound(probe, hDialog, c.round.size(), true));
}

INSTANTIATE_TEST_SUITE_P(Pages, DlgKeyboardTabOrder, ::testing::ValuesIn(kTabCases),
                         [](const ::testing::TestParamInfo<TabCase>& info) { return info.param.pszName; });

TEST_F(DlgKeyboard, AnEnabledOkJoinsTheTabOrderInItsPlace)
{
    CDialogRun run(2);
    HWND hDialog = Open(run, 2);
    ASSERT_NE(nullptr, hDialog);
    CDialogThreadProbe probe(hDialog);
    ASSERT_TRUE(probe.Hooked());
    ASSERT_TRUE(TabTo(probe, hDialog, GetDlgItem(hDialog, IDC_CHECKBOX)));
    Type(probe, hDialog, VK_SPACE);
    ASSERT_FALSE(OkWindowDisabled(hDialog));
    const std::vector<std::string> expected = {"OK", "Cancel", "Minimize", "Close", "combo", "check"};
    EXPECT_EQ(expected, TabRound(probe, hDialog, expected.size(), false));
}

// Space on the focused check box ticks and unticks it as a click does: the
// same value, the same effect on OK and the same pixels once settled.
TEST_F(DlgKeyboard, SpaceOnTheCheckBoxActsAsAClick)
{
    for (int nPage : {1, 2}) {
        SCOPED_TRACE(testing::Message() << "page " << nPage);
        CDialogRun run(nPage);
        HWND hDialog = Open(run, nPage);
        ASSERT_NE(nullptr, hDialog);
        CDialogThreadProbe probe(hDialog);
        ASSERT_TRUE(probe.Hooked());
        HWND hCheck = GetDlgItem(hDialog, IDC_CHECKBOX);
        ASSERT_NE(nullptr, hCheck);
        RECT rcBox;
        GetWindowRect(hCheck, &rcBox);
        MapWindowPoints(nullptr, hDialog, reinterpret_cast<POINT*>(&rcBox), 2);
        DeflateByFocusCue(&rcBox);  // the check box itself, without its focus cue

        const Pixels unticked = Crop(SettledWindow(hDialog), rcBox);
        MouseClickCheckBox(probe, hDialog, nPage);
        const Pixels tickedByClick = Crop(SettledWindow(hDialog), rcBox);
        MouseClickCheckBox(probe, hDialog, nPage);
        ASSERT_FALSE(ReadWelcome(probe, hDialog).bChecked);

        ASSERT_TRUE(TabTo(probe, hDialog, hCheck));
        Type(probe, hDialog, VK_SPACE);
        WelcomeView view = ReadWelcome(probe, hDialog);
        EXPECT_TRUE(view.bChecked);
        EXPECT_EQ(BST_CHECKED, SendMessageW(hCheck, BM_GETCHECK, 0, 0));
        EXPECT_FALSE(OkWindowDisabled(hDialog));
        const Pixels tickedBySpace = Crop(SettledWindow(hDialog), rcBox);
        EXPECT_LT(8, CountDifferent(unticked, tickedBySpace)) << "the tick shows";
        EXPECT_EQ(0, CountDifferent(tickedByClick, tickedBySpace))
            << "as after a click; differences " << Differences(tickedByClick, tickedBySpace);
        SaveScreenshot(unticked, "keyboard-check-unticked-" + std::to_string(nPage));
        SaveScreenshot(tickedByClick, "keyboard-check-click-" + std::to_string(nPage));
        SaveScreenshot(tickedBySpace, "keyboard-check-space-" + std::to_string(nPage));

        Type(probe, hDialog, VK_SPACE);
        view = ReadWelcome(probe, hDialog);
        EXPECT_FALSE(view.bChecked);
        EXPECT_EQ(nPage == 2, OkWindowDisabled(hDialog)) << "the settings page's OK follows";
        EXPECT_EQ(0, CountDifferent(unticked, Crop(SettledWindow(hDialog), rcBox)));
    }
}

// What the keys of a dialog do: the ways out signal what the clicks signal.
struct KeyExitCase {
    const char* pszName;
    int nPage;
    int nFocusId;  // Tab to this control first (-1: leave the focus where it starts)
    std::vector<UINT> keys;
    std::vector<std::string> signals;
    int nStateAfter;
};

const KeyExitCase kKeyExitCases[] = {
    {"RemindEsc", 1, -1, {VK_ESCAPE}, {"Remind Later"}, 1},
    {"RemindEnterOnTheCheckBox", 1, IDC_CHECKBOX, {VK_RETURN}, {"Remind Later"}, 1},
    {"RemindSpaceOnOk", 1, IDC_BTN_OK, {VK_SPACE}, {"Time Reset"}, 1},
    {"RemindTickThenOk", 1, IDC_CHECKBOX, {VK_SPACE, VK_TAB, VK_SPACE}, {"Time Reset", "Func Disable"}, 4},
    {"SettingsEnter", 2, -1, {VK_RETURN}, {}, 2},
    {"SettingsDisableByKeysThenOk", 2, 0, {VK_DOWN, VK_TAB, VK_TAB, VK_SPACE}, {"Func Disable"}, 6},
    // Enter as the dialog opens leaves as the close button does, even on OK;
    // once the user has moved the focus by key, Enter presses the focused
    // button as Space does.
    {"RemindEnterAtOpening", 1, -1, {VK_RETURN}, {"Remind Later"}, 1},
    {"RemindTabRoundToOkThenEnter", 1, -1, {VK_TAB, VK_TAB, VK_TAB, VK_TAB, VK_RETURN}, {"Time Reset"}, 1},
    {"RemindTickThenEnterOnOk", 1, IDC_CHECKBOX, {VK_SPACE, VK_TAB, VK_RETURN}, {"Time Reset", "Func Disable"}, 4},
    {"RemindTabToLaterThenEnter", 1, -1, {VK_TAB, VK_RETURN}, {"Remind Later"}, 1},
    {"SettingsDisableByKeysThenEnterOnOk", 2, 0, {VK_DOWN, VK_TAB, VK_TAB, VK_RETURN}, {"Func Disable"}, 6},
};

class DlgKeyboardExits : public DlgKeyboard, public ::testing::WithParamInterface<KeyExitCase> {};

TEST_P(DlgKeyboardExits, KeysSignalWhatTheClicksSignal)
{
    const KeyExitCase& c = GetParam();
    CSignalRecorder recorder(AllCommandSignals());
    ASSERT_TRUE(recorder.AllFresh());
    CDialogRun run(c.nPage);
    HWND hDialog = Open(run, c.nPage);
    ASSERT_NE(nullptr, hDialog);
    {
        CDialogThreadProbe probe(hDialog);
        ASSERT_TRUE(probe.Hooked());
        if (c.nFocusId >= 0) {
            HWND hTarget = c.nFocusId == 0 ? ComboFace(hDialog) : GetDlgItem(hDialog, c.nFocusId);
            ASSERT_TRUE(TabTo(probe, hDialog, hTarget));
        }
        for (UINT nKey : c.keys)
            TypeKey(nKey);
        if (c.nStateAfter >= 4) {
            HWND hMessage = run.WaitForMessage();
            ASSERT_NE(nullptr, hMessage);
            SetForegroundWindow(hMessage);
            TypeKey(VK_RETURN);
        }
    }
    ASSERT_TRUE(run.WaitForEnd());
    EXPECT_EQ(c.nStateAfter, run.StateAfterWelcome());
    EXPECT_EQ(c.signals, recorder.Stop());
}

INSTANTIATE_TEST_SUITE_P(Keys, DlgKeyboardExits, ::testing::ValuesIn(kKeyExitCases),
                         [](const ::testing::TestParamInfo<KeyExitCase>& info) { return info.param.pszName; });

bool ListShown(CDialogThreadProbe& probe, HWND hDialog)
{
    bool bShown = false;
    probe.Run(hDialog, [&bShown](CWnd* pWnd) {
        auto* pDialog = static_cast<CWelcomeDlg*>(pWnd);
        bShown = pDialog && pDialog->m_pCombo && pDialog->m_pCombo->GetFace()->IsDropped();
    });
    return bShown;
}

// The focused combo box opens with Alt+Down or F4 and Up/Down change its
// item as the user's choice: the dialog hears of it and OK follows.
TEST_F(DlgKeyboard, TheComboBoxOpensAndChoosesByKeys)
{
    CDialogRun run(2);
    HWND hDialog = Open(run, 2);
    ASSERT_NE(nullptr, hDialog);
    CDialogThreadProbe probe(hDialog);
    ASSERT_TRUE(probe.Hooked());
    HWND hFace = ComboFace(hDialog);
    ASSERT_TRUE(TabTo(probe, hDialog, hFace));

    Type(probe, hDialog, VK_DOWN);
    EXPECT_EQ(1, ReadWelcome(probe, hDialog).nSelection) << "Down on the closed box chooses the next item";
    EXPECT_FALSE(OkWindowDisabled(hDialog));
    Type(probe, hDialog, VK_UP);
    EXPECT_EQ(0, ReadWelcome(probe, hDialog).nSelection);
    EXPECT_TRUE(OkWindowDisabled(hDialog));

    Type(probe, hDialog, VK_DOWN, true);
    EXPECT_TRUE(ListShown(probe, hDialog)) << "Alt+Down opens the list";
    Sleep(400);  // unrolled
    Type(probe, hDialog, VK_DOWN);
    Type(probe, hDialog, VK_RETURN);
    EXPECT_FALSE(ListShown(probe, hDialog));
    EXPECT_EQ(1, ReadWelcome(probe, hDialog).nSelection) << "Enter takes the highlighted row";
    EXPECT_FALSE(OkWindowDisabled(hDialog));
    EXPECT_EQ(hFace, FocusOf(hDialog));

    Type(probe, hDialog, VK_F4);
    EXPECT_TRUE(ListShown(probe, hDialog)) << "F4 opens the list";
    Sleep(400);
    Type(probe, hDialog, VK_ESCAPE);
    EXPECT_FALSE(ListShown(probe, hDialog));
    EXPECT_EQ(1, ReadWelcome(probe, hDialog).nSelection) << "Esc closes the list without a change";
    EXPECT_TRUE(IsWindow(hDialog)) << "and leaves the dialog open";

    Type(probe, hDialog, VK_DOWN, true);
    ASSERT_TRUE(ListShown(probe, hDialog));
    Sleep(400);
    Type(probe, hDialog, VK_UP);
    Type(probe, hDialog, VK_UP, true);
    EXPECT_FALSE(ListShown(probe, hDialog)) << "Alt+Up closes the list";
    EXPECT_EQ(0, ReadWelcome(probe, hDialog).nSelection) << "taking the highlighted row";
    EXPECT_TRUE(OkWindowDisabled(hDialog)) << "back to what the page showed";
}

// The name an accessibility client reads, with its role, state and value.
struct AccessibleRead {
    bool bRead = false;
    LONG nRole = 0;
    LONG nState = 0;
    std::wstring name;
    std::wstring value;
};

// Reads an accessible object as a client does, through IAccessible.
AccessibleRead ReadAccessible(IAccessible* pAccessible)
{
    AccessibleRead read;
    if (!pAccessible)
        return read;
    VARIANT self;
    VariantInit(&self);
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    VARIANT role;
    VARIANT state;
    BSTR name = nullptr;
    BSTR value = nullptr;
    read.bRead = SUCCEEDED(pAccessible->get_accRole(self, &role)) && SUCCEEDED(pAccessible->get_accState(self, &state));
    if (read.bRead) {
        read.nRole = role.lVal;
        read.nState = state.lVal;
    }
    if (SUCCEEDED(pAccessible->get_accName(self, &name)) && name)
        read.name = name;
    if (SUCCEEDED(pAccessible->get_accValue(self, &value)) && value)
        read.value = value;
    SysFreeString(name);
    SysFreeString(value);
    return read;
}

// What a client reads of a skinned control's own object, read on the
// control's thread. Wine's LresultFromObject cannot hand an object to
// AccessibleObjectFromWindow, which asks with a wParam it does not support,
// so the object is made as WM_GETOBJECT makes it.
AccessibleRead ReadSkinAccessible(CDialogThreadProbe& probe, HWND hDialog, HWND hControl)
{
    AccessibleRead read;
    probe.Run(hDialog, [&read, hControl](CWnd*) {
        IAccessible* pAccessible = nullptr;
        if (SUCCEEDED(CreateSkinAccessible(hControl, IID_IAccessible, reinterpret_cast<void**>(&pAccessible)))) {
            read = ReadAccessible(pAccessible);
            pAccessible->Release();
        }
    });
    return read;
}

// While the list is open the focus stays on the combo box, whose value
// follows the highlighted row; Tab and Shift+Tab take that row and move on
// as Tab does, Esc gives back what the box showed. Either way of opening it.
struct OpenListCase {
    const char* pszName;
    UINT nOpenKey;
    bool bOpenWithAlt;
    bool bEscape;  // else Tab
    bool bShift;
    std::string focusAfter;
    int nSelectionAfter;
};

const OpenListCase kOpenListCases[] = {
    {"AltDownThenTab", VK_DOWN, true, false, false, "check", 1},
    {"AltDownThenShiftTab", VK_DOWN, true, false, true, "Close", 1},
    {"AltDownThenEsc", VK_DOWN, true, true, false, "combo", 0},
    {"F4ThenTab", VK_F4, false, false, false, "check", 1},
    {"F4ThenShiftTab", VK_F4, false, false, true, "Close", 1},
    {"F4ThenEsc", VK_F4, false, true, false, "combo", 0},
};

void PrintTo(const OpenListCase& c, std::ostream* pOut)
{
    *pOut << c.pszName;
}

class DlgKeyboardOpenList : public DlgKeyboard, public ::testing::WithParamInterface<OpenListCase> {};

TEST_P(DlgKeyboardOpenList, TheFocusStaysOnTheComboBoxAndTabMovesOnWithTheRow)
{
    const OpenListCase& c = GetParam();
    CDialogRun run(2);
    HWND hDialog = Open(run, 2);
    ASSERT_NE(nullptr, hDialog);
    CDialogThreadProbe probe(hDialog);
    ASSERT_TRUE(probe.Hooked());
    HWND hFace = ComboFace(hDialog);
    ASSERT_TRUE(TabTo(probe, hDialog, hFace));

    Type(probe, hDialog, c.nOpenKey, c.bOpenWithAlt);
    ASSERT_TRUE(ListShown(probe, hDialog));
    EXPECT_EQ("combo", ControlName(hDialog, FocusOf(hDialog))) << "while unrolling";
    Sleep(400);  // unrolled
    EXPECT_EQ("combo", ControlName(hDialog, FocusOf(hDialog))) << "unrolled";
    EXPECT_EQ(hDialog, GetForegroundWindow()) << "the list is not activated";
    Type(probe, hDialog, VK_DOWN);
    EXPECT_EQ("combo", ControlName(hDialog, FocusOf(hDialog)));
    EXPECT_TRUE(ListShown(probe, hDialog));
    const AccessibleRead combo = ReadSkinAccessible(probe, hDialog, hFace);
    EXPECT_EQ(std::wstring(LoadText(IDS_DISABLE)), combo.value) << "the value follows the highlighted row";
    EXPECT_NE(0, combo.nState & STATE_SYSTEM_EXPANDED);
    EXPECT_EQ(0, ReadWelcome(probe, hDialog).nSelection) << "not chosen yet";

    Type(probe, hDialog, c.bEscape ? VK_ESCAPE : VK_TAB, false, c.bShift);
    EXPECT_FALSE(ListShown(probe, hDialog));
    EXPECT_TRUE(IsWindow(hDialog));
    EXPECT_EQ(c.nSelectionAfter, ReadWelcome(probe, hDialog).nSelection);
    EXPECT_EQ(c.nSelectionAfter == 0, OkWindowDisabled(hDialog));
    EXPECT_EQ(c.focusAfter, ControlName(hDialog, FocusOf(hDialog)));
    const AccessibleRead after = ReadSkinAccessible(probe, hDialog, hFace);
    EXPECT_EQ(std::wstring(LoadText(c.nSelectionAfter ? IDS_DISABLE : IDS_ENABLE)), after.value);
    EXPECT_NE(0, after.nState & STATE_SYSTEM_COLLAPSED);
}

INSTANTIATE_TEST_SUITE_P(Keys, DlgKeyboardOpenList, ::testing::ValuesIn(kOpenListCases),
                         [](const ::testing::TestParamInfo<OpenListCase>& info) { return info.param.pszName; });

class DlgKeyboardNames : public DlgKeyboard, public ::testing::WithParamInterface<const wchar_t*> {
protected:
    void SetUp() override
    {
        DlgKeyboard::SetUp();
        // The shipped texts, the language chosen as a user's [Prefer] would.
        ASSERT_NE(L"", UseShippedLanguage(m_directory.Path(), GetParam()));
    }
    void TearDown() override
    {
        InitDialogTexts(L"");
        DlgKeyboard::TearDown();
    }

    ScopedTempDirectory m_directory;
};

// Every control's window text is the text it shows, in the page's language;
// the minimise and close buttons are named; accessibility clients read the
// check box as a check box with its state and the combo box with its item.
struct Named {
    int nId;
    CString text;
};

// The window text of each control and of the dialog, which keeps the title.
void ExpectNamedAsShown(HWND hDialog, std::initializer_list<Named> named)
{
    for (const Named& n : named)
        EXPECT_EQ(std::wstring(n.text), WindowText(GetDlgItem(hDialog, n.nId))) << n.nId;
    EXPECT_EQ(std::wstring(g_strProductTitle), WindowText(hDialog));
}

TEST_P(DlgKeyboardNames, ControlsAreNamedAsShownAndReadAsWhatTheyAre)
{
    {
        CDialogRun run(1);
        HWND hDialog = Open(run, 1);
        ASSERT_NE(nullptr, hDialog);
        ExpectNamedAsShown(hDialog, {{IDC_BTN_OK, LoadText(IDS_OK)},
                                     {IDC_BTN_LATER, LoadText(IDS_REMINDLATER)},
                                     {IDC_BTN_CLOSE, LoadText(IDS_CLOSE)},
                                     {IDC_CHECKBOX, LoadText(IDS_REMINDPAGE_DONT)}});

        CDialogThreadProbe probe(hDialog);
        ASSERT_TRUE(probe.Hooked());
        HWND hCheck = GetDlgItem(hDialog, IDC_CHECKBOX);
        const AccessibleRead check = ReadSkinAccessible(probe, hDialog, hCheck);
        ASSERT_TRUE(check.bRead);
        EXPECT_EQ(ROLE_SYSTEM_CHECKBUTTON, check.nRole);
        EXPECT_EQ(0, check.nState & STATE_SYSTEM_CHECKED);
        EXPECT_NE(0, check.nState & STATE_SYSTEM_FOCUSABLE);
        // Named as shown, without the access key's mark, as the system's
        // proxies name a control with a key.
        EXPECT_EQ(std::wstring(TextWithoutAccessKey(LoadText(IDS_REMINDPAGE_DONT))), check.name);
        ClickCheckBox(probe, hDialog, 1);
        EXPECT_NE(0, ReadSkinAccessible(probe, hDialog, hCheck).nState & STATE_SYSTEM_CHECKED);
        ASSERT_TRUE(TabTo(probe, hDialog, hCheck));
        EXPECT_NE(0, ReadSkinAccessible(probe, hDialog, hCheck).nState & STATE_SYSTEM_FOCUSED);
    }
    {
        CDialogRun run(5);
        HWND hDialog = Open(run, 5);
        ASSERT_NE(nullptr, hDialog);
        ExpectNamedAsShown(hDialog, {{IDC_BTN_OK, LoadText(IDS_OK)}, {IDC_BTN_CLOSE, LoadText(IDS_CLOSE)}});
    }
    {
        CDialogRun run(3);
        HWND hDialog = Open(run, 3);
        ASSERT_NE(nullptr, hDialog);
        ExpectNamedAsShown(hDialog, {{IDC_BTN_OK, LoadText(IDS_OK)},
                                     {IDC_BTN_CANCEL, LoadText(IDS_CANCEL)},
                                     {IDC_BTN_MINIMIZE, LoadText(IDS_MINIMIZE)},
                                     {IDC_BTN_CLOSE, LoadText(IDS_CLOSE)}});
        HWND hFace = ComboFace(hDialog);
        EXPECT_EQ(std::wstring(LoadText(IDS_DISABLE)), WindowText(hFace));
        CDialogThreadProbe probe(hDialog);
        ASSERT_TRUE(probe.Hooked());
        const AccessibleRead combo = ReadSkinAccessible(probe, hDialog, hFace);
        ASSERT_TRUE(combo.bRead);
        EXPECT_EQ(ROLE_SYSTEM_COMBOBOX, combo.nRole);
        EXPECT_NE(0, combo.nState & STATE_SYSTEM_COLLAPSED);
        EXPECT_EQ(std::wstring(LoadText(IDS_DISABLE)), combo.value);
        EXPECT_EQ(std::wstring(LoadTitledText(IDS_SETTINGPAGE_MESSAGE2)), combo.name);
        // A choice by key is the value read next.
        ASSERT_TRUE(TabTo(probe, hDialog, hFace));
        Type(probe, hDialog, VK_UP);
        EXPECT_EQ(std::wstring(LoadText(IDS_ENABLE)), ReadSkinAccessible(probe, hDialog, hFace).value);
        EXPECT_EQ(std::wstring(LoadText(IDS_ENABLE)), WindowText(hFace));
    }
}

// The default action a client reads and does: doing it acts as the
// keyboard does.
std::wstring DefaultAction(CDialogThreadProbe& probe, HWND hDialog, HWND hControl, bool bDo)
{
    std::wstring action;
    probe.Run(hDialog, [&action, hControl, bDo](CWnd*) {
        IAccessible* pAccessible = nullptr;
        if (FAILED(CreateSkinAccessible(hControl, IID_IAccessible, reinterpret_cast<void**>(&pAccessible))))
            return;
        VARIANT self;
        VariantInit(&self);
        self.vt = VT_I4;
        self.lVal = CHILDID_SELF;
        BSTR text = nullptr;
        if (SUCCEEDED(pAccessible->get_accDefaultAction(self, &text)) && text)
            action = text;
        SysFreeString(text);
        if (bDo && FAILED(pAccessible->accDoDefaultAction(self)))
            action = L"failed";
        pAccessible->Release();
    });
    // Done through a posted message, as the system's controls do it.
    Sleep(100);
    probe.Run(hDialog, [](CWnd*) {});
    return action;
}

TEST_F(DlgKeyboard, DefaultActionsCheckUncheckOpenAndClose)
{
    {
        CDialogRun run(2);
        HWND hDialog = Open(run, 2);
        ASSERT_NE(nullptr, hDialog);
        CDialogThreadProbe probe(hDialog);
        ASSERT_TRUE(probe.Hooked());
        HWND hCheck = GetDlgItem(hDialog, IDC_CHECKBOX);
        EXPECT_EQ(L"Check", DefaultAction(probe, hDialog, hCheck, true));
        EXPECT_TRUE(ReadWelcome(probe, hDialog).bChecked) << "ticked as Space ticks it";
        EXPECT_FALSE(OkWindowDisabled(hDialog)) << "and OK follows";
        EXPECT_EQ(L"Uncheck", DefaultAction(probe, hDialog, hCheck, true));
        EXPECT_FALSE(ReadWelcome(probe, hDialog).bChecked);
        EXPECT_TRUE(OkWindowDisabled(hDialog));
        EXPECT_EQ(L"Check", DefaultAction(probe, hDialog, hCheck, false));

        HWND hFace = ComboFace(hDialog);
        EXPECT_EQ(L"Open", DefaultAction(probe, hDialog, hFace, true));
        EXPECT_TRUE(ListShown(probe, hDialog));
        Sleep(400);  // unrolled
        EXPECT_EQ(L"Close", DefaultAction(probe, hDialog, hFace, true));
        EXPECT_FALSE(ListShown(probe, hDialog));
        EXPECT_EQ(0, ReadWelcome(probe, hDialog).nSelection) << "closed without a change";
        EXPECT_EQ(L"Open", DefaultAction(probe, hDialog, hFace, false));
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, DlgKeyboardNames, ::testing::Values(L"0x0409", L"0x0407", L"0x0411"),
                         [](const ::testing::TestParamInfo<const wchar_t*>& info) {
                             return std::string(info.param == std::wstring(L"0x0409")   ? "English"
                                                : info.param == std::wstring(L"0x0407") ? "German"
                                                                                        : "Japanese");
                         });

TEST_F(DlgKeyboard, GermanNamesAreTheGermanTexts)
{
    // The table above compares with the lookup; this pins that the lookup
    // gave German, so the comparison is not English against English.
    const ScopedTempDirectory directory;
    ASSERT_EQ(L"GERMAN", UseShippedLanguage(directory.Path(), L"0x0407"));
    CDialogRun run(3);
    HWND hDialog = Open(run, 3);
    ASSERT_NE(nullptr, hDialog);
    EXPECT_EQ(std::wstring(L"Abbrechen"), WindowText(GetDlgItem(hDialog, IDC_BTN_CANCEL)));
    EXPECT_EQ(std::wstring(L"Schlie\u00dfen"), WindowText(GetDlgItem(hDialog, IDC_BTN_CLOSE)));
    InitDialogTexts(L"");
}

// The lowest contrast ratio between a pixel of the ring (what differs from
// the opened page inside rc) and a pixel beside it that is not ring; 21 when
// there is no ring.
double LowestRingContrast(const Pixels& opened, const Pixels& now, const RECT& rc)
{
    auto onRing = [&](int x, int y) {
        const POINT pt = {x, y};
        return PtInRect(&rc, pt) && (opened.At(x, y) & 0xFFFFFF) != (now.At(x, y) & 0xFFFFFF);
    };
    double fLowest = 21.0;
    for (int y = std::max(0L, rc.top); y < std::min<LONG>(now.nHeight, rc.bottom); ++y) {
        for (int x = std::max(0L, rc.left); x < std::min<LONG>(now.nWidth, rc.right); ++x) {
            if (!onRing(x, y))
                continue;
            const POINT beside[] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
            for (const POINT& pt : beside) {
                if (pt.x >= 0 && pt.y >= 0 && pt.x < now.nWidth && pt.y < now.nHeight && !onRing(pt.x, pt.y))
                    fLowest = std::min(fLowest, ContrastRatio(now.At(x, y), now.At(pt.x, pt.y)));
            }
        }
    }
    return fLowest;
}

// What the dialog shows now differs from the opened page inside the
// control's rectangle (its ring) and nowhere else, and the ring stands at
// 3:1 or more against what lies beside it; saved for looking at.
void ExpectCueOnlyOn(HWND hDialog, HWND hControl, const Pixels& opened, const std::string& screenshot)
{
    const Pixels now = SettledWindow(hDialog);
    RECT rc;
    GetWindowRect(hControl, &rc);
    MapWindowPoints(nullptr, hDialog, reinterpret_cast<POINT*>(&rc), 2);
    EXPECT_LT(100, CountDifferentInside(opened, now, rc)) << "the ring on " << screenshot;
    EXPECT_EQ(0, CountDifferentOutside(opened, now, rc))
        << "and nowhere else; differences " << Differences(opened, now);
    EXPECT_LE(3.0, LowestRingContrast(opened, now, rc)) << "the ring on " << screenshot;
    SaveScreenshot(now, screenshot);
}

// Mouse users see the page as ever; after Tab the focused control shows a
// ring, and only there.
class DlgKeyboardFocusCue : public DlgKeyboard, public ::testing::WithParamInterface<float> {};

TEST_P(DlgKeyboardFocusCue, ShowsAfterTabAndNeverForTheMouse)
{
    SetDialogScale(GetParam());
    CDialogRun run(1);
    HWND hDialog = Open(run, 1);
    ASSERT_NE(nullptr, hDialog);
    CDialogThreadProbe probe(hDialog);
    ASSERT_TRUE(probe.Hooked());

    const Pixels opened = SettledWindow(hDialog);
    MouseClickCheckBox(probe, hDialog, 1);
    MouseClickCheckBox(probe, hDialog, 1);
    const Pixels afterClicks = SettledWindow(hDialog);
    EXPECT_EQ(0, CountDifferent(opened, afterClicks)) << "no cue after clicks";

    Type(probe, hDialog, VK_TAB);  // OK -> Later
    HWND hLater = GetDlgItem(hDialog, IDC_BTN_LATER);
    ASSERT_EQ(hLater, FocusOf(hDialog));
    ExpectCueOnlyOn(hDialog, hLater, opened, "keyboard-focus-later-" + ScaleSuffix(GetParam()));

    Type(probe, hDialog, VK_TAB);  // -> Close
    Type(probe, hDialog, VK_TAB);  // -> the check box
    HWND hCheck = GetDlgItem(hDialog, IDC_CHECKBOX);
    ASSERT_EQ(hCheck, FocusOf(hDialog));
    ExpectCueOnlyOn(hDialog, hCheck, opened, "keyboard-focus-check-" + ScaleSuffix(GetParam()));

    // The check box's area reaches the window's last row, but its ring stops
    // inside the edge the page draws round the window.
    const Pixels cued = SettledWindow(hDialog);
    const int nEdge = ScaledSize(1, GetParam());
    const RECT edges[] = {{0, 0, cued.nWidth, nEdge},
                          {0, cued.nHeight - nEdge, cued.nWidth, cued.nHeight},
                          {0, 0, nEdge, cued.nHeight},
                          {cued.nWidth - nEdge, 0, cued.nWidth, cued.nHeight}};
    for (const RECT& edge : edges)
        EXPECT_EQ(0, CountDifferentInside(opened, cued, edge)) << "on the window's edge";
}

TEST_P(DlgKeyboardFocusCue, ShowsOnTheComboBoxAfterTab)
{
    SetDialogScale(GetParam());
    CDialogRun run(3);
    HWND hDialog = Open(run, 3);
    ASSERT_NE(nullptr, hDialog);
    CDialogThreadProbe probe(hDialog);
    ASSERT_TRUE(probe.Hooked());
    const Pixels opened = SettledWindow(hDialog);
    HWND hFace = ComboFace(hDialog);
    ASSERT_TRUE(TabTo(probe, hDialog, hFace));
    ExpectCueOnlyOn(hDialog, hFace, opened, "keyboard-focus-combo-" + ScaleSuffix(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Scales, DlgKeyboardFocusCue, ::testing::Values(1.0f, 1.25f),
                         [](const ::testing::TestParamInfo<float>& info) {
                             return info.param == 1.0f ? std::string("Scale100") : std::string("Scale125");
                         });

// The virtual key that types a key's character on the current layout.
UINT VirtualKeyOf(wchar_t chKey)
{
    return static_cast<UINT>(LOBYTE(VkKeyScanW(chKey)));
}

// The text with no '&' at all, by which a control is found whatever form of
// its caption its window text keeps.
std::wstring WithoutAmpersands(std::wstring text)
{
    text.erase(std::remove(text.begin(), text.end(), L'&'), text.end());
    return text;
}

// The control that shows a keyed text on an open page.
HWND KeyedControlOf(HWND hDialog, const KeyedText& keyed)
{
    if (keyed.control == KeyedControl::CheckBox)
        return GetDlgItem(hDialog, IDC_CHECKBOX);
    const std::wstring caption = WithoutAmpersands(std::wstring(LoadText(keyed.key)));
    for (HWND hChild = GetWindow(hDialog, GW_CHILD); hChild; hChild = GetWindow(hChild, GW_HWNDNEXT)) {
        if (IsWindowVisible(hChild) && WithoutAmpersands(WindowText(hChild)) == caption)
            return hChild;
    }
    return nullptr;
}

// What the keys do, with the shipped texts of a language chosen as a user's
// [Prefer] would choose it.
class DlgAccessKeys : public DlgKeyboard, public ::testing::WithParamInterface<const wchar_t*> {
protected:
    void SetUp() override
    {
        DlgKeyboard::SetUp();
        ASSERT_NE(L"", UseShippedLanguage(m_directory.Path(), GetParam()));
    }
    void TearDown() override
    {
        InitDialogTexts(L"");
        DlgKeyboard::TearDown();
    }

    // The same language with every keyed text as it was before it had its
    // mark, as an administrator's own universe.ini may have it.
    void UseUnmarkedTexts()
    {
        const std::wstring ini = m_directory.Path() + L"universe.ini";
        for (const AccessKeyPage& page : kAccessKeyPages) {
            for (int i = 0; i < page.nKeyed; ++i) {
                const TextKey& key = page.keyed[i].key;
                ASSERT_TRUE(WritePrivateProfileStringW(g_strLangSection, key.pszKey,
                                                       WithoutAccessKeyMarks(std::wstring(LoadText(key))).c_str(), ini.c_str()));
            }
        }
        InitDialogTexts(m_directory.Path());
    }

    ScopedTempDirectory m_directory;
};

std::string LanguageName(const ::testing::TestParamInfo<const wchar_t*>& info)
{
    return std::string(info.param == std::wstring(L"0x0409")   ? "English"
                       : info.param == std::wstring(L"0x0407") ? "German"
                                                               : "Japanese");
}

// Alt and the key press a button as a click does (Later leaves and tells the
// service), and tick and untick a check box as Space does: the same value,
// the same effect on OK, the same pixels. The key alone does nothing, and
// readers are given the key as the control's shortcut.
TEST_P(DlgAccessKeys, AltAndTheKeyWorkTheControlAsAClickOrSpaceDoes)
{
    for (const AccessKeyPage& page : kAccessKeyPages) {
        for (int i = 0; i < page.nKeyed; ++i) {
            const KeyedText& keyed = page.keyed[i];
            SCOPED_TRACE(std::string(page.pszName) + " " + Narrow(keyed.key.pszKey));
            const std::vector<wchar_t> marks = AccessKeyMarks(std::wstring(LoadText(keyed.key)));
            const wchar_t chKey = marks.empty() ? L'\0' : marks[0];
            ASSERT_NE(L'\0', chKey) << "the shipped text has a key";
            const UINT nKey = VirtualKeyOf(chKey);
            CSignalRecorder recorder(AllCommandSignals());
            ASSERT_TRUE(recorder.AllFresh());
            CDialogRun run(page.nState);
            HWND hDialog = Open(run, page.nState);
            ASSERT_NE(nullptr, hDialog);
            CDialogThreadProbe probe(hDialog);
            ASSERT_TRUE(probe.Hooked());
            HWND hControl = KeyedControlOf(hDialog, keyed);
            ASSERT_NE(nullptr, hControl);

            Type(probe, hDialog, nKey);
            EXPECT_TRUE(IsWindowEnabled(hDialog)) << "the key alone leaves nothing";
            EXPECT_FALSE(ReadWelcome(probe, hDialog).bChecked) << "and ticks nothing";

            if (keyed.control == KeyedControl::Button) {
                // The window text keeps the mark, from which the system's
                // proxy reads the name and the shortcut (Wine gives no proxy
                // for a button to check that by).
                EXPECT_EQ(std::wstring(LoadText(keyed.key)), WindowText(hControl));

                TypeKey(nKey, true);
                ASSERT_TRUE(run.WaitForEnd());
                EXPECT_EQ(page.nState, run.StateAfterWelcome());
                EXPECT_EQ(std::vector<std::string>{"Remind Later"}, recorder.Stop());
                continue;
            }
            const std::wstring shortcut = std::wstring(L"Alt+") + static_cast<wchar_t>(towupper(chKey));
            probe.Run(hDialog, [&](CWnd*) {
                IAccessible* pAccessible = nullptr;
                ASSERT_TRUE(SUCCEEDED(
                    CreateSkinAccessible(hControl, IID_IAccessible, reinterpret_cast<void**>(&pAccessible))));
                VARIANT self;
                VariantInit(&self);
                self.vt = VT_I4;
                self.lVal = CHILDID_SELF;
                BSTR text = nullptr;
                EXPECT_EQ(S_OK, pAccessible->get_accKeyboardShortcut(self, &text));
                EXPECT_EQ(shortcut, text ? std::wstring(text) : std::wstring());
                SysFreeString(text);
                text = nullptr;
                EXPECT_EQ(S_OK, pAccessible->get_accName(self, &text));
                EXPECT_EQ(WithoutAccessKeyMarks(std::wstring(LoadText(keyed.key))), text ? std::wstring(text) : std::wstring())
                    << "named as shown, without the mark";
                SysFreeString(text);
                pAccessible->Release();
            });

            RECT rcBox;
            GetWindowRect(hControl, &rcBox);
            MapWindowPoints(nullptr, hDialog, reinterpret_cast<POINT*>(&rcBox), 2);
            DeflateByFocusCue(&rcBox);  // the check box itself, without its focus cue
            Type(probe, hDialog, nKey, true);
            WelcomeView view = ReadWelcome(probe, hDialog);
            EXPECT_TRUE(view.bChecked);
            EXPECT_EQ(BST_CHECKED, SendMessageW(hControl, BM_GETCHECK, 0, 0));
            EXPECT_FALSE(OkWindowDisabled(hDialog));
            EXPECT_EQ(hControl, FocusOf(hDialog)) << "the focus moves there, as in the system's dialogs";
            const Pixels tickedByKey = Crop(SettledWindow(hDialog), rcBox);

            Type(probe, hDialog, nKey, true);
            EXPECT_FALSE(ReadWelcome(probe, hDialog).bChecked);
            EXPECT_EQ(page.nState == 2, OkWindowDisabled(hDialog)) << "the settings page's OK follows";
            Type(probe, hDialog, VK_SPACE);
            ASSERT_TRUE(ReadWelcome(probe, hDialog).bChecked);
            EXPECT_EQ(0, CountDifferent(tickedByKey, Crop(SettledWindow(hDialog), rcBox)))
                << "as after Space; differences " << Differences(tickedByKey, Crop(SettledWindow(hDialog), rcBox));
            EXPECT_TRUE(recorder.Stop().empty());
        }
    }
}

// Differing pixels outside every one of the rectangles.
int CountDifferentOutsideAll(const Pixels& a, const Pixels& b, const std::vector<RECT>& rects)
{
    int nCount = 0;
    for (int y = 0; y < a.nHeight && y < b.nHeight; ++y) {
        for (int x = 0; x < a.nWidth && x < b.nWidth; ++x) {
            const POINT pt = {x, y};
            const bool bInside = std::any_of(rects.begin(), rects.end(),
                                             [&pt](const RECT& rc) { return PtInRect(&rc, pt) != FALSE; });
            nCount += !bInside && (a.At(x, y) & 0xFFFFFF) != (b.At(x, y) & 0xFFFFFF) ? 1 : 0;
        }
    }
    return nCount;
}

// Where a keyed text is drawn: its button, or the check box's label (the
// check box's window less the box).
RECT KeyedTextRect(HWND hDialog, HWND hControl, const KeyedText& keyed)
{
    RECT rc;
    GetWindowRect(hControl, &rc);
    MapWindowPoints(nullptr, hDialog, reinterpret_cast<POINT*>(&rc), 2);
    if (keyed.control == KeyedControl::CheckBox)
        rc.left += Px(18);
    return rc;
}

void SetAccessKeyCues(HWND hDialog, bool bShown)
{
    SendMessageW(hDialog, WM_UPDATEUISTATE, MAKEWPARAM(bShown ? UIS_CLEAR : UIS_SET, UISF_HIDEACCEL), 0);
}

// Mouse users see every page exactly as before the texts had their marks;
// when the dialog shows keyboard cues (the system tells it so, or Alt was
// pressed) the keys are underlined, and nothing changes outside the keyed
// texts; a page whose texts have no mark shows no change at all.
TEST_P(DlgAccessKeys, KeysAreUnderlinedOnlyWhileCuesShowAndTheHiddenPageIsAsBefore)
{
    for (float fScale : {1.0f, 1.25f}) {
        SetDialogScale(fScale);
        for (const AccessKeyPage& page : kAccessKeyPages) {
            SCOPED_TRACE(std::string(page.pszName) + " at " + ScaleSuffix(fScale));
            ASSERT_NE(L"", UseShippedLanguage(m_directory.Path(), GetParam()));
            Pixels marked;
            Pixels cued;
            std::vector<RECT> textRects;
            {
                CDialogRun run(page.nState);
                HWND hDialog = Open(run, page.nState);
                ASSERT_NE(nullptr, hDialog);
                marked = SettledWindow(hDialog);
                for (int i = 0; i < page.nKeyed; ++i) {
                    HWND hControl = KeyedControlOf(hDialog, page.keyed[i]);
                    ASSERT_NE(nullptr, hControl);
                    textRects.push_back(KeyedTextRect(hDialog, hControl, page.keyed[i]));
                }
                SetAccessKeyCues(hDialog, true);
                cued = SettledWindow(hDialog);
                for (const RECT& rc : textRects)
                    EXPECT_LT(0, CountDifferentInside(marked, cued, rc)) << "the key is underlined";
                EXPECT_EQ(0, CountDifferentOutsideAll(marked, cued, textRects))
                    << "and nothing else changes; differences " << Differences(marked, cued);
                SetAccessKeyCues(hDialog, false);
                EXPECT_EQ(0, CountDifferent(marked, SettledWindow(hDialog))) << "hidden again";
                SaveScreenshot(cued, "access-keys-" + LowerName(std::wstring(g_strLangSection)) + "-" +
                                         page.pszName + "-" + ScaleSuffix(fScale));
            }
            UseUnmarkedTexts();
            CDialogRun run(page.nState);
            HWND hDialog = Open(run, page.nState);
            ASSERT_NE(nullptr, hDialog);
            const Pixels before = SettledWindow(hDialog);
            EXPECT_EQ(0, CountDifferent(marked, before))
                << "with cues hidden the page is as before the marks; differences " << Differences(marked, before);
            SetAccessKeyCues(hDialog, true);
            EXPECT_EQ(0, CountDifferent(before, SettledWindow(hDialog))) << "texts without a mark never change";
        }
    }
}

// Alt itself shows the cues, as in the system's dialogs: the focus ring and
// the underlined keys.
TEST_P(DlgAccessKeys, AltShowsTheUnderlinedKeys)
{
    const AccessKeyPage& page = kAccessKeyPages[0];
    CDialogRun run(page.nState);
    HWND hDialog = Open(run, page.nState);
    ASSERT_NE(nullptr, hDialog);
    CDialogThreadProbe probe(hDialog);
    ASSERT_TRUE(probe.Hooked());
    const Pixels opened = SettledWindow(hDialog);
    HWND hControl = KeyedControlOf(hDialog, page.keyed[1]);
    ASSERT_NE(nullptr, hControl);
    const RECT rcLabel = KeyedTextRect(hDialog, hControl, page.keyed[1]);
    // Alt with a key that no control has.
    Type(probe, hDialog, VK_F12, true);
    EXPECT_TRUE(IsWindowEnabled(hDialog));
    EXPECT_LT(0, CountDifferentInside(opened, SettledWindow(hDialog), rcLabel)) << "the label's key is underlined";
}

INSTANTIATE_TEST_SUITE_P(Languages, DlgAccessKeys, ::testing::Values(L"0x0409", L"0x0407", L"0x0411"), LanguageName);

}  // namespace
