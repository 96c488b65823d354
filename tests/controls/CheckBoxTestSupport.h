// What the check-box tests share: an owner that stands in for the dialog (a
// real window whose WM_TIMER drives the fade, a back buffer holding a page
// picture, and a window surface whose frames are read back exactly), and the
// pixel arithmetic of the expected looks.
#pragma once

#include <vector>

#include "CheckBoxSkin.h"
#include "ControlsTestSupport.h"
#include "SkinConstants.h"
#include "SkinTestSupport.h"

// The owner's back buffer and window surface.
constexpr int kPageWidth = 240;
constexpr int kPageHeight = 90;
// What the window surface shows before the check box copies anything to it.
constexpr DWORD kWindowFill = 0xFF0A1B2C;
// The reminder page's label.
constexpr const wchar_t* kLabelText = L"Do not show this message again.";

// An opaque page picture whose pixels differ from their neighbours', so that
// a copy from the wrong place shows. nVariant gives another such page.
DWORD PagePixel(int x, int y, int nVariant = 0);

// The pixels of an area of a larger picture.
Pixels Crop(const Pixels& all, const CCheckBoxSkin::Area& area);
// Largest difference of the three colour channels; alpha is not compared, as
// screen-format surfaces do not keep it.
int ColourDistance(DWORD a, DWORD b);
// Largest ColourDistance over two pictures of one size (256 when the sizes differ).
int MaxColourDistance(const Pixels& a, const Pixels& b);
// Pixels whose colours differ.
int CountDifferentPixels(const Pixels& a, const Pixels& b);

// A premultiplied cell pixel composed over an opaque page pixel.
DWORD ComposeOver(DWORD premultiplied, DWORD page);
// from x (255 - a) / 255 + to x a / 255 per colour channel.
Pixels BlendPictures(const Pixels& from, const Pixels& to, int nAlpha);

// The owner dialog as the check box sees it. Each WM_TIMER of the check box's
// fade timer is passed to the attached check box, and the window surface is
// read back after it.
class CheckBoxOwner {
public:
    CheckBoxOwner();
    CheckBoxOwner(const CheckBoxOwner&) = delete;
    CheckBoxOwner& operator=(const CheckBoxOwner&) = delete;

    HWND Hwnd() const { return m_window.Hwnd(); }
    // Paints the page picture into the back buffer.
    void PaintPage(int nVariant = 0);
    // Creates pSkin on this owner with the reminder page's label, and passes
    // the fade ticks to it from now on.
    bool CreateSkin(CCheckBoxSkin* pSkin, float fX, float fY, float fWidth, float fHeight, int nGap,
                    int nNormalStyle = kStyleReminderCheckLabel, int nHoverStyle = kStyleReminderCheckLabel,
                    int nPressedStyle = kStyleReminderCheckLabel);
    // Stops passing ticks (they are still counted).
    void Detach() { m_pSkin = nullptr; }

    // An animated ChangeState; its first frame is recorded.
    void StartFade(int nState);
    // Pumps messages until nFrames frames have been recorded.
    bool PumpUntilFrames(size_t nFrames);

    // The label as the check box must draw it: the back buffer's pixels of
    // the area with the text drawn over them (alignment code 3, nStyle). Made
    // while the back buffer still shows the bare page there.
    Pixels ReferenceLabel(const CCheckBoxSkin::Area& area, int nStyle) const;

    DibTarget back;
    DibTarget screen;
    std::vector<Pixels> frames;     // the window surface after each frame
    std::vector<double> frameTimes;
    int nTicks = 0;                 // WM_TIMER of the fade timer, passed on or not

private:
    TestWindow m_window;
    CCheckBoxSkin* m_pSkin = nullptr;
};

// Three seconds: a fade takes about 160 ms.
constexpr UINT kFadeTimeoutMs = 3000;
