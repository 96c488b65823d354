// What the layout, screenshot and bad-input tests of the manager's dialogs
// share: the manager's state for one test (display scale, texts from a
// universe.ini of the test's own), a page or message opened as the manager
// opens it, the window's pixels read back, text measured as the pages
// measure it, and what each page is expected to show, in design units.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "DialogHost.h"
#include "DialogScreenshots.h"
#include "SkinTestSupport.h"
#include "TestPaths.h"
#include "TestSettings.h"

// An area of a window's client area or picture, in pixels.
struct Area {
    int x;
    int y;
    int width;
    int height;
};

// A design value in pixels at a display scale: n x s rounded half up, worked
// out apart from the code under test (in whole numbers at 1.0 and 1.25).
int Px(int n, float fScale);
// A rectangle of design values, each rounded on its own.
Area PxArea(int x, int y, int width, int height, float fScale);

// Text pixels: the page texts and captions are opaque white, antialiased
// over a dark page; nothing else the dialogs show is this light.
bool IsWhite(DWORD argb);
int CountWhite(const Pixels& pixels, const Area& area);
// The first row of the area with a white pixel in it; -1 when there is none.
int FirstWhiteRow(const Pixels& pixels, const Area& area);
// Pixels of the area that differ from the reference by more than nTolerance
// in some colour channel (the alpha channel is not compared).
int CountDiffering(const Pixels& pixels, const Pixels& reference, const Area& area, int nTolerance);
// Pixels of the area, row by row, for comparing two looks of one place.
std::vector<DWORD> AreaPixels(const Pixels& pixels, const Area& area);

// The bounding box of the laid-out text as the pages measure it: the
// manager's text drawing on a GDI+ context set up as theirs, measuring only.
Gdiplus::RectF MeasureText(const std::wstring& text, float x, float y, float width, float height, int nAlign,
                           int nStyle);

// The manager's texts and display scale for one test; English defaults at
// scale 1 until the test chooses otherwise, and again afterwards.
class DialogTest : public GdiplusTest {
protected:
    void SetUp() override;
    void TearDown() override;

    void UseScale(float fScale) { SetDialogScale(fScale); }
    // Writes a universe.ini into a directory of the test's own whose
    // preferred language section holds these keys and values, and reads the
    // texts from it.
    void UseTexts(const std::vector<std::pair<std::string, std::string>>& texts);

private:
    std::unique_ptr<ScopedTempDirectory> m_textsDirectory;
    // The settings page shows the usage hours stored at the time: pinned, so
    // that a build always takes the same pictures and two builds' pictures
    // can be compared byte for byte.
    ScopedSettingsRoot m_settings;
};

// A page (1 to 3) or result message (4 to 7) open on its own thread, faded
// in and taking input; closed with WM_CLOSE when it goes out of scope.
class OpenedDialog {
public:
    explicit OpenedDialog(int nState);

    // Null when the dialog did not become ready in time.
    HWND Hwnd() const { return m_hWnd; }
    const CDialogRun& Run() const { return m_run; }

private:
    CDialogRun m_run;
    HWND m_hWnd = nullptr;
};

bool IsPage(int nState);

// The window's client area as it is on screen, read from its drawing context.
Pixels CaptureWindow(HWND hWnd);
// The window once it has stopped changing (the last paint after the fade-in
// done, no look change running): two reads in a row alike, or the last read
// after the timeout.
Pixels CaptureSettled(HWND hWnd, DWORD dwTimeoutMs = 3000);

// A child window's rectangle in its parent's client coordinates; zero for a
// missing child.
Area ChildArea(HWND hParent, HWND hChild);
// The combo box's face: the dialog's child window with id 0; null if none.
HWND FindComboFace(HWND hDialog);

// The background picture a page or message is drawn on, read from the
// picture file of the set the scale takes and scaled to the window size, to
// tell apart what was drawn over it.
Pixels ReferenceBackground(int nState, float fScale);

// Keeps the pointer in the screen's top-left corner, off every dialog (they
// open centred), so that no hover look shows; puts it back afterwards.
class ParkedPointer {
public:
    ParkedPointer();
    ~ParkedPointer();
    ParkedPointer(const ParkedPointer&) = delete;
    ParkedPointer& operator=(const ParkedPointer&) = delete;

private:
    POINT m_ptSaved = {0, 0};
};

// The page's buttons by control id, as the pages and messages place them.
struct ButtonPlace {
    int nId;
    const char* pszName;
    Area at100;  // at display scale 1.0
    Area at125;  // at 1.25
    int nMinDrawn;  // pixels at 1.0 that at least differ from the background
};
// The buttons a page or message shows, and those it keeps hidden.
std::vector<ButtonPlace> VisibleButtons(int nState);
std::vector<int> HiddenButtons(int nState);
// Window size at scale 1.0 and 1.25.
SIZE WindowSize(int nState, float fScale);
// A button's rectangle at a scale: the tables' at 1.0 and 1.25, and at any
// other scale each design value rounded on its own.
Area ButtonArea(const ButtonPlace& button, float fScale);

// What a page or message shows besides its buttons, at one scale: the
// areas that must hold text, and the areas where nothing may be drawn.
struct NamedArea {
    std::string name;
    Area area;
};
struct PageContent {
    std::vector<NamedArea> texts;
    std::vector<NamedArea> empty;
};
// With the English default texts; page 1's second text follows the measured
// height of its first, the status label ends at the combo box.
PageContent ExpectedContent(int nState, float fScale);

// Reminder page: the top of the second text, y2 = px(78) + trunc(h1 + g),
// with h1 the measured height of the first text and g 20 up to 1.25, px(20)
// above.
int ReminderText2Top(const std::wstring& text1, float fScale);

// The texts' English defaults as the pages show them (the product title
// "Norvik Ventalo" in place of "###").
extern const wchar_t kDefaultReminderText1[];
extern const wchar_t kDefaultStatusLabel[];
extern const wchar_t kDefaultReminderCheckLabel[];
extern const wchar_t kDefaultSettingsCheckLabel[];
