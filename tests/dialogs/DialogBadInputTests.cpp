// Translations the pages must survive: a very long product title, texts at
// the 511-character limit of the text file, empty texts and "###" in the
// title. Every page and message still opens at its size and closes; where
// the layout follows a text (the combo box after the status label) it
// follows it as far as the window allows.
#include <gtest/gtest.h>

#include <iostream>

#include "DialogLayoutSupport.h"
#include "SkinConstants.h"
#include "TestStrings.h"
#include "resource.h"

namespace {

using DialogBadInputTest = DialogTest;

const float kScales[] = {1.0f, 1.25f};

// Every text the dialogs show.
const char* const kTextKeys[] = {
    "IDS_NAME_VENTALOMGR",        "IDS_REMINDPAGE_MESSAGE1",    "IDS_REMINDPAGE_MESSAGE2",
    "IDS_REMINDPAGE_DONT",        "IDS_SETTINGPAGE_MESSAGE1",   "IDS_SETTINGPAGE_MESSAGE2",
    "IDS_SETTINGPAGE_MESSAGE3",   "IDS_SETTINGPAGE_RESET",      "IDS_ENABLE",
    "IDS_DISABLE",                "IDS_OK",                     "IDS_REMINDLATER",
    "IDS_CANCEL",                 "IDS_REMINDRESULT_MESSAGE1",  "IDS_SETTINGRESULT_MESSAGE1",
    "IDS_SETTINGRESULT_MESSAGE2", "IDS_SETTINGRESULT_MESSAGE3", "IDS_SETTINGRESULT_MESSAGE4",
    "IDS_SETTINGRESULT_RESET",    "IDS_SETTINGPAGE_MANAGED",
};

std::vector<std::pair<std::string, std::string>> EveryTextAs(const std::string& value)
{
    std::vector<std::pair<std::string, std::string>> texts;
    for (const char* pszKey : kTextKeys)
        texts.push_back({pszKey, value});
    return texts;
}

// The words over and over, cut at nLength and without blanks at the end
// (which the text file drops).
std::string Repeat(const std::string& words, size_t nLength)
{
    std::string text;
    while (text.size() < nLength)
        text += words;
    text.resize(nLength);
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

std::string StateName(int nState)
{
    return (IsPage(nState) ? "page" : "message") + std::to_string(nState);
}

// What the page makes of the status label: where its combo box goes.
int ComboXFor(const std::wstring& label, float fScale)
{
    const Gdiplus::RectF measured = MeasureText(
        label, static_cast<float>(Px(53, fScale)), static_cast<float>(Px(186, fScale)),
        static_cast<float>(Px(580, fScale)), static_cast<float>(Px(28, fScale)), kAlignLeftMiddle, kStylePageText);
    return static_cast<int>(Px(53, fScale) + measured.Width + Px(10, fScale));
}

// Opens the page or message, checks its size, hands it to the check, then
// closes it from outside as the manager does and sees the thread end.
template <typename Check>
void OpenCheckAndClose(int nState, float fScale, Check check)
{
    SCOPED_TRACE(::testing::Message() << StateName(nState) << " at scale " << fScale);
    ParkedPointer parked;
    OpenedDialog dialog(nState);
    const HWND hDialog = dialog.Hwnd();
    ASSERT_NE(HWND(nullptr), hDialog) << "the dialog did not open";
    RECT rc = {};
    GetClientRect(hDialog, &rc);
    const SIZE size = WindowSize(nState, fScale);
    EXPECT_EQ(size.cx, rc.right);
    EXPECT_EQ(size.cy, rc.bottom);
    check(hDialog, CaptureSettled(hDialog));
    PostMessageW(hDialog, WM_CLOSE, 0, 0);
    EXPECT_TRUE(dialog.Run().WaitForEnd(5000)) << "the dialog did not close";
    EXPECT_EQ(!IsPage(nState), dialog.Run().MessageShown()) << "closing a page confirms nothing";
}

}  // namespace

// A longer product title moves the combo box right by the extra width of the
// status label. A title far longer than the status line would take it past
// the window's edge; there it stops with its right edge at the buttons'
// right margin (the Cancel button's right edge), inside the window.
TEST_F(DialogBadInputTest, LongerProductTitleMovesTheComboBoxRight)
{
    struct Case {
        const char* pszName;
        std::string title;
    };
    const Case cases[] = {
        {"longer title", "Norvik Ventalo Fan Filter Care"},
        {"very long title", "Norvik Ventalo " + Repeat("Fan Filter Care Centre ", 280)},
    };
    for (float fScale : kScales) {
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << c.pszName << " at scale " << fScale);
            UseScale(fScale);
            InitDialogTexts(L"");
            const int nDefaultX = ComboXFor(kDefaultStatusLabel, fScale);
            ASSERT_NO_FATAL_FAILURE(UseTexts({{"IDS_NAME_VENTALOMGR", c.title}}));
            const std::wstring titleWide(c.title.begin(), c.title.end());
            const int nFormulaX = ComboXFor(titleWide + L" status", fScale);
            EXPECT_GT(nFormulaX, nDefaultX);
            Area cancel = {};
            for (const ButtonPlace& button : VisibleButtons(2)) {
                if (button.nId == IDC_BTN_CANCEL)
                    cancel = ButtonArea(button, fScale);
            }
            const int nRightmostX = cancel.x + cancel.width - Px(163, fScale);
            for (int nState = 1; nState <= 7; ++nState) {
                OpenCheckAndClose(nState, fScale, [&](HWND hDialog, const Pixels& picture) {
                    EXPECT_EQ(titleWide, WindowText(hDialog));
                    SaveScreenshot(picture, std::string(c.title.size() > 100 ? "verylongtitle-" : "longertitle-")
                                                + StateName(nState) + "-" + ScaleSuffix(fScale));
                    if (nState != 2 && nState != 3)
                        return;
                    const Area face = ChildArea(hDialog, FindComboFace(hDialog));
                    EXPECT_EQ(std::min(nFormulaX, nRightmostX), face.x)
                        << "the status label puts it at " << nFormulaX;
                    EXPECT_EQ(Px(186, fScale) - Px(6, fScale), face.y);
                    EXPECT_LE(face.x + face.width, picture.nWidth) << "the face leaves the window";
                    std::cout << "[ report ] " << c.pszName << ", page " << nState << " at " << fScale
                              << ": label puts the face at x " << nFormulaX << ", face at " << face.x << " to "
                              << face.x + face.width << ", window " << picture.nWidth << " wide\n";
                });
            }
        }
    }
}

// Every text at the file's limit: 511 characters (the file holds more; the
// rest is cut), each with "###" and so, where the title replaces it, longer
// still. Every page and message opens at its size, shows text and closes.
TEST_F(DialogBadInputTest, TextsOfFiveHundredElevenCharacters)
{
    ASSERT_NO_FATAL_FAILURE(UseTexts(EveryTextAs("### " + Repeat("fan filter cleaning reminder text ", 700))));
    for (float fScale : kScales) {
        UseScale(fScale);
        for (int nState = 1; nState <= 7; ++nState) {
            OpenCheckAndClose(nState, fScale, [&](HWND hDialog, const Pixels& picture) {
                EXPECT_EQ(511u, WindowText(hDialog).size()) << "the title is the cut text";
                EXPECT_GE(CountWhite(picture, PxArea(53, 78, 600, 60, fScale)), 100) << "no text shown";
                SaveScreenshot(picture, "longtexts-" + StateName(nState) + "-" + ScaleSuffix(fScale));
            });
        }
    }
}

// Whether the OK button's window turns to bEnabled within a second.
bool OkBecomes(HWND hDialog, bool bEnabled)
{
    const HWND hOk = GetDlgItem(hDialog, IDC_BTN_OK);
    return WaitUntil([hOk, bEnabled] { return (IsWindowEnabled(hOk) != FALSE) == bEnabled; }, 1000);
}

// Items at the file's limit are cut to what the combo box holds, not
// refused: both are there, and choosing the other one makes OK usable.
TEST_F(DialogBadInputTest, ItemsOfFiveHundredElevenCharactersCanBeChosen)
{
    ASSERT_NO_FATAL_FAILURE(UseTexts(
        {{"IDS_ENABLE", Repeat("enable fan filter reminders ", 600)},
         {"IDS_DISABLE", Repeat("disable fan filter reminders ", 600)}}));
    for (int nState : {2, 3}) {
        SCOPED_TRACE(StateName(nState));
        ParkedPointer parked;
        OpenedDialog dialog(nState);
        const HWND hDialog = dialog.Hwnd();
        ASSERT_NE(HWND(nullptr), hDialog);
        const HWND hFace = FindComboFace(hDialog);
        ASSERT_NE(HWND(nullptr), hFace);
        ASSERT_TRUE(OkBecomes(hDialog, false)) << "nothing chosen yet";
        // The page starts on the item that is in force; the other is one step away.
        const UINT nToOther = nState == 2 ? VK_DOWN : VK_UP;
        const UINT nBack = nState == 2 ? VK_UP : VK_DOWN;
        PostMessageW(hFace, WM_KEYDOWN, nToOther, 1);
        EXPECT_TRUE(OkBecomes(hDialog, true)) << "the other item was chosen";
        PostMessageW(hFace, WM_KEYDOWN, nBack, 1);
        EXPECT_TRUE(OkBecomes(hDialog, false)) << "back on the item in force";
        PostMessageW(hDialog, WM_CLOSE, 0, 0);
        EXPECT_TRUE(dialog.Run().WaitForEnd(5000));
    }
}

// Every text empty: nothing white anywhere (no text, no caption, no item on
// the combo box), but the page, its buttons and its check box are there. The
// window keeps the default title, by which a second start finds it.
TEST_F(DialogBadInputTest, EmptyTextsDrawNothingButThePage)
{
    ASSERT_NO_FATAL_FAILURE(UseTexts(EveryTextAs("")));
    for (float fScale : kScales) {
        UseScale(fScale);
        for (int nState = 1; nState <= 7; ++nState) {
            OpenCheckAndClose(nState, fScale, [&](HWND hDialog, const Pixels& picture) {
                EXPECT_EQ(L"Norvik Ventalo", WindowText(hDialog));
                // The combo box's arrow is the only white of its own.
                const Area face = ChildArea(hDialog, FindComboFace(hDialog));
                EXPECT_EQ(0, CountWhite(picture, {0, 0, picture.nWidth, picture.nHeight}) - CountWhite(picture, face));
                for (const ButtonPlace& button : VisibleButtons(nState))
                    EXPECT_TRUE(IsWindowVisible(GetDlgItem(hDialog, button.nId))) << button.pszName;
                // An empty label has no width: the combo box stands 10 pixels after its start.
                if (nState == 2 || nState == 3) {
                    EXPECT_EQ(Px(53, fScale) + Px(10, fScale), face.x);
                }
            });
        }
    }
}

// "###" in the title itself stays as it is: the title replaces the
// placeholder of the other texts once and is not searched again.
TEST_F(DialogBadInputTest, PlaceholderInTheTitleIsNotReplacedAgain)
{
    ASSERT_NO_FATAL_FAILURE(UseTexts({{"IDS_NAME_VENTALOMGR", "Fan ### Care"}}));
    for (float fScale : kScales) {
        UseScale(fScale);
        const int nComboX = ComboXFor(L"Fan ### Care status", fScale);
        for (int nState = 1; nState <= 7; ++nState) {
            OpenCheckAndClose(nState, fScale, [&](HWND hDialog, const Pixels&) {
                EXPECT_EQ(L"Fan ### Care", WindowText(hDialog));
                if (nState == 2 || nState == 3) {
                    EXPECT_EQ(nComboX, ChildArea(hDialog, FindComboFace(hDialog)).x);
                }
            });
        }
    }
}
