// The settings page with the real service: switching reminders on, and the
// usage hours following the service's count while the page is open.
#include <gtest/gtest.h>

#include "DialogBehaviourSupport.h"
#include "JourneySupport.h"
#include "PageGeometry.h"
#include "TestPaths.h"

namespace {

const int kIdOk = 1001;

}  // namespace

class SettingsJourney : public JourneyTest {
protected:
    // The user opens the manager: its settings page once faded in, or null.
    static HWND OpenSettingsPage(ManagerRun* pRun)
    {
        *pRun = StartManager(kJourneyDir, L"");
        HWND hDialog = WaitForManagerDialog(10000);
        EXPECT_NE(nullptr, hDialog);
        EXPECT_EQ(ManagerPage::Settings, PageOf(hDialog)) << PageName(PageOf(hDialog));
        return PageOf(hDialog) == ManagerPage::Settings ? hDialog : nullptr;
    }
};

TEST_F(SettingsJourney, EnableThenOkSwitchesRemindersOnAndConfirmsIt)
{
    ASSERT_NO_FATAL_FAILURE(InstallServiceCountingFrom(0, 12, 0));

    ManagerRun user;
    HWND hDialog = OpenSettingsPage(&user);
    ASSERT_NE(nullptr, hDialog);
    // OK stays disabled until the choice differs from the current state.
    EXPECT_TRUE(OkWindowDisabled(hDialog));
    ASSERT_TRUE(ChooseFirstComboRow(hDialog));
    EXPECT_FALSE(OkWindowDisabled(hDialog));
    ASSERT_TRUE(XdoClickControl(hDialog, kIdOk));

    ASSERT_TRUE(WaitUntil([&] { return Value(L"AllowReminding") == 1; }, 15000));
    HWND hMessage = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (hMessage = WaitForManagerDialog(100)) && hMessage != hDialog; }, 10000));
    EXPECT_EQ(ManagerPage::Message, PageOf(hMessage));
    EXPECT_EQ(user.dwProcessId, ProcessOf(hMessage));
    const Pixels shown = ReadWindow(hMessage);
    ASSERT_TRUE(XdoClickControl(hMessage, kIdOk));
    EXPECT_TRUE(user.WaitForExit(5000));

    // "### is enabled.": the same pixels as that message opened on its own.
    ManagerRun alone = StartManager(kJourneyDir, L"-page=5");
    HWND hAlone = WaitForManagerDialog(10000);
    ASSERT_NE(nullptr, hAlone);
    EXPECT_EQ(0, CountDifferent(shown, ReadWindow(hAlone)));
}

TEST_F(SettingsJourney, TheHoursLineFollowsTheServicesCount)
{
    ASSERT_NO_FATAL_FAILURE(InstallServiceCountingFrom(1, 6, 59));

    ManagerRun user;
    HWND hDialog = OpenSettingsPage(&user);
    ASSERT_NE(nullptr, hDialog);
    const Pixels before = ReadWindow(hDialog);

    // The service counts 6:59 -> 7:00 within a minute and tells the page.
    ASSERT_TRUE(WaitUntil([&] { return Value(L"PassedHours") == 7; }, 75000));
    const RECT rcHours = HoursRectAt(1.0f);
    Pixels after;
    EXPECT_TRUE(WaitUntil(
        [&] {
            after = ReadWindow(hDialog);
            return CountDifferentInside(before, after, rcHours) > 0;
        },
        3000))
        << "the hours line was redrawn";
    EXPECT_EQ(0, CountDifferentOutside(before, after, rcHours));
}
