// The result message: every way of leaving it (OK, close, Enter, Esc) ends
// it, only OK through the OK path, and none signals anything; and each
// result state shows its own texts, exactly where they belong, compared with
// the background and the texts drawn by the skin's text drawing.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <tuple>

#include "DialogBehaviourSupport.h"
#include "DialogHost.h"
#include "DialogState.h"
#include "ImageResources.h"
#include "OffscreenSurface.h"
#include "ScopedHandles.h"
#include "SkinConstants.h"
#include "SkinDialog.h"
#include "SkinText.h"
#include "resource.h"

namespace {

// Runs two parameterised suites against real message dialogs. The first opens a state, hooks the
// dialog's thread, leaves by one route, then compares the recorded end messages, state and signals
// with what that route allows. The second builds two reference pictures, background with texts and
// background alone, and compares the window's pixels with both. Scale and language texts have to
// be set before the references are built and the dialog is opened, since both sides depend on
// them.
enum class Leave { Ok, Close, Enter, Esc };

const char* LeaveName(Leave leave)
{
    switch (leave) {
    case Leave::Ok:
        return "Ok";
    case Leave::Close:
        return "Close";
    case Leave::Enter:
        return "Enter";
    case Leave::Esc:
        return "Esc";
    }
    // Reached only by a value without a case above. A new enumerator left out there would give
    // test names such as "State4" with no ending, and two of them would collide.
    return "";
}

class DlgBehaviourMessageEnds : public DialogBehaviourTest,
                                public ::testing::WithParamInterface<std::tuple<int, Leave>> {};

// The parameter pairs a result state with a way of leaving. The recorder starts before the dialog
// opens, so a signal raised during opening counts too.
TEST_P(DlgBehaviourMessageEnds, EveryWayEndsItAndOnlyOkTakesTheOkPath)
{
    const int nState = std::get<0>(GetParam());
    const Leave leave = std::get<1>(GetParam());
    CSignalRecorder recorder(AllCommandSignals());
    ASSERT_TRUE(recorder.AllFresh());
    CDialogRun run(nState);
    HWND hMessage = run.WaitForMessage();
    ASSERT_NE(nullptr, hMessage);
    // The probe must be in place before the input below, or it could miss the end message.
    CDialogThreadProbe probe(hMessage);
    ASSERT_TRUE(probe.Hooked());

    switch (leave) {
    case Leave::Ok:
        ASSERT_TRUE(ClickControl(hMessage, IDC_BTN_OK));
        break;
    case Leave::Close:
        ASSERT_TRUE(ClickControl(hMessage, IDC_BTN_CLOSE));
        break;
    case Leave::Enter:
        PressKey(hMessage, VK_RETURN);
        break;
    case Leave::Esc:
        PressKey(hMessage, VK_ESCAPE);
        break;
    }
    // The end messages and globals are read only after the run has ended; earlier they could still
    // change.
    ASSERT_TRUE(run.WaitForEnd(3000));
    // Enter belongs with Close and Esc here: it ends the message by the cancel path, not as a
    // press of OK.
    const UINT nEnd = leave == Leave::Ok ? WM_END_DIALOG_OK : WM_END_DIALOG_CANCEL;
    // Comparing with a one-element list fails on a missing end message, a second one or the wrong
    // kind.
    EXPECT_EQ(std::vector<UINT>{nEnd}, probe.EndMessages(hMessage)) << "after a fade-out, once";
    EXPECT_TRUE(run.MessageShown());
    EXPECT_EQ(nState, g_nDialogState.load()) << "the message changes no state";
    EXPECT_EQ(nullptr, g_hWndMessageDlg.load());
    EXPECT_EQ(std::vector<std::string>{}, recorder.Stop()) << "the message signals nothing";
}

// Four states times four ways gives 16 tests, named like "State4Ok".
INSTANTIATE_TEST_SUITE_P(
    Leaving, DlgBehaviourMessageEnds,
    ::testing::Combine(::testing::Values(4, 5, 6, 7), ::testing::Values(Leave::Ok, Leave::Close, Leave::Enter, Leave::Esc)),
    [](const ::testing::TestParamInfo<std::tuple<int, Leave>>& info) {
        return "State" + std::to_string(std::get<0>(info.param)) + LeaveName(std::get<1>(info.param));
    });

// One text of a message, in design units.
struct ExpectedText {
    const wchar_t* pszText;
    int x, y, nWidth, nHeight;
};

struct TextCase {
    const char* pszName;
    int nState;
    float fScale;
    const char* pszIni;  // universe.ini beside the manager; null for none (English)
    std::vector<ExpectedText> texts;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name instead
// of its raw bytes.
void PrintTo(const TextCase& c, std::ostream* pOut)
{
    *pOut << c.pszName;
}

// Every key in one section that any user language falls back to.
const char kTranslated[] =
    "[Language]\r\n0x0400=MAIN\r\n[MAIN]\r\n"
    "IDS_NAME_VENTALOMGR=Fan Care\r\n"
    "IDS_REMINDRESULT_MESSAGE1=Off. Use ### to switch it on.\r\n"
    "IDS_SETTINGRESULT_MESSAGE1=### is off.\r\n"
    "IDS_SETTINGRESULT_MESSAGE2=Use ### to switch it on again.\r\n"
    "IDS_SETTINGRESULT_RESET=### was reset ###\r\n";

// Where a state has two texts, the second starts where the first one's box ends: 78 + 30 = 108.
// The strings must match to the space, including the double one after the name in the first case,
// because they are compared as drawn pixels. In the translated cases ### becomes the translated
// name for states 4 and 6 but stays as written for state 7.
const TextCase kTextCases[] = {
    {"RemindTurnedOff",
     4,
     1.0f,
     nullptr,
     {{L"Use Norvik Ventalo  to enable or disable automatic fan filter cleaning reminders.", 53, 78, 600, 120}}},
    {"TurnedOn",
     5,
     1.0f,
     nullptr,
     {{L"Norvik Ventalo is enabled.", 53, 78, 600, 30},
      {L"Fan filter cleaning reminders will appear regularly after continued use of your notebook, advising you "
       L"to check and clean fan filters to ensure optimized cooling and system performance. You may use the "
       L"Norvik Ventalo application to enable or disable the automatic cleaning reminders.",
       53, 108, 600, 100}}},
    {"TimeReset", 7, 1.0f, nullptr, {{L"Reset", 53, 78, 600, 30}}},
    {"TimeResetScaled", 7, 1.25f, nullptr, {{L"Reset", 53, 78, 600, 30}}},
    {"RemindTurnedOffTranslated", 4, 1.0f, kTranslated, {{L"Off. Use Fan Care to switch it on.", 53, 78, 600, 120}}},
    {"TurnedOffTranslated",
     6,
     1.0f,
     kTranslated,
     {{L"Fan Care is off.", 53, 78, 600, 30}, {L"Use Fan Care to switch it on again.", 53, 108, 600, 100}}},
    {"TimeResetKeepsThePlaceholder", 7, 1.0f, kTranslated, {{L"### was reset ###", 53, 78, 600, 30}}},
};

// Writes the bytes without a terminating null, replacing an existing file. A failed open or a
// short write returns false.
bool WriteTextFile(const std::wstring& path, const char* pszBytes)
{
    CFileHandle file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    DWORD cbWritten = 0;
    const DWORD cb = static_cast<DWORD>(strlen(pszBytes));
    return file && WriteFile(file.get(), pszBytes, cb, &cbWritten, nullptr) && cbWritten == cb;
}

// The message's background with the texts drawn where the message draws
// them, left and top aligned in white.
Pixels ExpectedMessage(const std::vector<ExpectedText>& texts)
{
    CGdiplusBitmap picture;
    EXPECT_TRUE(LoadBitmapResource(picture.receive(), L"BKGND_SMALL", L"IMAGE", GetModuleHandleW(nullptr)));
    CSurfaceDC image;
    CSurfaceDC back;
    EXPECT_TRUE(CreateImageDCPair(picture.get(), nullptr, nullptr, &image, &back));
    {
        // The inner block destroys the text graphics before the surface is read below.
        CTextGraphics graphics(back);
        for (const ExpectedText& text : texts) {
            EXPECT_TRUE(DrawSkinText(false, nullptr, graphics.Get(), text.pszText, Px(text.x), Px(text.y),
                                     Px(text.nWidth), Px(text.nHeight), kAlignLeftTop, kStylePageText));
        }
    }
    return ReadSurface(back, back.Width(), back.Height());
}

class DlgBehaviourMessageTexts : public DialogBehaviourTest, public ::testing::WithParamInterface<TextCase> {};

TEST_P(DlgBehaviourMessageTexts, EachResultShowsItsOwnTexts)
{
    const TextCase& c = GetParam();
    // Comes first because the reference pictures place their texts through Px, which follows the
    // current scale.
    SetDialogScale(c.fScale);
    ScopedTempDirectory texts;
    if (c.pszIni) {
        ASSERT_TRUE(WriteTextFile(texts.Path() + L"universe.ini", c.pszIni));
        InitDialogTexts(texts.Path());
    }
    const Pixels expected = ExpectedMessage(c.texts);
    // An empty list draws no text, leaving the bare background.
    const Pixels background = ExpectedMessage({});

    CDialogRun run(c.nState);
    HWND hMessage = run.WaitForMessage();
    ASSERT_NE(nullptr, hMessage);
    Sleep(200);  // the buttons' first looks
    const Pixels shown = ReadWindow(hMessage);
    ASSERT_EQ(expected.nWidth, shown.nWidth);
    ASSERT_EQ(expected.nHeight, shown.nHeight);

    // Below the caption strip's buttons and above OK: the texts only.
    const RECT rcTexts = {0, Px(30), shown.nWidth, Px(215)};
    // At scale 1 the strip covers rows 30 to 214, which holds the lowest text box, ending at 108 +
    // 100 = 208.
    EXPECT_EQ(0, CountDifferentInside(expected, shown, rcTexts));
    // Guards against an empty match: if neither the reference nor the window had any text drawn,
    // the check above would still pass.
    EXPECT_LT(50, CountDifferentInside(background, shown, rcTexts)) << "a text is shown at all";
}

// The case names become test names, so they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(States, DlgBehaviourMessageTexts, ::testing::ValuesIn(kTextCases),
                         [](const ::testing::TestParamInfo<TextCase>& info) { return info.param.pszName; });

}  // namespace
