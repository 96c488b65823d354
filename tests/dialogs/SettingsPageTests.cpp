// The settings page as the skin composes it: the real CWelcomeDlg made
// without a modal loop, its back buffer read against its untouched
// background.
#include "SkinTestSupport.h"

#include "ComposedPage.h"
#include "DialogHost.h"
#include "DialogState.h"
#include "DisplayScale.h"
#include "ManagerNames.h"
#include "ManagerPlatform.h"
#include "ManagerProcess.h"
#include "TestPaths.h"
#include "TestSettings.h"
#include "TestStrings.h"
#include "Texts.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

int Px(int n)
{
    return ScaledSize(n, g_fDisplayScale);
}

// Where the samples go for looking at: VENTALO_SKIN_SAMPLE_DIR, a Unix or
// Windows directory; none when it is not set.
std::wstring SampleDirectory()
{
    char szDir[MAX_PATH] = {};
    const DWORD dwLength = GetEnvironmentVariableA("VENTALO_SKIN_SAMPLE_DIR", szDir, MAX_PATH);
    if (dwLength == 0 || dwLength >= MAX_PATH)
        return L"";
    if (szDir[0] == '/')
        return WinePathFromUnix(szDir);
    return std::wstring(szDir, szDir + dwLength);
}

bool Inside(const RECT& rc, int x, int y)
{
    return x >= rc.left && x < rc.right && y >= rc.top && y < rc.bottom;
}

// A part of the page that may be drawn over the background, and how many of
// its pixels at least must be.
struct DrawnArea {
    const char* pszName;
    RECT rc;
    int nMinInk;
};

// The texts the page draws, with the top of each one's layout rectangle.
struct DrawnText {
    std::wstring text;
    float fTop;
};

std::vector<DrawnText>* g_pDrawn = nullptr;

Gdiplus::GpStatus WINGDIPAPI RecordDrawString(Gdiplus::GpGraphics* pGraphics, const WCHAR* pszText, INT nLength,
                                              const Gdiplus::GpFont* pFont, const Gdiplus::RectF* pLayout,
                                              const Gdiplus::GpStringFormat* pFormat, const Gdiplus::GpBrush* pBrush)
{
    if (g_pDrawn && pszText && pLayout)
        g_pDrawn->push_back({nLength < 0 ? std::wstring(pszText) : std::wstring(pszText, nLength), pLayout->Y});
    return g_systemManagerPlatform.pfnGdipDrawString(pGraphics, pszText, nLength, pFont, pLayout, pFormat, pBrush);
}

}  // namespace

// The English texts, and usage hours of four digits for the hours line.
class SettingsPageTest : public GdiplusTest {
protected:
    void SetUp() override
    {
        GdiplusTest::SetUp();
        InitDialogTexts(L"");
        m_settings.SetDword(L"PassedHours", 1234);
    }
    void TearDown() override
    {
        g_nDialogState = DialogStateNone;
        GdiplusTest::TearDown();
    }

    ScopedSettingsRoot m_settings;
};

// The page with reminders on is composed whole, but without the worker that
// would hold the service's Time Update event open beside the other tests.
TEST_F(SettingsPageTest, AComposedPageRunsNoLiveHoursWorker)
{
    CComposedPage page;
    ASSERT_TRUE(page.Compose(DialogStateSettingsOn));
    EXPECT_FALSE(g_hTimeUpdateThread);
    EXPECT_FALSE(g_hTimeUpdateStop);
}

// A second manager looks for the running one by its dialog's class and title
// and may close what it finds: composed pages, made beside the journeys, must
// never be among the windows it finds.
TEST_F(SettingsPageTest, NoComposedPageOrMessageIsTakenForARunningManager)
{
    ASSERT_FALSE(g_strProductTitle.IsEmpty());
    CComposedPage page;
    ASSERT_TRUE(page.Compose(DialogStateRemind));
    CComposedMessage message;
    ASSERT_TRUE(message.Compose(DialogStateTimeReset));
    for (HWND hComposed : {page.m_hWnd, message.m_hWnd})
        EXPECT_EQ(kComposedPageTitle, WindowText(hComposed));
    for (HWND hFound = nullptr;
         (hFound = FindWindowExW(nullptr, hFound, MANAGER_DIALOG_CLASS_NAME, g_strProductTitle)) != nullptr;)
        EXPECT_NE(GetCurrentProcessId(), ProcessOf(hFound));
}

TEST_F(SettingsPageTest, TheTextsAndTheCheckBoxLandInTheirRectanglesOfTheBackBuffer)
{
    const struct {
        float fScale;
        int nPage;
        int nWidth;
        int nHeight;
        const wchar_t* pszFile;
    } cases[] = {
        {1.0f, DialogStateSettingsOn, 700, 350, L"settings-page-1.00.png"},
        {1.25f, DialogStateSettingsOn, 875, 438, L"settings-page-1.25.png"},
        // Reminders off: no hours line and no check box, so nothing may be
        // drawn where they would be.
        {1.0f, DialogStateSettingsOff, 700, 350, L"settings-page-off-1.00.png"},
    };
    float fStatusWidthAtOne = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "scale " << c.fScale << ", page " << c.nPage);
        SetDialogScale(c.fScale);
        CComposedPage page;
        ASSERT_TRUE(page.Compose(c.nPage));
        EXPECT_EQ(c.nWidth, page.m_nWidth);
        EXPECT_EQ(c.nHeight, page.m_nHeight);
        RECT rcWindow = {};
        GetWindowRect(page.GetSafeHwnd(), &rcWindow);
        EXPECT_EQ(c.nWidth, rcWindow.right - rcWindow.left);
        EXPECT_EQ(c.nHeight, rcWindow.bottom - rcWindow.top);

        // The status label's measured width puts the combo box 10 pixels
        // right of it, and grows with the scale.
        const float fStatusWidth = static_cast<float>(page.m_nComboX - Px(53) - Px(10));
        EXPECT_GT(fStatusWidth, 60.0f * c.fScale);
        if (c.nPage == DialogStateSettingsOn) {
            if (c.fScale == 1.0f)
                fStatusWidthAtOne = fStatusWidth;
            else
                EXPECT_NEAR(1.25, fStatusWidth / fStatusWidthAtOne, 0.08);
        }

        const RECT rcStatus = {Px(53), Px(186), Px(53) + Px(580), Px(186) + Px(28)};
        const RECT rcBox = {Px(56), Px(242), Px(56) + Px(18), Px(242) + Px(28)};
        const RECT rcLabel = {Px(56) + Px(18), Px(242), Px(56) + Px(580), Px(242) + Px(28)};
        std::vector<DrawnArea> areas = {
            {"message", {Px(53), Px(78), Px(53) + Px(600), Px(78) + Px(90)}, 100},
            {"status", rcStatus, 100},
        };
        if (c.nPage == DialogStateSettingsOn) {
            // The check box's region covers the box, the gap and the label's
            // measured width plus 2 pixels.
            const float fLabelWidth = page.m_rcCheckBox.fWidth - Px(2) - page.m_nCheckGap;
            EXPECT_GT(fLabelWidth, 100.0f * c.fScale);
            areas.push_back({"hours", {Px(53), Px(214), Px(53) + Px(600), Px(214) + Px(28)}, 100});
            areas.push_back({"check box", rcBox, 20});
            areas.push_back({"check label", rcLabel, 100});
        }

        // Every text shows in its own rectangle, and nothing outside them changed.
        const int nWidth = page.BackBuffer().Width();
        const int nHeight = page.BackBuffer().Height();
        const Pixels image = ReadSurface(page.Background(), nWidth, nHeight);
        const Pixels back = ReadSurface(page.BackBuffer(), nWidth, nHeight);
        std::vector<int> nInk(areas.size());
        int nStray = 0;
        int nStatusRight = -1;  // the last column of the status label's ink
        int nLabelRight = -1;
        for (int y = 0; y < nHeight; ++y) {
            for (int x = 0; x < nWidth; ++x) {
                if ((image.At(x, y) & 0xFFFFFF) == (back.At(x, y) & 0xFFFFFF))
                    continue;
                bool bInside = false;
                for (size_t i = 0; i < areas.size(); ++i) {
                    if (Inside(areas[i].rc, x, y)) {
                        ++nInk[i];
                        bInside = true;
                    }
                }
                if (!bInside)
                    ++nStray;
                if (Inside(rcStatus, x, y))
                    nStatusRight = std::max(nStatusRight, x);
                if (Inside(rcLabel, x, y))
                    nLabelRight = std::max(nLabelRight, x);
            }
        }
        for (size_t i = 0; i < areas.size(); ++i)
            EXPECT_GT(nInk[i], areas[i].nMinInk) << areas[i].pszName;
        EXPECT_EQ(0, nStray);
        // What was measured is what was drawn: the status text ends before
        // the combo box's gap, the label inside the check box's region.
        EXPECT_LT(nStatusRight, page.m_nComboX - Px(10));
        EXPECT_GT(nStatusRight, page.m_nComboX - Px(10) - Px(12));
        if (c.nPage == DialogStateSettingsOn) {
            const int nRegionEnd = static_cast<int>(page.m_rcCheckBox.fX + page.m_rcCheckBox.fWidth);
            EXPECT_LT(nLabelRight, nRegionEnd);
            EXPECT_GT(nLabelRight, nRegionEnd - Px(14));
        }

        const std::wstring directory = SampleDirectory();
        if (!directory.empty()) {
            const std::wstring path = directory + L"\\" + c.pszFile;
            EXPECT_TRUE(SavePng(back, path));
            std::printf("saved %s\n", Narrow(path.c_str()).c_str());
        }
    }
}

// PassedHours is a 32-bit unsigned number: its top shows as 4294967295
// hours, and a value above 2^31 as the count it is, never as a negative one.
TEST_F(SettingsPageTest, TheHoursLineShowsTheStoredHoursUnsigned)
{
    const struct {
        DWORD dwHours;
        const wchar_t* pszLine;
    } cases[] = {
        {0xFFFFFFFF, L"Estimated fan filter usage time:  4294967295  hour(s)"},
        {0x80000000, L"Estimated fan filter usage time:  2147483648  hour(s)"},
        {1234, L"Estimated fan filter usage time:  1234  hour(s)"},
    };
    SetDialogScale(1.0f);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dwHours);
        m_settings.SetDword(L"PassedHours", c.dwHours);
        std::vector<DrawnText> drawn;
        g_pDrawn = &drawn;
        g_managerPlatform.pfnGdipDrawString = RecordDrawString;
        {
            CComposedPage page;
            EXPECT_TRUE(page.Compose(DialogStateSettingsOn));
        }
        g_managerPlatform = g_systemManagerPlatform;
        g_pDrawn = nullptr;
        std::vector<std::wstring> hoursLines;
        for (const DrawnText& text : drawn) {
            if (text.fTop == static_cast<float>(Px(214)))
                hoursLines.push_back(text.text);
        }
        ASSERT_EQ(1u, hoursLines.size());
        EXPECT_EQ(c.pszLine, hoursLines[0]);
    }
}
