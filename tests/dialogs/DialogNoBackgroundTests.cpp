// The pages and result messages of an executable whose resources hold every
// picture but the two backgrounds: each still opens at its design size as a
// plain dark page with its texts and buttons, and Esc closes it through the
// accelerator table as usual.
#include <gtest/gtest.h>

#include "DialogLayoutSupport.h"

namespace {

using DialogNoBackgroundTest = DialogTest;

bool HasPicture(const wchar_t* pszName)
{
    return FindResourceW(GetModuleHandleW(nullptr), pszName, L"IMAGE") != nullptr;
}

// The key goes where the user's key would: to the window with the focus on
// the dialog's thread (the dialog itself when none of its windows has it),
// through the dialog's message loop and its accelerators.
void PressEsc(HWND hDialog)
{
    GUITHREADINFO info = {};
    info.cbSize = sizeof(info);
    HWND hTarget = hDialog;
    if (GetGUIThreadInfo(GetWindowThreadProcessId(hDialog, nullptr), &info) && info.hwndFocus)
        hTarget = info.hwndFocus;
    PostMessageW(hTarget, WM_KEYDOWN, VK_ESCAPE, 1);
    PostMessageW(hTarget, WM_KEYUP, VK_ESCAPE, 0xC0000001);
}

bool IsDark(DWORD argb)
{
    return Red(argb) < 110 && Green(argb) < 110 && Blue(argb) < 110;
}

int CountNotDark(const Pixels& pixels, const Area& area)
{
    int nCount = 0;
    for (int y = area.y; y < area.y + area.height && y < pixels.nHeight; ++y) {
        for (int x = area.x; x < area.x + area.width && x < pixels.nWidth; ++x)
            nCount += IsDark(pixels.At(x, y)) ? 0 : 1;
    }
    return nCount;
}

}  // namespace

TEST_F(DialogNoBackgroundTest, ResourcesLackOnlyTheBackgrounds)
{
    EXPECT_FALSE(HasPicture(L"BKGND_SMALL"));
    EXPECT_FALSE(HasPicture(L"BKGND_LARGE"));
    int nOthers = 0;
    for (const PictureCase& picture : ManagerPictures()) {
        if (std::wstring(picture.pszName).rfind(L"BKGND_", 0) == 0)
            continue;
        EXPECT_TRUE(HasPicture(picture.pszName)) << Narrow(picture.pszName);
        ++nOthers;
    }
    EXPECT_EQ(20, nOthers);
}

TEST_F(DialogNoBackgroundTest, EveryPageAndMessageShowsItsTextsAndClosesOnEsc)
{
    for (float fScale : {1.0f, 1.25f}) {
        UseScale(fScale);
        for (int nState = 1; nState <= 7; ++nState) {
            SCOPED_TRACE(::testing::Message() << "state " << nState << " at scale " << fScale);
            ParkedPointer parked;
            OpenedDialog dialog(nState);
            const HWND hDialog = dialog.Hwnd();
            ASSERT_NE(HWND(nullptr), hDialog) << "the dialog did not open";

            const Pixels picture = CaptureSettled(hDialog);
            SaveScreenshot(picture, std::string("nobackground-") + (IsPage(nState) ? "page" : "message")
                                        + std::to_string(nState) + "-" + ScaleSuffix(fScale));
            const SIZE size = WindowSize(nState, fScale);
            EXPECT_EQ(size.cx, picture.nWidth);
            EXPECT_EQ(size.cy, picture.nHeight);
            const PageContent content = ExpectedContent(nState, fScale);
            for (const NamedArea& text : content.texts)
                EXPECT_GE(CountWhite(picture, text.area), 30) << "no text in " << text.name;
            for (const NamedArea& empty : content.empty)
                EXPECT_EQ(0, CountNotDark(picture, empty.area)) << "not a plain dark page in " << empty.name;
            for (const ButtonPlace& button : VisibleButtons(nState)) {
                const HWND hButton = GetDlgItem(hDialog, button.nId);
                EXPECT_TRUE(IsWindowVisible(hButton)) << button.pszName;
                const Area at = ButtonArea(button, fScale);
                const Area placed = ChildArea(hDialog, hButton);
                EXPECT_TRUE(at.x == placed.x && at.y == placed.y && at.width == placed.width
                            && at.height == placed.height)
                    << button.pszName << " not in its place";
            }

            PressEsc(hDialog);
            EXPECT_TRUE(dialog.Run().WaitForEnd(5000)) << "Esc did not close it";
            // Esc on a page confirms nothing: no result message follows.
            EXPECT_EQ(!IsPage(nState), dialog.Run().MessageShown());
        }
    }
}
