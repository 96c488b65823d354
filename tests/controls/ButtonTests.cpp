// The image button on the gallery dialog: its looks composed over the
// dialog's background, the five-step cross-fade read back from the frames it
// shows, the standard click kept (including double clicks and drags out),
// disabled and silent cases, and what it leaves behind.
#include <gtest/gtest.h>

#include "DisplayScale.h"
#include "GalleryDriver.h"
#include "GalleryIds.h"
#include "ImageResources.h"
#include "ResourceCounters.h"
#include "SkinConstants.h"
#include "SkinTestSupport.h"
#include "TestTiming.h"

namespace {

// Opens the gallery dialog for each test and checks its image buttons by reading pixels back from
// their surfaces and from the screen. Messages sent straight to a button cover the looks and the
// cross-fade, while the derived input fixture moves the real pointer to cover clicks, drags and
// enabling. A change of look copies what is showing into m_dcPrev, blends from there towards an
// entry of m_dcLook in m_dcFrame, and advances on timer ticks, so the tests must pump messages
// between frames. The pixel helpers allow a difference of one or two where blending or the screen
// may round, and none where a surface must match exactly.
class ButtonTest : public GdiplusTest {
protected:
    void TearDown() override
    {
        // The gallery is destroyed before the base fixture tears down, so its windows and surfaces
        // do not outlive what that fixture set up.
        m_pGallery.reset();
        GdiplusTest::TearDown();
    }

    // The returned reference is valid only until m_pGallery is reset or replaced. A second call
    // opens the new dialog before the assignment destroys the old one, so tests that loop reset
    // m_pGallery at the end of each pass.
    CGalleryDialog& Gallery(const GalleryOptions& options = GalleryOptions())
    {
        m_pGallery = OpenGallery(options);
        EXPECT_TRUE(m_pGallery);
        return *m_pGallery;
    }
    // A timeout fails the test, but ASSERT_TRUE returns only from this helper, so the caller
    // carries on with its next check.
    void Pump(const std::function<bool()>& done, DWORD dwTimeoutMs = 3000)
    {
        ASSERT_TRUE(PumpDialog(m_pGallery->m_hWnd, done, dwTimeoutMs));
    }

    std::unique_ptr<CGalleryDialog> m_pGallery;
};

Pixels Read(const CSurfaceDC& surface)
{
    return ReadSurface(surface, surface.Width(), surface.Height());
}

// UpdateWindow paints a pending update region synchronously; without it the client area could
// still hold the frame before the latest one.
Pixels ReadOnScreen(CGdipButton& button)
{
    button.UpdateWindow();
    CClientDC dc(&button);
    CRect rc;
    button.GetClientRect(&rc);
    return ReadSurface(dc.GetSafeHdc(), rc.Width(), rc.Height());
}

// The largest channel difference between a frame and the cross-fade
// from × (255 − a) / 255 + to × a / 255, over the colour channels.
int CrossFadeError(const Pixels& frame, const Pixels& from, const Pixels& to, int nAlpha)
{
    int nWorst = 0;
    // The loop runs over the frame's pixels, so both other pictures must have at least as many.
    for (size_t i = 0; i < frame.argb.size(); ++i) {
        for (int shift = 0; shift < 24; shift += 8) {
            const int f = (from.argb[i] >> shift) & 0xFF;
            const int t = (to.argb[i] >> shift) & 0xFF;
            // Integer blend cut off by the division: from 200 to 100 at alpha 51 gives (200 × 204
            // + 100 × 51) / 255 = 180.
            const int expected = (f * (255 - nAlpha) + t * nAlpha) / 255;
            const int d = std::abs(static_cast<int>((frame.argb[i] >> shift) & 0xFF) - expected);
            nWorst = std::max(nWorst, d);
        }
    }
    return nWorst;
}

// Alpha is forced to 255 on both sides so that only colour counts. Pictures with different pixel
// counts return 255, the largest distance there is, which fails every "at most" check.
int ColourDistance(const Pixels& a, const Pixels& b)
{
    int nWorst = 0;
    for (size_t i = 0; i < a.argb.size() && i < b.argb.size(); ++i) {
        nWorst = std::max(nWorst, ChannelDistance(a.argb[i] | 0xFF000000, b.argb[i] | 0xFF000000));
    }
    return a.argb.size() == b.argb.size() ? nWorst : 255;
}

TEST_F(ButtonTest, LooksAreComposedOnceAtTheScaledPictureSize)
{
    for (float fScale : {1.0f, 1.25f}) {
        // The scales are set before the dialog opens, because the looks are composed at the size
        // that applies while it is being built.
        g_fDisplayScale = g_fTextScale = fScale;
        CGalleryDialog& gallery = Gallery();
        CGdipButton& ok = gallery.m_btnOK;
        EXPECT_EQ(ScaledSize(115, fScale), ok.m_nWidth);
        EXPECT_EQ(ScaledSize(39, fScale), ok.m_nHeight);
        CRect rc;
        ok.GetClientRect(&rc);
        EXPECT_EQ(ok.m_nWidth, rc.Width());
        for (const CSurfaceDC& look : ok.m_dcLook)
            EXPECT_EQ(ok.m_nWidth, look.Width());
        for (const CGdiplusBitmap& image : ok.m_pImage)
            EXPECT_FALSE(image) << "composing releases the pictures";
        // Distinct looks, and the screen shows the normal one.
        EXPECT_GT(ColourDistance(Read(ok.m_dcLook[0]), Read(ok.m_dcLook[1])), 5);
        EXPECT_GT(ColourDistance(Read(ok.m_dcLook[0]), Read(ok.m_dcLook[2])), 5);
        EXPECT_LE(ColourDistance(ReadOnScreen(ok), Read(ok.m_dcLook[0])), 1);
        // Closed here so that the dialog of one scale is gone before the globals change for the
        // next.
        m_pGallery.reset();
    }
}

// Each look is composed over the owner's background at the button's own
// place: the background the button keeps is that part of the owner's back
// buffer, and so are the pixels its picture leaves uncovered.
TEST_F(ButtonTest, LooksAreComposedOverTheOwnersBackgroundAtTheButtonsOwnPlace)
{
    CGalleryDialog& gallery = Gallery();
    for (CGdipButton* pButton : {&gallery.m_btnOK, &gallery.m_btnCancel, &gallery.m_btnLater}) {
        CRect rc;
        pButton->GetWindowRect(&rc);
        // Passing two points converts the rectangle's two corners together, from screen
        // coordinates to the dialog's client coordinates, which are those the back buffer is read
        // with below.
        MapWindowPoints(nullptr, gallery.m_hWnd, reinterpret_cast<POINT*>(&rc), 2);
        // At offset 0 the test could not tell the button's own place from the left edge of the
        // back buffer.
        ASSERT_GT(rc.left, 0);
        DibTarget under(rc.Width(), rc.Height(), 0);
        BitBlt(under.Dc(), 0, 0, rc.Width(), rc.Height(), gallery.m_dcBack, rc.left, rc.top, SRCCOPY);
        EXPECT_EQ(0, ColourDistance(Read(pButton->m_dcBack), under.Read()));
    }
}

TEST_F(ButtonTest, AChangeOfLookCrossFadesInFiveStepsFromWhatWasOnScreen)
{
    CGalleryDialog& gallery = Gallery();
    CGdipButton& ok = gallery.m_btnOK;
    // Both pictures are read before the hover: the screen for what the snapshot must equal, the
    // finished look for where the fade must end.
    const Pixels shownBefore = ReadOnScreen(ok);
    const Pixels hovered = Read(ok.m_dcLook[CGdipButton::kLookHovered]);

    const double fStart = NowMs();
    std::vector<double> ticks;
    // SendMessage returns only after the handler has run, so the snapshot, the timer and the first
    // frame can be checked without pumping.
    ok.SendMessage(WM_MOUSEHOVER);
    EXPECT_TRUE(ok.m_bTimerRunning);
    EXPECT_EQ(CGdipButton::kLookHovered, ok.m_nState);
    EXPECT_LE(ColourDistance(Read(ok.m_dcPrev), shownBefore), 1) << "the snapshot is what the user saw";
    // The expected blends start from the button's own snapshot, so the tolerance of one allowed
    // against the screen does not add to the blend error.
    const Pixels from = Read(ok.m_dcPrev);
    // One step of five is 255 / 5 = 51.
    EXPECT_LE(CrossFadeError(Read(ok.m_dcFrame), from, hovered, 51), 2) << "first frame at once";
    for (int nStep = 2; nStep <= 4; ++nStep) {
        // m_nStep holds the step to be drawn next: when it reaches 3, the frame on m_dcFrame is
        // that of step 2, at alpha 102.
        Pump([&] { return ok.m_nStep == nStep + 1; });
        ticks.push_back(NowMs());
        EXPECT_LE(CrossFadeError(Read(ok.m_dcFrame), from, hovered, FadeAlpha(nStep)), 2) << "step " << nStep;
    }
    // The last tick draws step 5 and stops the timer, which makes four ticks in the list: steps 2,
    // 3 and 4, and this one.
    Pump([&] { return !ok.m_bTimerRunning; });
    ticks.push_back(NowMs());
    EXPECT_TRUE(TickedEvery(36, fStart, ticks));
    EXPECT_EQ(0, ColourDistance(Read(ok.m_dcFrame), hovered)) << "ends on the exact look";
    ok.UpdateWindow();
    EXPECT_LE(ColourDistance(ReadOnScreen(ok), hovered), 1);
}

TEST_F(ButtonTest, ALeaveMidFadeRestartsFromTheHalfBlendedPixels)
{
    CGalleryDialog& gallery = Gallery();
    CGdipButton& ok = gallery.m_btnOK;
    ok.SendMessage(WM_MOUSEHOVER);
    // Step 2 is the last one drawn here, so the button shows 102 / 255, or 40 percent, of the way
    // to the hovered look.
    Pump([&] { return ok.m_nStep == 3; });
    ok.UpdateWindow();
    const Pixels halfway = ReadOnScreen(ok);
    // The blend must differ from both finished looks; otherwise a restart from either of them
    // would pass the snapshot check below.
    ASSERT_GT(ColourDistance(halfway, Read(ok.m_dcLook[0])), 3);
    ASSERT_GT(ColourDistance(halfway, Read(ok.m_dcLook[1])), 3);

    ok.SendMessage(WM_MOUSELEAVE);
    EXPECT_EQ(CGdipButton::kLookNormal, ok.m_nState);
    EXPECT_FALSE(ok.m_bTracking);
    EXPECT_LE(ColourDistance(Read(ok.m_dcPrev), halfway), 1);
    // The new fade starts again at its first step, alpha 51, from the blended pixels towards the
    // normal look.
    EXPECT_LE(CrossFadeError(Read(ok.m_dcFrame), Read(ok.m_dcPrev), Read(ok.m_dcLook[0]), 51), 2);
    Pump([&] { return !ok.m_bTimerRunning; });
    EXPECT_EQ(0, ColourDistance(Read(ok.m_dcFrame), Read(ok.m_dcLook[0])));
}

TEST_F(ButtonTest, WithoutAnimationOrWhileHiddenAChangeShowsAtOnce)
{
    CGalleryDialog& gallery = Gallery();
    CGdipButton& ok = gallery.m_btnOK;
    ok.SetAnimate(FALSE);
    ok.SendMessage(WM_MOUSEHOVER);
    EXPECT_FALSE(ok.m_bTimerRunning);
    EXPECT_EQ(0, ColourDistance(Read(ok.m_dcFrame), Read(ok.m_dcLook[1])));

    CGdipButton& cancel = gallery.m_btnCancel;
    // Animation is left on for this button, so being hidden is the only reason for it to skip the
    // fade.
    cancel.ShowWindow(SW_HIDE);
    cancel.SendMessage(WM_MOUSEHOVER);
    EXPECT_FALSE(cancel.m_bTimerRunning);
    EXPECT_EQ(0, ColourDistance(Read(cancel.m_dcFrame), Read(cancel.m_dcLook[1])));
}

TEST_F(ButtonTest, AButtonStartedDisabledShowsTheDisabledLookUntilEnabled)
{
    CGalleryDialog& gallery = Gallery();
    CGdipButton& apply = gallery.m_btnDisabled;
    // The button's own flag and the window style must agree, here and after each SetDisabled call
    // below.
    EXPECT_TRUE(apply.m_bDisabled);
    EXPECT_TRUE(apply.GetStyle() & WS_DISABLED);
    EXPECT_EQ(CGdipButton::kLookDisabled, apply.m_nState);
    const Pixels disabled = Read(apply.m_dcLook[CGdipButton::kLookDisabled]);
    EXPECT_EQ(0, ColourDistance(Read(apply.m_dcFrame), disabled));
    EXPECT_LE(ColourDistance(ReadOnScreen(apply), disabled), 1);
    EXPECT_GT(ColourDistance(disabled, Read(apply.m_dcLook[0])), 10);

    // Enabled, it shows the look the pointer calls for: here, away from it,
    // the normal one.
    CRect rc;
    apply.GetWindowRect(&rc);
    // SetDisabled(FALSE) chooses the look from where the pointer is, so the pointer is first put
    // 40 pixels beyond the button's lower right corner.
    SetCursorPos(rc.right + 40, rc.bottom + 40);
    apply.SetAnimate(FALSE);
    apply.SetDisabled(FALSE);
    EXPECT_FALSE(apply.GetStyle() & WS_DISABLED);
    EXPECT_EQ(CGdipButton::kLookNormal, apply.m_nState);
    apply.SetDisabled(TRUE);
    EXPECT_EQ(CGdipButton::kLookDisabled, apply.m_nState);
    EXPECT_TRUE(apply.GetStyle() & WS_DISABLED);
}

TEST_F(ButtonTest, MissingPicturesLeaveTheButtonsEmptyAndSilent)
{
    GalleryOptions options;
    options.bMissingPictures = true;
    m_pGallery = OpenGallery(options, false);
    ASSERT_TRUE(m_pGallery);
    CGalleryDialog& gallery = *m_pGallery;
    gallery.ShowWindow(SW_SHOWNORMAL);
    // Showing the dialog and pumping gives the buttons their chance to paint, so the checks below
    // hold after painting and not just before it.
    PumpDialogFor(gallery.m_hWnd, 300);
    for (CGdipButton* pButton : {&gallery.m_btnOK, &gallery.m_btnClose}) {
        EXPECT_EQ(0, pButton->m_nWidth);
        EXPECT_FALSE(pButton->m_bBuilt);
        EXPECT_FALSE(pButton->m_dcFrame.IsReady());
        // With no looks composed there is nothing to fade to, so a hover must not start the timer.
        pButton->SendMessage(WM_MOUSEHOVER);
        EXPECT_FALSE(pButton->m_bTimerRunning);
    }
}

// Real pointer input: the standard button decides what is a click.
class ButtonInputTest : public ButtonTest {
protected:
    // Takes client coordinates of wnd, which may lie outside it: a negative x is left of the
    // window. The dialog's messages are pumped for 60 ms so that the button has handled the move
    // on return. A fade with ticks 36 ms apart can still be running then, so callers check
    // m_nState, or turn animation off before comparing pixels.
    void MoveTo(CWnd& wnd, int x, int y)
    {
        POINT pt = {x, y};
        wnd.ClientToScreen(&pt);
        SetCursorPos(pt.x, pt.y);
        INPUT input = {};
        input.type = INPUT_MOUSE;
        // Absolute mouse input runs from 0 to 65535 across the primary screen: on a width of 1920,
        // x = 1919 becomes 1919 × 65535 / 1919 = 65535.
        input.mi.dx = pt.x * 65535 / (GetSystemMetrics(SM_CXSCREEN) - 1);
        input.mi.dy = pt.y * 65535 / (GetSystemMetrics(SM_CYSCREEN) - 1);
        input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
        SendInput(1, &input, sizeof(input));
        PumpDialogFor(m_pGallery->m_hWnd, 60);
    }
    // The press or release lands wherever the pointer is, so MoveTo has to come first.
    void Button(DWORD dwFlags)
    {
        INPUT input = {};
        input.type = INPUT_MOUSE;
        input.mi.dwFlags = dwFlags;
        SendInput(1, &input, sizeof(input));
        PumpDialogFor(m_pGallery->m_hWnd, 60);
    }
};

TEST_F(ButtonInputTest, PressAndReleaseClicksOnceAndDraggingOutClicksNothing)
{
    CGalleryDialog& gallery = Gallery();
    CGdipButton& ok = gallery.m_btnOK;
    gallery.SetFocus();
    MoveTo(ok, 20, 10);
    EXPECT_TRUE(ok.m_bHover);
    EXPECT_EQ(CGdipButton::kLookHovered, ok.m_nState);
    Button(MOUSEEVENTF_LEFTDOWN);
    EXPECT_EQ(CGdipButton::kLookPressed, ok.m_nState);
    Button(MOUSEEVENTF_LEFTUP);
    EXPECT_EQ(CGdipButton::kLookHovered, ok.m_nState);
    EXPECT_EQ(std::vector<int>{IDOK}, gallery.m_clicked);

    // Emptied so that the drag is judged without the click recorded above.
    gallery.m_clicked.clear();
    Button(MOUSEEVENTF_LEFTDOWN);
    MoveTo(ok, ok.m_nWidth + 40, 10);
    EXPECT_EQ(CGdipButton::kLookNormal, ok.m_nState) << "left while pressed";
    // The look follows the pointer while m_bPressed follows the mouse button, which is still down.
    EXPECT_TRUE(ok.m_bPressed);
    Button(MOUSEEVENTF_LEFTUP);
    EXPECT_EQ(CGdipButton::kLookNormal, ok.m_nState);
    EXPECT_TRUE(gallery.m_clicked.empty()) << "released outside: no click";
}

// A press that began elsewhere and enters the button held shows the pressed
// look; released over the button it is no click of the button's.
TEST_F(ButtonInputTest, EnteringWithTheButtonHeldShowsThePressedLook)
{
    CGalleryDialog& gallery = Gallery();
    CGdipButton& ok = gallery.m_btnOK;
    ok.SetAnimate(FALSE);
    MoveTo(ok, -30, 10);
    // Another control lying 30 pixels to the left would receive the press instead and make this a
    // different case.
    ASSERT_EQ(gallery.m_hWnd, WindowFromPoint([&] {
                  POINT pt;
                  GetCursorPos(&pt);
                  return pt;
              }())) << "the press begins on the dialog itself";
    Button(MOUSEEVENTF_LEFTDOWN);
    MoveTo(ok, 20, 10);
    EXPECT_TRUE(ok.m_bPressed);
    EXPECT_EQ(CGdipButton::kLookPressed, ok.m_nState);
    EXPECT_EQ(0, ColourDistance(Read(ok.m_dcFrame), Read(ok.m_dcLook[CGdipButton::kLookPressed])));
    // The pointer is still over the button, so the look falls back to hovered; the press went to
    // the dialog, so no click is recorded.
    Button(MOUSEEVENTF_LEFTUP);
    EXPECT_EQ(CGdipButton::kLookHovered, ok.m_nState);
    EXPECT_TRUE(gallery.m_clicked.empty());
}

// A disabled button gets no pointer messages; enabled, it shows the look
// the pointer calls for at once, and follows the pointer from then on.
TEST_F(ButtonInputTest, EnabledUnderThePointerItShowsTheHoveredLook)
{
    struct Case {
        const char* pszName;
        bool bPointerOver;
        int nLook;
    };
    const Case cases[] = {{"pointer over it", true, CGdipButton::kLookHovered},
                          {"pointer elsewhere", false, CGdipButton::kLookNormal}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        CGalleryDialog& gallery = Gallery();
        CGdipButton& apply = gallery.m_btnDisabled;
        apply.SetAnimate(FALSE);
        // The pointer is placed while the button is still disabled, so enabling has to find out by
        // itself where the pointer is.
        MoveTo(apply, c.bPointerOver ? 20 : apply.m_nWidth + 40, 10);
        ASSERT_EQ(CGdipButton::kLookDisabled, apply.m_nState);
        apply.SetDisabled(FALSE);
        EXPECT_EQ(c.nLook, apply.m_nState);
        EXPECT_EQ(0, ColourDistance(Read(apply.m_dcFrame), Read(apply.m_dcLook[c.nLook])));
        // The pointer crosses to the other side of the button's edge, so the expected look is the
        // opposite of the one just checked.
        MoveTo(apply, c.bPointerOver ? apply.m_nWidth + 40 : 20, 10);
        EXPECT_EQ(c.bPointerOver ? CGdipButton::kLookNormal : CGdipButton::kLookHovered, apply.m_nState)
            << "follows the pointer";
        m_pGallery.reset();
    }
}

TEST_F(ButtonInputTest, ADoubleClickIsTwoClicks)
{
    CGalleryDialog& gallery = Gallery();
    CGdipButton& cancel = gallery.m_btnCancel;
    MoveTo(cancel, 30, 12);
    Button(MOUSEEVENTF_LEFTDOWN);
    Button(MOUSEEVENTF_LEFTUP);
    // About 120 ms after the first press and at the same point, which is inside the default
    // double-click time of 500 ms, so the button receives it as a double click and not as a second
    // plain press.
    Button(MOUSEEVENTF_LEFTDOWN);
    Button(MOUSEEVENTF_LEFTUP);
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ((std::vector<int>{IDCANCEL, IDCANCEL}), gallery.m_clicked);
}

TEST_F(ButtonTest, DestroyedMidFadeItStopsAndLeavesNothingBehind)
{
    {
        // Opened and closed once before counting, so that objects created on first use and kept
        // afterwards are part of the baseline.
        auto warmUp = OpenGallery();
    }
    const int nObjectsBefore = CountGdiObjects();
    CGalleryDialog& gallery = Gallery();
    gallery.m_btnOK.SendMessage(WM_MOUSEHOVER);
    ASSERT_TRUE(gallery.m_btnOK.m_bTimerRunning);
    m_pGallery.reset();
    MSG msg;
    // With no window given, this looks for a timer message for any window of the thread, so one
    // left over from the destroyed button would be found.
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE));
    EXPECT_EQ(nObjectsBefore, CountGdiObjects());
}

// A hundred buttons made, composed, faded and destroyed (six per gallery,
// hidden, so that composing is asked for directly) leave no GDI object and no
// memory behind.
TEST_F(ButtonTest, AHundredButtonsComeAndGoWithoutLeaks)
{
    auto cycle = [] {
        auto pGallery = OpenGallery(GalleryOptions(), false);
        ASSERT_TRUE(pGallery);
        for (CGdipButton* pButton : {&pGallery->m_btnOK, &pGallery->m_btnCancel, &pGallery->m_btnLater,
                                     &pGallery->m_btnDisabled, &pGallery->m_btnClose, &pGallery->m_btnMin}) {
            CClientDC dc(pButton);
            // A visible button sends this to its parent when it is about to paint. Hidden ones do
            // not paint, so the test sends it with the same arguments: the device context and the
            // button's handle.
            pGallery->SendMessage(WM_CTLCOLORBTN, reinterpret_cast<WPARAM>(dc.GetSafeHdc()),
                                  reinterpret_cast<LPARAM>(pButton->m_hWnd));
            ASSERT_TRUE(pButton->m_bBuilt);
            pButton->SendMessage(WM_MOUSEHOVER);
        }
    };
    // One full cycle runs before the baselines are taken, to settle what is allocated once on
    // first use.
    cycle();
    const int nObjectsBefore = CountGdiObjects();
    const SIZE_T cbBefore = CommittedPrivateBytes();
    // 17 galleries of six buttons make 102.
    for (int i = 0; i < 17; ++i)
        cycle();
    EXPECT_EQ(nObjectsBefore, CountGdiObjects());
    // Committed memory does not return to the exact byte, since heaps keep freed blocks, so 4 MiB
    // of growth is allowed; the GDI object count above has to match exactly.
    EXPECT_LT(CommittedPrivateBytes(), cbBefore + 4 * 1024 * 1024);
}

// The cross-fade is a plain blend only because the background under every
// button is opaque.
TEST_F(ButtonTest, TheBackgroundsTheButtonsBlendOverAreFullyOpaque)
{
    for (const wchar_t* pszName : {L"BKGND_SMALL", L"BKGND_LARGE"}) {
        CGdiplusBitmap bitmap;
        ASSERT_TRUE(LoadImageBitmap(pszName, nullptr, bitmap.receive()));
        Pixels pixels;
        ASSERT_TRUE(ReadBitmap(bitmap.get(), &pixels));
        int nTranslucent = 0;
        // Counting instead of checking pixel by pixel gives one failure per picture, with the
        // number of pixels that are not opaque.
        for (DWORD argb : pixels.argb)
            nTranslucent += Alpha(argb) != 255;
        EXPECT_EQ(0, nTranslucent) << Narrow(pszName);
    }
}

}  // namespace
