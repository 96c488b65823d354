// One manager per session: what a second start does to a running manager,
// how a manager is closed from outside, and starts with bad input or a
// broken installation. The service is not installed here: a service start
// is the command line it uses, "<manager>" -remind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DialogBehaviourSupport.h"
#include "JourneySupport.h"
#include "TestPaths.h"
#include "TestTiming.h"

namespace {

const int kIdOk = 1001;
const int kIdCancel = 1002;
const int kIdLater = 1004;

// Says what the second start does to the first manager. Unchanged and FirstToFront share their
// checks and differ only in which window ends up in the foreground.
enum class Outcome {
    Unchanged,     // the running manager stays as it was, the new start ends
    FirstToFront,  // the same, and its dialog comes to the front
    Replaced,      // the running manager closes, the new one shows newPage
    BothGone       // the running manager closes, the new one shows nothing
};

// The rows fill the fields by position, so the order matters. newPage has a meaning only for
// Replaced and is None otherwise, and the last field has a default so that most rows can leave it
// out.
struct SecondStartCase {
    const char* description;
    const wchar_t* first;
    ManagerPage firstPage;
    const wchar_t* second;
    Outcome outcome;
    ManagerPage newPage;
    bool bFirstMinimised = false;  // the running manager's dialog is minimised first
};

}  // namespace

class ManagerInstances : public JourneyTest {
protected:
    // The base set-up runs before m_settings is used. Reminders start out allowed, and the tests
    // that need them off set the value to 0 themselves.
    void SetUp() override
    {
        JourneyTest::SetUp();
        m_settings.SetDword(L"AllowReminding", 1);
    }
};

TEST_F(ManagerInstances, SecondStartTable)
{
    // A service start, -remind or -page=-1, never replaces a manager: it raises an open reminder
    // and leaves the settings page where it is. A plain start raises the settings page and
    // replaces a reminder. A page number replaces what runs even when the page stays the same, as
    // -page=2 over the settings page shows.
    const SecondStartCase cases[] = {
        {"service start while the settings page is open", L"", ManagerPage::Settings, L"-remind", Outcome::Unchanged,
         ManagerPage::None},
        {"service start while a reminder is open", L"-remind", ManagerPage::Reminder, L"-remind",
         Outcome::FirstToFront, ManagerPage::None},
        {"user start while the reminder is open", L"-remind", ManagerPage::Reminder, L"", Outcome::Replaced,
         ManagerPage::Settings},
        {"user start while the settings page is open", L"", ManagerPage::Settings, L"", Outcome::FirstToFront,
         ManagerPage::None},
        {"-page=1 while the settings page is open", L"", ManagerPage::Settings, L"-page=1", Outcome::Replaced,
         ManagerPage::Reminder},
        {"-page=3 while the reminder is open", L"-remind", ManagerPage::Reminder, L"-page=3", Outcome::Replaced,
         ManagerPage::Settings},
        {"-page=2 while the settings page is open", L"", ManagerPage::Settings, L"-page=2", Outcome::Replaced,
         ManagerPage::Settings},
        {"-page=4 while the reminder is open", L"-remind", ManagerPage::Reminder, L"-page=4", Outcome::Replaced,
         ManagerPage::Message},
        {"-page=abc closes the running manager and ends", L"", ManagerPage::Settings, L"-page=abc", Outcome::BothGone,
         ManagerPage::None},
        {"-page=-1 is a service start (settings open)", L"", ManagerPage::Settings, L"-page=-1", Outcome::Unchanged,
         ManagerPage::None},
        {"-page=-1 is a service start (reminder open)", L"-remind", ManagerPage::Reminder, L"-page=-1",
         Outcome::FirstToFront, ManagerPage::None},
        {"a reminder's -page=1 start while the settings page is open", L"-page=1", ManagerPage::Reminder, L"",
         Outcome::Replaced, ManagerPage::Settings},
        {"user start while the settings page is minimised", L"", ManagerPage::Settings, L"", Outcome::FirstToFront,
         ManagerPage::None, true},
        {"service start while the reminder is minimised", L"-remind", ManagerPage::Reminder, L"-remind",
         Outcome::FirstToFront, ManagerPage::None, true},
    };
    for (const SecondStartCase& c : cases) {
        SCOPED_TRACE(c.description);
        // Leaves no manager from the row before, which would otherwise turn this row's first start
        // into a second one.
        EndAllManagers();
        ManagerRun first = StartManager(kJourneyDir, c.first);
        HWND hFirst = WaitForManagerDialog(10000);
        ASSERT_NE(nullptr, hFirst);
        ASSERT_EQ(c.firstPage, PageOf(hFirst));
        ASSERT_EQ(first.dwProcessId, ProcessOf(hFirst));
        // Taken before minimising, as the reference for the restored dialog further down.
        const Pixels shown = ReadWindow(hFirst);
        if (c.bFirstMinimised) {
            ShowWindow(hFirst, SW_MINIMIZE);
            // Minimising may take a moment. The second start has to meet a dialog that is really
            // an icon, or the row would test the ordinary case.
            ASSERT_TRUE(WaitUntil([&] { return IsIconic(hFirst) != FALSE; }, 3000));
        }

        // Puts another window in the foreground. Without it the first dialog could be in front
        // already, and nothing would show whether the second start raised it.
        CForegroundDecoy decoy;
        ASSERT_EQ(decoy.Window(), GetForegroundWindow());
        ManagerRun second = StartManager(kJourneyDir, c.second);
        switch (c.outcome) {
        case Outcome::Unchanged:
        case Outcome::FirstToFront: {
            // Starts at 1 so that an exit code that was never stored cannot pass for success.
            DWORD dwExitCode = 1;
            ASSERT_TRUE(second.WaitForExit(5000, &dwExitCode)) << "the new start ends";
            EXPECT_EQ(0u, dwExitCode);
            // The same window handle and, below, the same single process show that the dialog was
            // kept, not closed and opened again.
            EXPECT_EQ(hFirst, FindManagerDialog());
            EXPECT_TRUE(IsWindowVisible(hFirst));
            EXPECT_EQ(c.firstPage, PageOf(hFirst));
            EXPECT_EQ(std::vector<DWORD>{first.dwProcessId}, ManagerProcessIds());
            // For Unchanged the decoy has to keep the foreground, so a service start does not
            // disturb the user.
            const HWND hExpectedFront = c.outcome == Outcome::FirstToFront ? hFirst : decoy.Window();
            EXPECT_EQ(hExpectedFront, GetForegroundWindow());
            if (c.bFirstMinimised) {
                EXPECT_FALSE(IsIconic(hFirst)) << "restored, not just activated where nobody sees it";
                Sleep(300);  // let the restored dialog paint
                EXPECT_EQ(0, CountDifferent(shown, ReadWindow(hFirst))) << "the page as it was";
            }
            break;
        }
        case Outcome::Replaced: {
            // The old manager's end is awaited first, so the dialog found next cannot be its own.
            EXPECT_TRUE(first.WaitForExit(3000)) << "the running manager closes";
            HWND hNew = WaitForManagerDialog(10000);
            ASSERT_NE(nullptr, hNew);
            EXPECT_EQ(second.dwProcessId, ProcessOf(hNew));
            EXPECT_EQ(c.newPage, PageOf(hNew)) << PageName(PageOf(hNew));
            EXPECT_EQ(std::vector<DWORD>{second.dwProcessId}, ManagerProcessIds());
            break;
        }
        case Outcome::BothGone:
            EXPECT_TRUE(first.WaitForExit(3000));
            // The second start closes the first although it has no page to show, so both processes
            // have to end.
            EXPECT_TRUE(second.WaitForExit(5000));
            EXPECT_EQ(nullptr, FindManagerDialog());
            break;
        }
    }
}

TEST_F(ManagerInstances, FiveSimultaneousStartsLeaveExactlyOne)
{
    std::vector<ManagerRun> runs;
    // Started without waiting in between, so the five compete for the place of the one manager.
    // Which of them wins is left open.
    for (int i = 0; i < 5; ++i)
        runs.push_back(StartManager(kJourneyDir, L""));
    HWND hDialog = WaitForManagerDialog(15000);
    ASSERT_NE(nullptr, hDialog);
    int nEnded = 0;
    // The owner of the dialog is only polled with 0 ms, since it should still run, while the
    // others get up to 5 s each to end. Four ended runs therefore mean that exactly the owner
    // survived; if it had ended too, the count would be 5.
    for (const ManagerRun& run : runs)
        nEnded += run.WaitForExit(run.dwProcessId == ProcessOf(hDialog) ? 0 : 5000) ? 1 : 0;
    EXPECT_EQ(4, nEnded);
    EXPECT_EQ(std::vector<DWORD>{ProcessOf(hDialog)}, ManagerProcessIds());
    EXPECT_EQ(ManagerPage::Settings, PageOf(hDialog));
}

TEST_F(ManagerInstances, ClosingTheFrameEndsWithinOneAndAHalfSecondsSignallingNothing)
{
    // Covers the settings page, a reminder and a page chosen by number, as closing must not depend
    // on what is shown.
    for (const wchar_t* arguments : {L"", L"-remind", L"-page=5"}) {
        SCOPED_TRACE(testing::Message() << "started with '" << arguments << "'");
        // Set up before the manager starts, so that a signal sent at any point of its life is
        // recorded.
        CSignalRecorder recorder(AllCommandSignals());
        ASSERT_TRUE(recorder.AllFresh());
        ManagerRun run = StartManager(kJourneyDir, arguments);
        ASSERT_NE(nullptr, WaitForManagerDialog(10000));
        HWND hFrame = FindManagerFrame();
        ASSERT_NE(nullptr, hFrame);
        // The frame is a window apart from the dialog. The close message goes to this hidden
        // window, not to the dialog the user sees.
        EXPECT_FALSE(IsWindowVisible(hFrame)) << "the frame is never shown";
        const DWORD dwStart = GetTickCount();
        // Posting returns at once, so the time measured is the manager's own way to its end. The
        // wait below allows 3000 ms to tell a slow end from none, and the limit of 1500 ms is
        // checked separately.
        PostMessageW(hFrame, WM_CLOSE, 0, 0);
        DWORD dwExitCode = 1;
        ASSERT_TRUE(run.WaitForExit(3000, &dwExitCode));
        EXPECT_LT(GetTickCount() - dwStart, Stretched(1500));
        EXPECT_EQ(0u, dwExitCode);
        // Closing from outside is not an answer to the dialog, so no command may go out.
        EXPECT_TRUE(recorder.Stop().empty());
    }
}

TEST_F(ManagerInstances, AManagerKilledMidDialogLeavesTheNextStartWorking)
{
    ManagerRun killed = StartManager(kJourneyDir, L"-remind");
    ASSERT_NE(nullptr, WaitForManagerDialog(10000));
    // TerminateProcess lets the manager clean up nothing, so whatever it used to claim its place
    // is left to the system.
    ASSERT_TRUE(TerminateProcess(killed.process.get(), 9));
    // The end is awaited, because termination is asynchronous and the next start might still meet
    // the dying process.
    ASSERT_TRUE(killed.WaitForExit(3000));

    ManagerRun next = StartManager(kJourneyDir, L"");
    HWND hDialog = WaitForManagerDialog(10000);
    ASSERT_NE(nullptr, hDialog);
    EXPECT_EQ(next.dwProcessId, ProcessOf(hDialog));
    EXPECT_EQ(ManagerPage::Settings, PageOf(hDialog));
    // A click that ends the manager shows that the new dialog works and is not merely visible.
    ASSERT_TRUE(XdoClickControl(hDialog, kIdCancel));
    EXPECT_TRUE(next.WaitForExit(5000));
}

TEST_F(ManagerInstances, AbsurdCommandLines)
{
    // Unknown pages, 0 and 8, end quietly, and so does 99999999999, which no 32-bit integer holds.
    // -1 acts as a service start and -2 as a plain start. The arguments of 30000 characters stay
    // below the 32767 that CreateProcess accepts, so they do reach the manager.
    const struct {
        std::wstring arguments;
        ManagerPage page;  // None: the manager ends without showing anything
    } cases[] = {
        {L"-page=99999999999", ManagerPage::None},
        {L"-page=0", ManagerPage::None},
        {L"-page=8", ManagerPage::None},
        {L"-page=-1", ManagerPage::Reminder},
        {L"-page=-2", ManagerPage::Settings},
        {L"-page=4", ManagerPage::Message},
        {L"-remind -remind -page=2 -page=2", ManagerPage::Settings},
        {L"-remind " + std::wstring(30000, L'x'), ManagerPage::Reminder},
        {std::wstring(30000, L'-'), ManagerPage::Settings},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "arguments of " << c.arguments.size() << " characters: "
                                        << std::string(c.arguments.begin(), c.arguments.begin() + 40 > c.arguments.end() ? c.arguments.end() : c.arguments.begin() + 40));
        ManagerRun run = StartManager(kJourneyDir, c.arguments);
        // Tells a process that could not be created from one that started and ended without a
        // dialog.
        ASSERT_TRUE(run.process);
        DWORD dwExitCode = 1;
        if (c.page == ManagerPage::None) {
            ASSERT_TRUE(run.WaitForExit(5000, &dwExitCode));
            // Even a refused page ends with 0, so the caller sees no error.
            EXPECT_EQ(0u, dwExitCode);
            EXPECT_EQ(nullptr, FindManagerDialog());
            continue;
        }
        HWND hDialog = WaitForManagerDialog(10000);
        ASSERT_NE(nullptr, hDialog);
        EXPECT_EQ(c.page, PageOf(hDialog)) << PageName(PageOf(hDialog));
        // Ends the manager before the next row, whose start would otherwise be a second one.
        PostMessageW(FindManagerFrame(), WM_CLOSE, 0, 0);
        ASSERT_TRUE(run.WaitForExit(3000, &dwExitCode));
        EXPECT_EQ(0u, dwExitCode);
    }
}

TEST_F(ManagerInstances, WithoutTheServiceEverySignalIsLostAndNothingIsConfirmed)
{
    // Reminders off: choosing "enable" and OK cannot reach the service.
    m_settings.SetDword(L"AllowReminding", 0);
    ManagerRun settings = StartManager(kJourneyDir, L"");
    HWND hDialog = WaitForManagerDialog(10000);
    ASSERT_NE(nullptr, hDialog);
    ASSERT_EQ(ManagerPage::Settings, PageOf(hDialog));
    ASSERT_TRUE(ChooseFirstComboRow(hDialog));
    ASSERT_TRUE(XdoClickControl(hDialog, kIdOk));
    // Nobody receives the signal here, so the manager must not wait for an answer without limit.
    ASSERT_TRUE(settings.WaitForExit(5000)) << "no hang";
    EXPECT_EQ(nullptr, FindManagerDialog()) << "no confirmation of what did not happen";
    // Still 0: choosing "enable" changes nothing while no service acts on the signal.
    EXPECT_EQ(0u, Value(L"AllowReminding"));

    // Remind me later on a reminder: the dialog ends, the manager too.
    ManagerRun reminder = StartManager(kJourneyDir, L"-remind");
    hDialog = WaitForManagerDialog(10000);
    ASSERT_NE(nullptr, hDialog);
    ASSERT_TRUE(XdoClickControl(hDialog, kIdLater));
    ASSERT_TRUE(reminder.WaitForExit(5000));
    EXPECT_EQ(nullptr, FindManagerDialog());
}

TEST_F(ManagerInstances, BrokenInstallationsStillShowTheEnglishPage)
{
    // The row without the key comes last, because nothing puts the key back within the loop. The
    // broken file gives its length of 20 explicitly, since a zero byte inside the text would
    // otherwise end the string early; 5000 further bytes form a long line without a break.
    const struct {
        const char* description;
        std::string iniBytes;  // empty: no universe.ini at all
        bool keyPresent;
    } cases[] = {
        {"universe.ini missing", "", true},
        {"universe.ini broken", std::string("\xff\xfe[Lang\0uage]\r\n\x01\x02=\x03", 20) + std::string(5000, '\x7f'),
         true},
        {"the product's key missing", "", false},
    };
    // Without the key reminders read as off: the same page for all three.
    m_settings.SetDword(L"AllowReminding", 0);
    // Filled by the first row and the reference for the later ones, so the test needs no stored
    // picture.
    Pixels english;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.description);
        // Removes the file left by the set-up or the row before. A failure because there is none
        // is ignored.
        DeleteFileW((std::wstring(kJourneyDir) + L"universe.ini").c_str());
        // For empty bytes no file is written at all, which keeps a missing file distinct from an
        // empty one.
        if (!c.iniBytes.empty()) {
            HANDLE hFile = CreateFileW((std::wstring(kJourneyDir) + L"universe.ini").c_str(), GENERIC_WRITE, 0,
                                       nullptr, CREATE_ALWAYS, 0, nullptr);
            DWORD dwWritten = 0;
            WriteFile(hFile, c.iniBytes.data(), static_cast<DWORD>(c.iniBytes.size()), &dwWritten, nullptr);
            CloseHandle(hFile);
        }
        // Deleted before the start, so the manager finds no key when it reads its settings.
        if (!c.keyPresent)
            m_settings.DeleteProductKey();
        ManagerRun run = StartManager(kJourneyDir, L"");
        HWND hDialog = WaitForManagerDialog(10000);
        ASSERT_NE(nullptr, hDialog);
        EXPECT_EQ(ManagerPage::Settings, PageOf(hDialog));
        const Pixels shown = ReadWindow(hDialog);
        // The first row has nothing to compare with and only provides the picture. Each later row
        // must match it in every pixel.
        if (english.argb.empty())
            english = shown;
        else
            EXPECT_EQ(0, CountDifferent(english, shown)) << "the same English page, reminders shown as on";
        // Cancel ends the manager, so the next row starts with none running.
        ASSERT_TRUE(XdoClickControl(hDialog, kIdCancel));
        EXPECT_TRUE(run.WaitForExit(5000));
    }
}
