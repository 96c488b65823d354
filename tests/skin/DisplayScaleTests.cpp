/*
 * Checks how the display scale is chosen from the screen's dots per inch and how design sizes are
 * rounded with it. The fixture puts FakeReadScreenDpi into the platform table, so
 * ComputeDisplayScale sees the values in the g_nFake globals and stores its answer in
 * g_fDisplayScale. Both the table and the scale are process-wide, which is why TearDown puts them
 * back. The ScaledSize tests need neither, as they pass the scale as an argument.
 */
#include <gtest/gtest.h>

#include "DisplayScale.h"
#include "ManagerPlatform.h"
#include "ScopedHandles.h"

namespace {

// SetUp resets only the readable flag, not these two, so a test that depends on the values sets
// both itself.
int g_nFakeDpiX = 96;
int g_nFakeDpiY = 96;
BOOL g_bFakeReadable = TRUE;

BOOL FakeReadScreenDpi(int* pnDpiX, int* pnDpiY)
{
    // On failure the out-arguments stay unwritten, so the caller cannot take a size from them.
    if (!g_bFakeReadable)
        return FALSE;
    *pnDpiX = g_nFakeDpiX;
    *pnDpiY = g_nFakeDpiY;
    return TRUE;
}

class DisplayScaleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_fSaved = g_fDisplayScale;
        g_managerPlatform.pfnReadScreenDpi = FakeReadScreenDpi;
        g_bFakeReadable = TRUE;
    }
    void TearDown() override
    {
        // Restores the whole table, so later tests reach the real system calls again.
        g_managerPlatform = g_systemManagerPlatform;
        g_fDisplayScale = m_fSaved;
    }

private:
    float m_fSaved = 1.0f;
};

}  // namespace

TEST_F(DisplayScaleTest, UpTo144DotsPerInchTheTwoOldScalesAboveThatTheScreensOwnOnTheSmallerAxis)
{
    // The smaller axis decides: 288 x 192 uses 192 / 96 = 2.0, and 120 x 192 stays at 1.0. Up to
    // 120 gives 1.0, up to 144 gives 1.25, above that the quotient by 96 applies, with 3.75 as the
    // ceiling: 384 / 96 would be 4.0. Zero and negative values fall into the lowest step.
    const struct {
        int nDpiX;
        int nDpiY;
        float fExpected;
    } cases[] = {
        {96, 96, 1.0f},    {120, 120, 1.0f},   {121, 121, 1.25f}, {144, 144, 1.25f}, {72, 72, 1.0f},
        {144, 96, 1.0f},   {96, 144, 1.0f},    {121, 120, 1.0f},  {120, 192, 1.0f},  {144, 121, 1.25f},
        {192, 144, 1.25f}, {145, 145, 145 / 96.0f}, {168, 168, 1.75f}, {192, 192, 2.0f}, {240, 240, 2.5f},
        {288, 288, 3.0f},  {288, 192, 2.0f},   {360, 360, 3.75f}, {384, 384, 3.75f}, {480, 480, 3.75f},
        {0, 0, 1.0f},      {-96, 96, 1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.nDpiX << " x " << c.nDpiY << " dpi");
        g_nFakeDpiX = c.nDpiX;
        g_nFakeDpiY = c.nDpiY;
        // Start from another value, so that every case really sets it.
        g_fDisplayScale = c.fExpected == 1.0f ? 1.25f : 1.0f;
        EXPECT_TRUE(ComputeDisplayScale());
        EXPECT_EQ(c.fExpected, g_fDisplayScale);
    }
}

TEST(DisplayScaleRounding, EveryScaleRoundsEachDesignValueHalfUp)
{
    // Halves go up: 350 * 1.25 = 437.5 gives 438 and 115 * 2.5 = 287.5 gives 288, while 115 * 1.75
    // = 201.25 gives 201.
    const struct {
        int n;
        float fScale;
        int nExpected;
    } cases[] = {
        {700, 1.0f, 700}, {700, 1.25f, 875}, {350, 1.25f, 438}, {115, 1.75f, 201}, {39, 1.75f, 68},
        {700, 2.0f, 1400}, {350, 2.0f, 700}, {115, 2.5f, 288}, {163, 2.5f, 408}, {700, 3.0f, 2100},
        {350, 3.0f, 1050}, {13, 3.75f, 49}, {0, 3.0f, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.n << " at " << c.fScale);
        EXPECT_EQ(c.nExpected, ScaledSize(c.n, c.fScale));
    }
}

TEST_F(DisplayScaleTest, AnUnreadableScreenGivesScaleOne)
{
    g_bFakeReadable = FALSE;
    // Starts away from 1.0, so the check below proves that the failure path writes the scale.
    g_fDisplayScale = 1.25f;
    EXPECT_FALSE(ComputeDisplayScale());
    EXPECT_EQ(1.0f, g_fDisplayScale);
}

TEST_F(DisplayScaleTest, TheProductReadsTheScreensLogicalDotsPerInch)
{
    int nDpiX = 0;
    int nDpiY = 0;
    // Calls the real function directly, not through the platform table, and compares it with the
    // device context of the whole screen.
    ASSERT_TRUE(ReadScreenDpi(&nDpiX, &nDpiY));
    const CWindowDCHandle screen = ScopedGetDC(nullptr);
    EXPECT_EQ(GetDeviceCaps(screen.get(), LOGPIXELSX), nDpiX);
    EXPECT_EQ(GetDeviceCaps(screen.get(), LOGPIXELSY), nDpiY);
}

TEST(ScaledSize, RoundsEachDesignValueHalfUp)
{
    // Design values of the dialogs and their sizes at 1.25.
    const struct {
        int n;
        int nAtOneAndAQuarter;
    } cases[] = {
        {2, 3},     {6, 8},     {10, 13},   {12, 15},   {18, 23},   {28, 35},   {42, 53},   {53, 66},
        {56, 70},   {60, 75},   {78, 98},   {90, 113},  {138, 173}, {186, 233}, {214, 268}, {218, 273},
        {242, 303}, {271, 339}, {287, 359}, {385, 481}, {450, 563}, {500, 625}, {565, 706}, {580, 725},
        {600, 750}, {632, 790}, {666, 833}, {700, 875}, {350, 438}, {115, 144}, {39, 49},   {0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        // 2 * 1.25 = 2.5 must give 3 and 42 * 1.25 = 52.5 must give 53; cutting off the fraction
        // or rounding halves to even would give 2 and 52.
        EXPECT_EQ(c.nAtOneAndAQuarter, ScaledSize(c.n, 1.25f));
        EXPECT_EQ(c.n, ScaledSize(c.n, 1.0f));
    }
}
