// The settings page's OK button is usable exactly when confirming would
// change something: a sequence of user inputs per page (arrow keys on the
// combo box's face, clicks on the check box) and, after each, the button's
// window style, its own disabled flag and the look it shows.
#include <gtest/gtest.h>

#include <ostream>

#include "DialogBehaviourSupport.h"
#include "DialogHost.h"
#include "resource.h"

namespace {

enum class Input { ArrowUp, ArrowDown, CheckBox };

struct OkStep {
    Input input;
    bool bOkEnabled;  // afterwards
    int nSelection;
    BOOL bChecked;
};

struct OkCase {
    const char* pszName;
    int nPage;
    bool bStartsEnabled;
    int nStartSelection;
    std::vector<OkStep> steps;
};

void PrintTo(const OkCase& c, std::ostream* pOut)
{
    *pOut << c.pszName;
}

const OkCase kOkCases[] = {
    {"SettingsOn",
     2,
     false,
     0,
     {
         {Input::ArrowDown, true, 1, FALSE},   // "disable" chosen
         {Input::ArrowUp, false, 0, FALSE},    // back to "enable"
         {Input::CheckBox, true, 0, TRUE},     // reset ticked
         {Input::ArrowDown, true, 1, TRUE},    // whatever the selection
         {Input::ArrowUp, true, 0, TRUE},
         {Input::CheckBox, false, 0, FALSE},   // unticked: as before
         {Input::ArrowDown, true, 1, FALSE},
         {Input::ArrowDown, true, 1, FALSE},   // already the last entry
         {Input::CheckBox, true, 1, TRUE},
         {Input::CheckBox, true, 1, FALSE},    // unticked: "disable" still wants OK
         {Input::ArrowUp, false, 0, FALSE},
     }},
    {"SettingsOff",
     3,
     false,
     1,
     {
         {Input::ArrowUp, true, 0, FALSE},     // "enable" chosen
         {Input::ArrowDown, false, 1, FALSE},  // back to "disable"
         {Input::ArrowUp, true, 0, FALSE},
         {Input::ArrowUp, true, 0, FALSE},     // already the first entry
         {Input::CheckBox, true, 0, FALSE},    // no check box on this page
     }},
    {"Remind",
     1,
     true,
     0,
     {
         {Input::CheckBox, true, 0, TRUE},     // OK stays usable on the reminder page
         {Input::CheckBox, true, 0, FALSE},
     }},
};

class DlgBehaviourOkButton : public DialogBehaviourTest, public ::testing::WithParamInterface<OkCase> {};

// The OK button's pixels once its cross-fade has settled.
Pixels SettledOkLook(HWND hDialog)
{
    return SettledWindow(GetDlgItem(hDialog, IDC_BTN_OK));
}

TEST_P(DlgBehaviourOkButton, UsableExactlyWhenConfirmingWouldChangeSomething)
{
    const OkCase& c = GetParam();
    CDialogRun run(c.nPage);
    HWND hDialog = run.WaitForWelcome();
    ASSERT_NE(nullptr, hDialog);
    CDialogThreadProbe probe(hDialog);
    ASSERT_TRUE(probe.Hooked());

    WelcomeView view = ReadWelcome(probe, hDialog);
    ASSERT_TRUE(view.bRead);
    EXPECT_EQ(!c.bStartsEnabled, OkWindowDisabled(hDialog));
    EXPECT_EQ(!c.bStartsEnabled, view.bOkDisabled != FALSE);
    if (c.nPage != 1) {
        EXPECT_EQ(c.nStartSelection, view.nSelection);
    }
    EXPECT_FALSE(view.bChecked);

    // The looks of OK, enabled and disabled, as first seen.
    Pixels looks[2];
    bool bSeen[2] = {};
    looks[c.bStartsEnabled] = SettledOkLook(hDialog);
    bSeen[c.bStartsEnabled] = true;

    for (size_t i = 0; i < c.steps.size(); ++i) {
        const OkStep& step = c.steps[i];
        SCOPED_TRACE(testing::Message() << "step " << i);
        switch (step.input) {
        case Input::ArrowUp:
            ArrowOnComboFace(probe, hDialog, VK_UP);
            break;
        case Input::ArrowDown:
            ArrowOnComboFace(probe, hDialog, VK_DOWN);
            break;
        case Input::CheckBox:
            ClickCheckBox(probe, hDialog, c.nPage);
            break;
        }
        view = ReadWelcome(probe, hDialog);
        ASSERT_TRUE(view.bRead);
        if (c.nPage != 1) {
            EXPECT_EQ(step.nSelection, view.nSelection);
        }
        EXPECT_EQ(step.bChecked, view.bChecked);
        EXPECT_EQ(!step.bOkEnabled, OkWindowDisabled(hDialog)) << "WS_DISABLED of the OK window";
        EXPECT_EQ(!step.bOkEnabled, view.bOkDisabled != FALSE) << "the button's own flag";
        const Pixels look = SettledOkLook(hDialog);
        if (bSeen[step.bOkEnabled]) {
            EXPECT_EQ(0, CountDifferent(looks[step.bOkEnabled], look)) << "OK shows its current look";
        } else {
            looks[step.bOkEnabled] = look;
            bSeen[step.bOkEnabled] = true;
        }
    }
    if (bSeen[0] && bSeen[1]) {
        EXPECT_LT(1000, CountDifferent(looks[0], looks[1])) << "the disabled look differs from the enabled one";
    }
}

INSTANTIATE_TEST_SUITE_P(Pages, DlgBehaviourOkButton, ::testing::ValuesIn(kOkCases),
                         [](const ::testing::TestParamInfo<OkCase>& info) { return info.param.pszName; });

}  // namespace
