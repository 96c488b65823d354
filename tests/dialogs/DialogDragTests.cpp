// The dialogs have no title bar: pressing the left button in the caption
// strip (the top px(42) rows) and moving the real pointer drags the window
// by exactly the pointer's move; pressing anywhere below it and moving does
// not move the window.
#include <gtest/gtest.h>

#include <ostream>

#include "DialogBehaviourSupport.h"
#include "DialogHost.h"
#include "DialogState.h"

namespace {

struct DragCase {
    const char* pszName;
    int nState;    // 1 to 3: CWelcomeDlg; 4 to 7: the result message
    float fScale;
    int nRowFromStrip;  // the pressed row, relative to the strip's end px(42): -1 is its last row
    bool bMoves;
};

void PrintTo(const DragCase& c, std::ostream* pOut)
{
    *pOut << c.pszName;
}

const DragCase kDragCases[] = {
    {"RemindTopRow", 1, 1.0f, -42, true},
    {"RemindLastStripRow", 1, 1.0f, -1, true},
    {"RemindFirstRowBelow", 1, 1.0f, 0, false},
    {"RemindText", 1, 1.0f, 40, false},
    {"SettingsLastStripRow", 2, 1.0f, -1, true},
    {"SettingsBelow", 2, 1.0f, 10, false},
    {"RemindScaledLastStripRow", 1, 1.25f, -1, true},  // row 52
    {"RemindScaledFirstRowBelow", 1, 1.25f, 0, false},
    {"MessageLastStripRow", 4, 1.0f, -1, true},
    {"MessageFirstRowBelow", 4, 1.0f, 0, false},
    {"MessageScaledLastStripRow", 7, 1.25f, -1, true},
};

// Left of every button of the strip, right of the check box.
constexpr int kPressX = 300;
const POINT kMove = {57, 38};

class DlgBehaviourDrag : public DialogBehaviourTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(DlgBehaviourDrag, OnlyTheCaptionStripDragsTheWindow)
{
    const DragCase& c = GetParam();
    SetDialogScale(c.fScale);
    CDialogRun run(c.nState);
    const bool bWelcome = !IsResultState(c.nState);
    HWND hDialog = bWelcome ? run.WaitForWelcome() : run.WaitForMessage();
    ASSERT_NE(nullptr, hDialog);
    RECT rcBefore = {};
    GetWindowRect(hDialog, &rcBefore);

    const POINT ptPress = {rcBefore.left + kPressX, rcBefore.top + Px(42) + c.nRowFromStrip};
    // A page text's window lies over its text, but lets the mouse through
    // to the dialog; asked from another thread, the system names it.
    const HWND hUnder = WindowFromPoint(ptPress);
    ASSERT_TRUE(hUnder == hDialog
                || (GetParent(hUnder) == hDialog
                    && SendMessageW(hUnder, WM_NCHITTEST, 0, MAKELPARAM(ptPress.x, ptPress.y)) == HTTRANSPARENT))
        << "the dialog itself is under the pointer";
    PointerTo(ptPress);
    PointerButton(MOUSEEVENTF_LEFTDOWN);
    Sleep(100);
    // In steps, as a hand moves.
    for (int i = 1; i <= 4; ++i)
        PointerTo({ptPress.x + kMove.x * i / 4, ptPress.y + kMove.y * i / 4});
    Sleep(50);
    PointerButton(MOUSEEVENTF_LEFTUP);
    ParkPointer();
    Sleep(100);

    RECT rcAfter = {};
    GetWindowRect(hDialog, &rcAfter);
    const POINT expected = c.bMoves ? kMove : POINT{0, 0};
    EXPECT_EQ(expected.x, rcAfter.left - rcBefore.left);
    EXPECT_EQ(expected.y, rcAfter.top - rcBefore.top);
    EXPECT_EQ(rcBefore.right - rcBefore.left, rcAfter.right - rcAfter.left) << "moved, not sized";
    EXPECT_EQ(rcBefore.bottom - rcBefore.top, rcAfter.bottom - rcAfter.top);
    EXPECT_FALSE(run.WaitForEnd(0)) << "still open";
}

INSTANTIATE_TEST_SUITE_P(Rows, DlgBehaviourDrag, ::testing::ValuesIn(kDragCases),
                         [](const ::testing::TestParamInfo<DragCase>& info) { return info.param.pszName; });

}  // namespace
