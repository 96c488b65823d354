// What the combo box tests share: an owner window that stands in for the
// dialog (a back buffer holding a known page pattern, and a record of every
// WM_COMBO_SELCHANGE and forwarded WM_KEYDOWN), a combo box made the way the
// settings page makes it, and message pumps that run as the dialogs' modal
// loop does, so that PreTranslateMessage is on every message's way.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ComboBox3.h"
#include "ComboBoxBtn3.h"
#include "ComboBoxList3.h"
#include "SkinTestSupport.h"
#include "WfxWnd.h"

// The owner's client area (a popup without frame: window and client origins
// are the same) and the page it shows.
constexpr int kOwnerWidth = 420;
constexpr int kOwnerHeight = 320;
// Where the owner window sits on the screen, away from the pointer's start
// in the middle of the screen.
constexpr POINT kOwnerAt = {40, 60};
// Where the face goes in the owner's client area.
constexpr int kFaceX = 30;
constexpr int kFaceY = 20;

// An opaque page whose pixels differ from their neighbours', so that a copy
// from the wrong place shows.
DWORD PagePixel(int x, int y);

// Largest difference of the three colour channels (surfaces in the screen's
// format do not keep alpha).
int ColourDistance(DWORD a, DWORD b);
// A straight (not premultiplied) picture pixel composed over an opaque page pixel.
DWORD ComposeStraightOver(DWORD argb, DWORD page);
// Mean colour of an area, alpha ignored.
DWORD MeanColour(const Pixels& pixels, int x, int y, int nWidth, int nHeight);

struct ComboNotice {
    std::wstring strText;
    int nIndex;
    int nCurSel;  // GetCurSel while the owner handles the message
};

struct ForwardedKey {
    WPARAM nKey;
    LPARAM lParam;
};

class ComboOwner : public CWnd {
public:
    explicit ComboOwner(POINT ptScreen = kOwnerAt);
    ~ComboOwner() override;

    // The combo box made as the settings page makes it: pictures loaded from
    // this executable, Init at fScale (metrics and font alike), the face
    // created (unless bCreateFace is false), pictures released.
    std::unique_ptr<CComboBox3> MakeCombo(float fScale, bool bCreateFace = true);

    // Posts the owner a request to end the modal loop and runs everything
    // queued before it through WfxRunModalLoop.
    void RunQueuedThroughModalLoop();

    CSurfaceDC back;                     // the page pattern, 32-bit
    std::vector<ComboNotice> notices;    // every WM_COMBO_SELCHANGE
    std::vector<ForwardedKey> keys;      // every WM_KEYDOWN that reached the owner
    CComboBox3* pCombo = nullptr;        // asked for GetCurSel during a notice

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    BOOL m_bEndLoop = FALSE;
};

// Runs this thread's messages the way WfxRunModalLoop does (each first offered
// to PreTranslateMessage of its window and the window's parents up to
// hOwner) until done() holds or nTimeoutMs pass; afterEach sees every
// message once it has been handled. Returns done()'s last result.
bool PumpDialogUntil(HWND hOwner, const std::function<bool()>& done, UINT nTimeoutMs = 3000,
                     const std::function<void(const MSG&)>& afterEach = nullptr);
void PumpDialogFor(HWND hOwner, UINT nMs);

// Pumps until the combo's list has finished unrolling.
bool WaitUnrolled(HWND hOwner, const CComboBox3& combo, UINT nTimeoutMs = 3000);

// Client coordinates as a mouse message carries them (negative ones too).
inline LPARAM PointParam(int x, int y)
{
    return MAKELPARAM(static_cast<WORD>(static_cast<short>(x)), static_cast<WORD>(static_cast<short>(y)));
}

// The window rectangle relative to the owner's top-left corner on the screen.
RECT RectInOwner(HWND hWnd, HWND hOwner);

// Straight ARGB pixels of one of the manager's pictures, from its file.
Pixels Picture(const wchar_t* pszName);
