#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "ControlsTestSupport.h"
#include "FadeDialogEffect.h"
#include "SkinConstants.h"

namespace {

// The message a dialog passes for its OK path (WM_USER + 401).
const UINT kEndDialogOk = WM_USER + 401;

const int kNotLayered = -1;

// What the window looks like: its constant opacity (kNotLayered when it is not
// layered or has none), whether it is layered and whether it takes input.
struct WindowLook {
    int nAlpha;
    bool bLayered;
    bool bEnabled;
};

bool operator==(const WindowLook& a, const WindowLook& b)
{
    return a.nAlpha == b.nAlpha && a.bLayered == b.bLayered && a.bEnabled == b.bEnabled;
}

void PrintTo(const WindowLook& look, std::ostream* os)
{
    *os << "{alpha " << look.nAlpha << (look.bLayered ? ", layered" : ", not layered")
        << (look.bEnabled ? ", enabled}" : ", disabled}");
}

WindowLook ReadLook(HWND hWnd)
{
    WindowLook look = {kNotLayered, false, IsWindowEnabled(hWnd) != FALSE};
    look.bLayered = (GetWindowLongW(hWnd, GWL_EXSTYLE) & WS_EX_LAYERED) != 0;
    COLORREF crKey = 0;
    BYTE nAlpha = 0;
    DWORD dwFlags = 0;
    if (look.bLayered && GetLayeredWindowAttributes(hWnd, &crKey, &nAlpha, &dwFlags) && (dwFlags & LWA_ALPHA))
        look.nAlpha = nAlpha;
    return look;
}

// A dialog stand-in: its WM_TIMER handler drives the effect as a dialog does,
// and the test records the window's look after every tick and when the
// effect's message arrives.
class FadeDialogEffectTest : public ::testing::Test {
protected:
    FadeDialogEffectTest() : m_window(RECT{120, 90, 120 + 320, 90 + 200})
    {
        m_window.SetHandler([this](UINT nMessage, WPARAM wParam, LPARAM lParam) {
            if (nMessage == WM_TIMER && wParam == kDialogFadeInTimer.nId) {
                m_effect.OnFadeInTimer();
                m_fadeInTicks.push_back(ReadLook(m_window.Hwnd()));
                m_tickTimes.push_back(NowMs());
            } else if (nMessage == WM_TIMER && wParam == kDialogFadeOutTimer.nId) {
                m_effect.OnFadeOutTimer();
                m_fadeOutTicks.push_back(ReadLook(m_window.Hwnd()));
                m_tickTimes.push_back(NowMs());
            } else if (nMessage == kEndDialogOk) {
                m_ends.push_back(ReadLook(m_window.Hwnd()));
                m_nFadeOutTicksAtEnd = m_fadeOutTicks.size();
                EXPECT_EQ(0u, wParam);
                EXPECT_EQ(0, lParam);
            }
        });
    }

    void SetUp() override { ASSERT_NE(HWND(NULL), m_window.Hwnd()); }

    TestWindow m_window;
    CFadeDialogEffect m_effect;
    std::vector<WindowLook> m_fadeInTicks;
    std::vector<WindowLook> m_fadeOutTicks;
    std::vector<double> m_tickTimes;
    std::vector<WindowLook> m_ends;   // the look whenever kEndDialogOk arrived
    size_t m_nFadeOutTicksAtEnd = 0;
};

const UINT kFadeTimeoutMs = 3000;

}  // namespace

TEST_F(FadeDialogEffectTest, FadeInShows51AtOnceThenStepsToOpaqueAndTakesInputOnlyAtTheFourthTick)
{
    const double fStart = NowMs();
    m_effect.StartFadeIn(m_window.Hwnd());
    EXPECT_EQ((WindowLook{51, true, false}), ReadLook(m_window.Hwnd()));

    ASSERT_TRUE(PumpMessagesUntil([this] { return m_fadeInTicks.size() >= 4; }, kFadeTimeoutMs));
    const std::vector<WindowLook> expected = {
        {102, true, false},
        {153, true, false},
        {204, true, false},
        {kNotLayered, false, true},
    };
    EXPECT_EQ(expected, m_fadeInTicks);
    EXPECT_TRUE(TickedEvery(30, fStart, m_tickTimes));

    // Timer 67 is stopped: nothing ticks any more, and the window stays opaque.
    PumpMessagesFor(200);
    EXPECT_EQ(4u, m_fadeInTicks.size());
    EXPECT_TRUE(m_fadeOutTicks.empty());
    EXPECT_EQ((WindowLook{kNotLayered, false, true}), ReadLook(m_window.Hwnd()));
}

TEST_F(FadeDialogEffectTest, FadeOutShows204AtOnceThenStepsDownAndPostsTheOwnersMessageExactlyOnce)
{
    const double fStart = NowMs();
    m_effect.StartFadeOut(m_window.Hwnd(), kEndDialogOk);
    EXPECT_EQ((WindowLook{204, true, false}), ReadLook(m_window.Hwnd()));

    ASSERT_TRUE(PumpMessagesUntil([this] { return !m_ends.empty(); }, kFadeTimeoutMs));
    const std::vector<WindowLook> expected = {
        {153, true, false},
        {102, true, false},
        {51, true, false},
        {51, true, false},  // the fourth tick posts the message and changes nothing
    };
    EXPECT_EQ(expected, m_fadeOutTicks);
    EXPECT_EQ(4u, m_nFadeOutTicksAtEnd);
    EXPECT_TRUE(TickedEvery(30, fStart, m_tickTimes));

    // Timer 66 is stopped and the message is not repeated; the window stays
    // faint and disabled until its owner ends it.
    PumpMessagesFor(200);
    EXPECT_EQ(1u, m_ends.size());
    EXPECT_EQ(4u, m_fadeOutTicks.size());
    EXPECT_TRUE(m_fadeInTicks.empty());
    ASSERT_FALSE(m_ends.empty());
    EXPECT_EQ((WindowLook{51, true, false}), m_ends[0]);
    EXPECT_EQ((WindowLook{51, true, false}), ReadLook(m_window.Hwnd()));
}

// A dialog's whole life with one effect: it fades in, takes input, and fades
// out on OK, ending on the message it passed.
TEST_F(FadeDialogEffectTest, OneEffectFadesTheSameWindowInAndThenOut)
{
    m_effect.StartFadeIn(m_window.Hwnd());
    ASSERT_TRUE(PumpMessagesUntil([this] { return m_fadeInTicks.size() >= 4; }, kFadeTimeoutMs));
    EXPECT_EQ((WindowLook{kNotLayered, false, true}), ReadLook(m_window.Hwnd()));

    m_effect.StartFadeOut(m_window.Hwnd(), kEndDialogOk);
    EXPECT_EQ((WindowLook{204, true, false}), ReadLook(m_window.Hwnd()));
    ASSERT_TRUE(PumpMessagesUntil([this] { return !m_ends.empty(); }, kFadeTimeoutMs));
    PumpMessagesFor(100);

    EXPECT_EQ(4u, m_fadeInTicks.size());
    EXPECT_EQ(4u, m_fadeOutTicks.size());
    EXPECT_EQ(1u, m_ends.size());
    EXPECT_EQ((WindowLook{51, true, false}), ReadLook(m_window.Hwnd()));
}
