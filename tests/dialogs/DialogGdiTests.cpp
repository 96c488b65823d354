// Every page and result message gives back the GDI objects it made: ten
// openings and closings leave the process with as many as before.
#include <gtest/gtest.h>

#include "DialogLayoutSupport.h"
#include "ResourceCounters.h"

namespace {

using DialogGdiTest = DialogTest;

const int kRounds = 10;

void OpenAndClose(int nState)
{
    OpenedDialog dialog(nState);
    ASSERT_NE(HWND(nullptr), dialog.Hwnd());
    PostMessageW(dialog.Hwnd(), WM_CLOSE, 0, 0);
    ASSERT_TRUE(dialog.Run().WaitForEnd(5000));
}

void ExpectNoGdiObjectsLeft(int nState)
{
    SCOPED_TRACE(::testing::Message() << "state " << nState);
    // The first opening fills what the system and GDI+ keep for the process
    // (cached fonts, the window class's resources); those stay.
    OpenAndClose(nState);
    const int nBefore = CountGdiObjects();
    ASSERT_GT(nBefore, 0);
    for (int i = 0; i < kRounds; ++i)
        OpenAndClose(nState);
    EXPECT_EQ(nBefore, CountGdiObjects());
}

}  // namespace

TEST_F(DialogGdiTest, PagesGiveBackTheirGdiObjects)
{
    for (int nState = 1; nState <= 3; ++nState)
        ExpectNoGdiObjectsLeft(nState);
}

TEST_F(DialogGdiTest, ResultMessagesGiveBackTheirGdiObjects)
{
    for (int nState = 4; nState <= 7; ++nState)
        ExpectNoGdiObjectsLeft(nState);
}

TEST_F(DialogGdiTest, PagesAtScale125GiveBackTheirGdiObjects)
{
    UseScale(1.25f);
    for (int nState = 1; nState <= 3; ++nState)
        ExpectNoGdiObjectsLeft(nState);
}
