// The manager's start rules: the start mode read from the command line, the
// settling with a manager already running, the start request to the frame
// and the dialog it opens.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "DialogDispatch.h"
#include "DialogState.h"
#include "StartMode.h"

namespace {

StartMode ModeOf(const std::wstring& arguments)
{
    return ParseStartMode(arguments.c_str());
}

}  // namespace

TEST(ManagerStartMode, CommandLineTable)
{
    struct Case {
        const wchar_t* arguments;
        StartMode expected;
    } const cases[] = {
        {L"", 0},
        {L"-remind", 1},
        {L"-remind -remind", 1},
        {L"x-remindy", 1},  // a substring anywhere
        {L"-Remind", 0},    // case-sensitive
        {L"-REMIND", 0},
        {L"-page=2", 4},
        {L"-remind -page=2", 4},  // -page= wins
        {L"-page=2 -remind", 4},
        {L"-page=1-remind", 3},  // -remind goes first, leaving -page=1
        {L"-page=", 2},
        {L"-page=abc", 2},
        {L"-page=   7", 9},
        {L"-page=+5", 7},
        {L"-page=3 -page=4", 5},  // "3 4" reads as 3
        {L"-page=-1", 1},        // behaves as -remind
        {L"-page=-2", 0},        // behaves as a plain start
        {L"-page=-3", 0xFFFFFFFFu},
        {L"-page=2147483645", 2147483647u},
        // Out of range saturates as the C library reports it, then wraps.
        {L"-page=99999999999", static_cast<StartMode>(INT_MAX) + 2},
        {L"-page=4294967295", static_cast<StartMode>(INT_MAX) + 2},
        {L"-page=-99999999999", static_cast<StartMode>(INT_MIN) + 2},
        {L"-page", 0},
        {L"/remind", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, ModeOf(c.arguments)) << c.arguments;
    EXPECT_EQ(0u, ParseStartMode(nullptr));
}

TEST(ManagerStartMode, VeryLongCommandLines)
{
    const std::wstring padding(30000, L'a');
    EXPECT_EQ(1u, ModeOf(padding + L" -remind " + padding));
    EXPECT_EQ(2u, ModeOf(L"-page=" + padding));
    EXPECT_EQ(static_cast<StartMode>(INT_MAX) + 2, ModeOf(L"-page=" + std::wstring(30000, L'9')));
    std::wstring repeated;
    for (int i = 0; i < 5000; ++i)
        repeated += L"-remind -page=";
    EXPECT_EQ(2u, ModeOf(repeated));
}

TEST(ManagerStartMode, UserStartsAreAllButTheReminderPages)
{
    for (StartMode mode : {0u, 2u, 4u, 5u, 7u, 8u, 9u, 0x80000001u, 0xFFFFFFFFu})
        EXPECT_TRUE(IsUserStart(mode)) << mode;
    for (StartMode mode : {1u, 3u, 6u})
        EXPECT_FALSE(IsUserStart(mode)) << mode;
}

TEST(ManagerStartMode, RunningManagerTable)
{
    struct Case {
        StartMode mode;
        bool runningUserStarted;
        RunningManagerAction expected;
    } const cases[] = {
        {0, true, RunningManagerAction::BringToFront},
        {0, false, RunningManagerAction::CloseAndStart},
        {1, true, RunningManagerAction::Quit},
        {1, false, RunningManagerAction::BringToFront},
        {2, true, RunningManagerAction::CloseAndStart},
        {2, false, RunningManagerAction::CloseAndStart},
        {3, true, RunningManagerAction::CloseAndStart},
        {9, false, RunningManagerAction::CloseAndStart},
        {0xFFFFFFFF, true, RunningManagerAction::CloseAndStart},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, DecideRunningManagerAction(c.mode, c.runningUserStarted))
            << c.mode << (c.runningUserStarted ? " user-started" : " reminder");
}

TEST(ManagerStartMode, StartRequestTable)
{
    struct Case {
        StartMode mode;
        WPARAM wParam;
        LPARAM lParam;
    } const cases[] = {
        {0, 0, 0}, {1, 0, 1}, {2, 1, 0}, {3, 1, 1}, {9, 1, 7}, {10, 1, 8},
        {0xFFFFFFFF, 1, static_cast<LPARAM>(static_cast<DWORD>(0xFFFFFFFD))},
    };
    for (const Case& c : cases) {
        const StartRequest request = MakeStartRequest(c.mode);
        EXPECT_EQ(c.wParam, request.wParam) << c.mode;
        EXPECT_EQ(c.lParam, request.lParam) << c.mode;
    }
}

TEST(ManagerDialogDispatch, StartRequestOpensTable)
{
    struct Case {
        WPARAM wParam;
        LPARAM lParam;
        bool remindingOn;
        int expected;
    } const cases[] = {
        {0, 1, false, DialogStateRemind},
        {0, 1, true, DialogStateRemind},
        {0, 0, true, DialogStateSettingsOn},
        {0, 0, false, DialogStateSettingsOff},
        {0, 2, true, DialogStateNone},
        {0, -1, true, DialogStateNone},
        {1, 1, false, DialogStateRemind},
        {1, 2, false, DialogStateSettingsOn},
        {1, 3, true, DialogStateSettingsOff},
        {1, 4, true, DialogStateRemindTurnedOff},  // the result message alone
        {1, 7, true, DialogStateTimeReset},
        {1, 0, true, DialogStateNone},
        {1, 8, true, DialogStateNone},
        {1, -1, true, DialogStateNone},
        {1, LPARAM(0x7FFFFFFF), true, DialogStateNone},
        {2, 1, true, DialogStateNone},
        {WPARAM(-1), 0, true, DialogStateNone},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, DialogStateForRequest(c.wParam, c.lParam, c.remindingOn))
            << c.wParam << "/" << c.lParam;
}
