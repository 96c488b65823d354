// The reminder's whole road: the real service counts, finds the reminder
// due, starts the real manager in the console session; the user clicks; the
// service carries out the choice.
#include <gtest/gtest.h>

#include "DialogBehaviourSupport.h"
#include "JourneySupport.h"
#include "PageGeometry.h"
#include "TestPaths.h"
#include "UnixShell.h"

namespace {

const int kIdOk = 1001;
const int kIdCancel = 1002;
const int kIdLater = 1004;
// The first counted minute comes at most 60 s after the start, the due check
// on the next 10-s wake-up, and the manager needs a moment to fade in.
const DWORD kReminderAppearsMs = 90000;
const DWORD kServiceActsMs = 15000;

DWORD Minutes(DWORD dwHours, DWORD dwMinutes)
{
    return dwHours * 60 + dwMinutes;
}

}  // namespace

class ReminderJourney : public JourneyTest {
protected:
    DWORD Usage() const { return Minutes(Value(L"PassedHours"), Value(L"PassedMinutes")); }
    DWORD ReminderPoint() const { return Minutes(Value(L"CheckedHours"), Value(L"CheckedMinutes")); }

    // The service's manager on the reminder page, ready for input.
    HWND WaitForReminder()
    {
        HWND hDialog = WaitForManagerDialog(kReminderAppearsMs);
        EXPECT_NE(nullptr, hDialog) << "the service started the manager with its reminder";
        if (hDialog) {
            EXPECT_EQ(ManagerPage::Reminder, PageOf(hDialog)) << PageName(PageOf(hDialog));
        }
        return hDialog;
    }
};

TEST_F(ReminderJourney, RemindMeLaterPostponesTheReminderByFiveHours)
{
    ASSERT_NO_FATAL_FAILURE(InstallServiceCountingFrom(1, 1499, 59));

    HWND hDialog = WaitForReminder();
    ASSERT_NE(nullptr, hDialog);
    const DWORD dwManager = ProcessOf(hDialog);
    EXPECT_EQ(1u, ManagerProcessIds().size());
    const DWORD dwUsageWhenShown = Usage();
    EXPECT_GE(dwUsageWhenShown, Minutes(1500, 0));

    ASSERT_TRUE(XdoClickControl(hDialog, kIdLater));
    // The dialog fades out and the manager ends; no result message follows.
    EXPECT_TRUE(WaitForNoManager(5000));
    EXPECT_EQ(nullptr, FindManagerDialog());
    EXPECT_NE(0u, dwManager);

    // The reminder point becomes the usage then plus 5:00.
    ASSERT_TRUE(WaitUntil([&] { return ReminderPoint() >= Minutes(1505, 0); }, kServiceActsMs));
    const DWORD dwPoint = ReminderPoint();
    EXPECT_GE(dwPoint - Minutes(5, 0), dwUsageWhenShown);
    EXPECT_LE(dwPoint - Minutes(5, 0), Usage());
    EXPECT_LT(Value(L"CheckedMinutes"), 60u);
    EXPECT_EQ(1u, Value(L"AllowReminding"));
    // Not shown again while not due.
    Sleep(11000);
    EXPECT_TRUE(ManagerProcessIds().empty());
}

// A fleet set to 500 hours: the stored point of 1500 comes down to 500 when
// the service starts, the reminder comes at 500 hours, and a postponement
// works from there; removing the policy changes nothing stored.
TEST_F(ReminderJourney, AThresholdPolicyRemindsAtItsHoursAndItsRemovalChangesNothingStored)
{
    m_settings.SetPolicy(L"ReminderHours", 500);
    ASSERT_NO_FATAL_FAILURE(InstallServiceCountingFrom(1, 499, 59));
    EXPECT_TRUE(WaitUntil([&] { return ReminderPoint() == Minutes(500, 0); }, kServiceActsMs));

    HWND hDialog = WaitForReminder();
    ASSERT_NE(nullptr, hDialog);
    EXPECT_GE(Usage(), Minutes(500, 0));
    ASSERT_TRUE(XdoClickControl(hDialog, kIdLater));
    EXPECT_TRUE(WaitForNoManager(5000));
    ASSERT_TRUE(WaitUntil([&] { return ReminderPoint() >= Minutes(505, 0); }, kServiceActsMs));
    const DWORD dwPoint = ReminderPoint();

    // Seen with the next counted minute: the service forgets the policy it
    // applied, and the point stays where the postponement put it.
    m_settings.DeletePolicy(L"ReminderHours");
    EXPECT_TRUE(WaitUntil([&] { return Value(L"AppliedReminderHoursPolicy") == 0xFFFFFFFF; }, kReminderAppearsMs));
    EXPECT_EQ(dwPoint, ReminderPoint());
    EXPECT_EQ(1500u, Value(L"RemindingHours")) << "the stored threshold as it was";
    EXPECT_TRUE(ManagerProcessIds().empty());
}

TEST_F(ReminderJourney, OkWithDoNotShowAgainResetsAndSwitchesRemindersOff)
{
    // Due at once: the service starts the manager at its first check.
    ASSERT_NO_FATAL_FAILURE(InstallServiceCountingFrom(1, 1502, 30));

    HWND hDialog = WaitForReminder();
    ASSERT_NE(nullptr, hDialog);
    ASSERT_TRUE(XdoClickClient(hDialog, CheckBoxPointAt(1.0f, 1)));
    ASSERT_TRUE(XdoClickControl(hDialog, kIdOk));

    // The service resets the usage, the reminder point goes back to the
    // threshold, and reminders are off.
    ASSERT_TRUE(WaitUntil([&] { return Value(L"AllowReminding") == 0; }, kServiceActsMs));
    ASSERT_TRUE(WaitUntil([&] { return Usage() <= 1 && ReminderPoint() == Minutes(1500, 0); }, kServiceActsMs));

    // The result message stays until its OK is clicked.
    HWND hMessage = WaitForManagerDialog(5000);
    ASSERT_NE(nullptr, hMessage);
    EXPECT_EQ(ManagerPage::Message, PageOf(hMessage));
    const Pixels shown = ReadWindow(hMessage);
    Sleep(1500);
    EXPECT_EQ(hMessage, FindManagerDialog());
    ASSERT_TRUE(XdoClickControl(hMessage, kIdOk));
    EXPECT_TRUE(WaitForNoManager(5000));

    // It was the message for reminders switched off from the reminder page:
    // the same pixels as that message opened on its own.
    ManagerRun alone = StartManager(kJourneyDir, L"-page=4");
    HWND hAlone = WaitForManagerDialog(10000);
    ASSERT_NE(nullptr, hAlone);
    EXPECT_EQ(0, CountDifferent(shown, ReadWindow(hAlone)));
    ManagerRun other = StartManager(kJourneyDir, L"-page=5");  // closes it: -page= always replaces
    HWND hOther = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (hOther = WaitForManagerDialog(100)) && hOther != hAlone; }, 10000));
    EXPECT_GT(CountDifferent(shown, ReadWindow(hOther)), 100);
}

// The same decision with the keyboard alone: Tab to the check box, Space,
// Tab to OK, Space; then Enter closes the result message.
TEST_F(ReminderJourney, TheKeyboardAloneTicksDoNotShowAgainAndConfirms)
{
    ASSERT_NO_FATAL_FAILURE(InstallServiceCountingFrom(1, 1502, 30));

    HWND hDialog = WaitForReminder();
    ASSERT_NE(nullptr, hDialog);
    ASSERT_TRUE(WaitForKeysToReach(hDialog, 5000)) << "the reminder opens in front, where the keys go";
    // From OK: Remind me later, close, the check box.
    ASSERT_TRUE(XdoKeys(L"Tab Tab Tab space Tab space"));

    ASSERT_TRUE(WaitUntil([&] { return Value(L"AllowReminding") == 0; }, kServiceActsMs));
    ASSERT_TRUE(WaitUntil([&] { return Usage() <= 1 && ReminderPoint() == Minutes(1500, 0); }, kServiceActsMs));

    HWND hMessage = WaitForManagerDialog(5000);
    ASSERT_NE(nullptr, hMessage);
    EXPECT_EQ(ManagerPage::Message, PageOf(hMessage));
    ASSERT_TRUE(WaitForKeysToReach(hMessage, 5000)) << "the result message opens in front too";
    ASSERT_TRUE(XdoKeys(L"Return"));
    EXPECT_TRUE(WaitForNoManager(5000));
}

// The reminder left without a decision: Alt+F4 is the user's own way out and
// postpones, as the close button does; replaced by a second start and then
// closed unchanged, or ended from outside, the reminder counts as never
// shown and is due again at the next whole hour of usage.
TEST_F(ReminderJourney, LeftWithoutADecisionTheReminderPointStillMoves)
{
    enum class Way { AltF4, SecondStart, Ended };
    struct Case {
        const char* description;
        Way way;
        bool postponed;  // else due again at 1503:00
    };
    const Case cases[] = {
        {"Alt+F4", Way::AltF4, true},
        {"a second start, its settings page cancelled", Way::SecondStart, false},
        {"the manager ended from outside", Way::Ended, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        EndAllManagers();
        ASSERT_NO_FATAL_FAILURE(InstallServiceCountingFrom(1, 1502, 30));
        HWND hDialog = WaitForReminder();
        ASSERT_NE(nullptr, hDialog);
        const DWORD dwUsageWhenShown = Usage();

        switch (c.way) {
        case Way::AltF4:
            ASSERT_TRUE(WaitForKeysToReach(hDialog, 5000)) << "in front, where the keys go";
            ASSERT_TRUE(XdoKeys(L"alt+F4"));
            break;
        case Way::SecondStart: {
            ManagerRun second = StartManager(kJourneyDir);
            HWND hSettings = nullptr;
            ASSERT_TRUE(WaitUntil(
                [&] { return (hSettings = WaitForManagerDialog(100)) && PageOf(hSettings) == ManagerPage::Settings; },
                15000))
                << "the settings page replaced the reminder";
            ASSERT_TRUE(XdoClickControl(hSettings, kIdCancel));
            break;
        }
        case Way::Ended: {
            CKernelHandle manager(OpenProcess(PROCESS_TERMINATE, FALSE, ProcessOf(hDialog)));
            ASSERT_TRUE(manager);
            ASSERT_TRUE(TerminateProcess(manager.get(), 1));
            break;
        }
        }
        EXPECT_TRUE(WaitForNoManager(10000));

        if (c.postponed) {
            EXPECT_TRUE(WaitUntil([&] { return ReminderPoint() >= dwUsageWhenShown + Minutes(5, 0); }, kServiceActsMs))
                << "postponed by 5:00";
        } else {
            EXPECT_TRUE(WaitUntil([&] { return ReminderPoint() == Minutes(1503, 0); }, kServiceActsMs))
                << "due again at the next whole hour; point now " << ReminderPoint();
        }
        EXPECT_EQ(1u, Value(L"AllowReminding"));
        // Not shown again before its new point.
        Sleep(11000);
        EXPECT_TRUE(ManagerProcessIds().empty());
    }
}
