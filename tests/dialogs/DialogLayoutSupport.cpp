/*
 * Works out where a dialog's buttons, texts and empty bands should lie for a given state number
 * and scale, and captures the real window so that tests can compare the two. Expected positions
 * start as coordinates at scale 1.0 and go through Px, while captures become Pixels that the
 * counting helpers read inside an Area. The state number picks the layout: 1 to 3 are pages, 2 and
 * 3 use the larger window, and other values are message boxes. The fixture sets the texts and the
 * scale before each test, and a test that needs its own texts calls UseTexts before it opens a
 * dialog.
 */
#include "DialogLayoutSupport.h"

#include <algorithm>
#include <cmath>

#include "DisplayScale.h"
#include "PictureSets.h"
#include "SkinConstants.h"
#include "SkinText.h"
#include "WfxGdi.h"
#include "resource.h"

using namespace Gdiplus;

// The measured height of this text decides where the second text is expected, so a change of
// wording moves those areas too.
const wchar_t kDefaultReminderText1[] =
    L"Your notebook has been working great for a while now. It's time to check and clean the fan filters to "
    L"ensure your notebook's optimized cooling and system performance.";
const wchar_t kDefaultStatusLabel[] = L"Norvik Ventalo status";
const wchar_t kDefaultReminderCheckLabel[] = L"Do not show this message again.";
const wchar_t kDefaultSettingsCheckLabel[] = L"Reset the usage time.";

int Px(int n, float fScale)
{
    // Worked out apart from the product's float arithmetic: exactly for the
    // two old scales, in double precision for the others.
    if (fScale == 1.0f)
        return n;
    // Adding 2 before dividing by 4 rounds halves up for non-negative n: 34 gives 172 / 4 = 43 for
    // an exact 42.5, and 53 gives 267 / 4 = 66 for 66.25.
    if (fScale == 1.25f)
        return (n * 5 + 2) / 4;
    return static_cast<int>(n * static_cast<double>(fScale) + 0.5);
}

// Position and size are rounded separately, so neighbours can overlap by a pixel. At 1.25, x 450
// and width 115 become 563 and 144, which ends at 707, while a neighbour starting at 565 lands on
// 706.
Area PxArea(int x, int y, int width, int height, float fScale)
{
    return {Px(x, fScale), Px(y, fScale), Px(width, fScale), Px(height, fScale)};
}

// Light grey counts as white too, from 200 in each channel, which lets in the paler edge pixels of
// smoothed text. Alpha is ignored.
bool IsWhite(DWORD argb)
{
    return Red(argb) >= 200 && Green(argb) >= 200 && Blue(argb) >= 200;
}

namespace {

// The part of the area inside the picture.
Area Clip(const Pixels& pixels, const Area& area)
{
    const int x0 = std::max(area.x, 0);
    const int y0 = std::max(area.y, 0);
    const int x1 = std::min(area.x + area.width, pixels.nWidth);
    const int y1 = std::min(area.y + area.height, pixels.nHeight);
    // An area wholly outside the picture would give a negative size. Clamping it to zero makes the
    // callers' loops run no times, so they need no bounds checks of their own.
    return {x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0)};
}

int ColourDistance(DWORD a, DWORD b)
{
    // Alpha is forced to opaque on both sides because GDI drawing can leave it at zero, and that
    // must not count as a colour difference.
    return ChannelDistance(a | 0xFF000000, b | 0xFF000000);
}

}  // namespace

int CountWhite(const Pixels& pixels, const Area& area)
{
    const Area a = Clip(pixels, area);
    int nCount = 0;
    for (int y = a.y; y < a.y + a.height; ++y) {
        for (int x = a.x; x < a.x + a.width; ++x)
            nCount += IsWhite(pixels.At(x, y)) ? 1 : 0;
    }
    return nCount;
}

int FirstWhiteRow(const Pixels& pixels, const Area& area)
{
    const Area a = Clip(pixels, area);
    for (int y = a.y; y < a.y + a.height; ++y) {
        for (int x = a.x; x < a.x + a.width; ++x) {
            if (IsWhite(pixels.At(x, y)))
                return y;
        }
    }
    // An empty or fully clipped area also ends here, so -1 does not prove that the area was looked
    // at. Other results are rows of the whole picture, not offsets into the area.
    return -1;
}

int CountDiffering(const Pixels& pixels, const Pixels& reference, const Area& area, int nTolerance)
{
    // Only pixels present in both pictures are compared, so a difference in size does not show up
    // in the count. A distance equal to the tolerance still passes.
    const Area a = Clip(reference, Clip(pixels, area));
    int nCount = 0;
    for (int y = a.y; y < a.y + a.height; ++y) {
        for (int x = a.x; x < a.x + a.width; ++x)
            nCount += ColourDistance(pixels.At(x, y), reference.At(x, y)) > nTolerance ? 1 : 0;
    }
    return nCount;
}

// Values come row by row with alpha made opaque, so vectors from two captures can be compared
// directly. Clipping shortens the result.
std::vector<DWORD> AreaPixels(const Pixels& pixels, const Area& area)
{
    const Area a = Clip(pixels, area);
    std::vector<DWORD> values;
    for (int y = a.y; y < a.y + a.height; ++y) {
        for (int x = a.x; x < a.x + a.width; ++x)
            values.push_back(pixels.At(x, y) | 0xFF000000);
    }
    return values;
}

RectF MeasureText(const std::wstring& text, float x, float y, float width, float height, int nAlign, int nStyle)
{
    // One pixel of surface is enough, since only the measured rectangle is wanted and the surface
    // is dropped on return.
    DibTarget surface(1, 1, 0);
    CTextGraphics graphics(surface.Dc());
    RectF measured;
    EXPECT_TRUE(DrawSkinTextF(graphics.Get(), CString(text.c_str()), x, y, width, height, &measured, true, nAlign,
                              nStyle));
    return measured;
}

void DialogTest::SetUp()
{
    // The base fixture is set up first and torn down last, so the steps of this class run while it
    // is in place.
    GdiplusTest::SetUp();
    InitDialogTexts(L"");
    SetDialogScale(1.0f);
    m_settings.SetDword(L"PassedHours", 37);
}

void DialogTest::TearDown()
{
    // The texts are pointed away from the temporary directory before that directory is released.
    InitDialogTexts(L"");
    m_textsDirectory.reset();
    GdiplusTest::TearDown();
}

// Each pair becomes one key=value line, and the language entries above lead to the section that
// holds them. The strings go out as raw bytes without conversion. The assertions return only from
// this function, so a caller carries on after a failure.
void DialogTest::UseTexts(const std::vector<std::pair<std::string, std::string>>& texts)
{
    m_textsDirectory = std::make_unique<ScopedTempDirectory>();
    std::string ini = "[Prefer]\r\nLangId=0x0409\r\n[Language]\r\n0x0409=TESTTEXTS\r\n[TESTTEXTS]\r\n";
    for (const auto& text : texts)
        ini += text.first + "=" + text.second + "\r\n";
    // The file name is appended directly, so Path() has to end with a separator.
    const std::wstring path = m_textsDirectory->Path() + L"universe.ini";
    HANDLE hFile = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, hFile);
    DWORD dwWritten = 0;
    const BOOL bWritten = WriteFile(hFile, ini.data(), static_cast<DWORD>(ini.size()), &dwWritten, nullptr);
    // The file was opened without sharing, so it has to be closed before InitDialogTexts can read
    // it. Closing ahead of the assertion also frees the handle when the write failed.
    CloseHandle(hFile);
    ASSERT_TRUE(bWritten && dwWritten == ini.size());
    InitDialogTexts(m_textsDirectory->Path());
}

bool IsPage(int nState)
{
    return nState >= 1 && nState <= 3;
}

OpenedDialog::OpenedDialog(int nState) : m_run(nState)
{
    // m_run has already been started by the initializer list. The kind of wait has to match the
    // state, since pages and message boxes are awaited through different calls.
    m_hWnd = IsPage(nState) ? m_run.WaitForWelcome() : m_run.WaitForMessage();
}

Pixels CaptureWindow(HWND hWnd)
{
    RECT rc = {};
    GetClientRect(hWnd, &rc);
    CClientDC window(hWnd);
    DibTarget copy(rc.right, rc.bottom, 0);
    BitBlt(copy.Dc(), 0, 0, rc.right, rc.bottom, window.GetSafeHdc(), 0, 0, SRCCOPY);
    return copy.Read();
}

// Returns once two captures taken 150 ms apart are identical. On timeout it hands back the latest
// capture although the window may still be changing, and a timeout of 0 gives the first one.
Pixels CaptureSettled(HWND hWnd, DWORD dwTimeoutMs)
{
    Pixels last = CaptureWindow(hWnd);
    const DWORD dwStart = GetTickCount();
    // The unsigned subtraction stays right when the tick count wraps round to zero.
    while (GetTickCount() - dwStart < dwTimeoutMs) {
        Sleep(150);
        Pixels next = CaptureWindow(hWnd);
        const bool bSettled = next.argb == last.argb;
        last = std::move(next);
        if (bSettled)
            break;
    }
    return last;
}

Area ChildArea(HWND hParent, HWND hChild)
{
    RECT rc = {};
    // A missing child yields an empty area, for which the counting helpers return zero.
    if (!hChild || !GetWindowRect(hChild, &rc))
        return {0, 0, 0, 0};
    // The rectangle is passed as two points, which turns both corners from screen into parent
    // client coordinates in one call.
    MapWindowPoints(nullptr, hParent, reinterpret_cast<POINT*>(&rc), 2);
    return {rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top};
}

namespace {

BOOL CALLBACK FindFaceProc(HWND hChild, LPARAM lParam)
{
    if (GetDlgCtrlID(hChild) == 0 && IsWindowVisible(hChild)) {
        *reinterpret_cast<HWND*>(lParam) = hChild;
        // FALSE ends the enumeration, so the first visible match is kept. EnumChildWindows also
        // visits nested children, and the result stays null when none matches.
        return FALSE;
    }
    return TRUE;
}

}  // namespace

HWND FindComboFace(HWND hDialog)
{
    HWND hFace = nullptr;
    EnumChildWindows(hDialog, FindFaceProc, reinterpret_cast<LPARAM>(&hFace));
    return hFace;
}

Pixels ReferenceBackground(int nState, float fScale)
{
    const wchar_t* pszName = nState == 2 || nState == 3 ? L"BKGND_LARGE" : L"BKGND_SMALL";
    const SIZE size = WindowSize(nState, fScale);
    // Above 1.25 the pages take their pictures from the set drawn at least
    // as large as the scale.
    const int nFactor = PictureSetFactor(fScale);
    // Factor 1 uses the resource directory itself, while factor 2 gives the subfolder 2x.
    const std::wstring folder = nFactor == 1 ? L"" : L"\\" + std::to_wstring(nFactor) + L"x";
    const std::wstring path = WinePathFromUnix(VENTALO_MGR_RES_DIR) + folder + L"\\" + pszName + L".png";
    std::unique_ptr<Bitmap> picture(Bitmap::FromFile(path.c_str()));
    DibTarget target(size.cx, size.cy, 0);
    EXPECT_TRUE(picture && picture->GetLastStatus() == Ok) << "no picture file " << Narrow(path.c_str());
    // The expectation above does not stop the function, so the check is repeated before drawing.
    // Without a picture the result is the undrawn target. The inner scope ends the Graphics object
    // before the pixels are read, so its drawing is finished by then.
    if (picture && picture->GetLastStatus() == Ok) {
        Graphics graphics(target.Dc());
        graphics.SetInterpolationMode(InterpolationModeHighQualityBicubic);
        graphics.SetPixelOffsetMode(PixelOffsetModeHalf);
        graphics.DrawImage(picture.get(), 0, 0, size.cx, size.cy);
    }
    return target.Read();
}

// Moves the pointer to the screen corner for the lifetime of this object, so that it does not rest
// over a dialog being captured. The destructor puts it back.
ParkedPointer::ParkedPointer()
{
    GetCursorPos(&m_ptSaved);
    SetCursorPos(2, 2);
}

ParkedPointer::~ParkedPointer()
{
    SetCursorPos(m_ptSaved.x, m_ptSaved.y);
}

// Both rectangles are written out, and the second agrees with Px at 1.25: x 666 becomes 833 and
// width 34 becomes 43. A new position therefore has to be changed in both.
std::vector<ButtonPlace> VisibleButtons(int nState)
{
    const ButtonPlace close = {IDC_BTN_CLOSE, "close", {666, 0, 34, 25}, {833, 0, 43, 31}, 12};
    const ButtonPlace minimize = {IDC_BTN_MINIMIZE, "minimise", {632, 0, 34, 25}, {790, 0, 43, 31}, 6};
    if (nState == 1) {
        return {close,
                {IDC_BTN_OK, "OK", {385, 218, 115, 39}, {481, 273, 144, 49}, 1500},
                {IDC_BTN_LATER, "Remind me later", {500, 218, 178, 40}, {625, 273, 223, 50}, 2500}};
    }
    // State 1 has already returned, so this covers states 2 and 3.
    if (IsPage(nState)) {
        return {close, minimize,
                {IDC_BTN_OK, "OK", {450, 287, 115, 39}, {563, 359, 144, 49}, 1500},
                {IDC_BTN_CANCEL, "Cancel", {565, 287, 115, 39}, {706, 359, 144, 49}, 1500}};
    }
    return {close, {IDC_BTN_OK, "OK", {565, 218, 115, 39}, {706, 273, 144, 49}, 1500}};
}

// For pages this list and VisibleButtons together name all five button ids. For message boxes,
// Cancel and Later are in neither list.
std::vector<int> HiddenButtons(int nState)
{
    if (nState == 1)
        return {IDC_BTN_MINIMIZE, IDC_BTN_CANCEL};
    if (IsPage(nState))
        return {IDC_BTN_LATER};
    return {IDC_BTN_MINIMIZE};
}

SIZE WindowSize(int nState, float fScale)
{
    const bool bLarge = nState == 2 || nState == 3;
    if (fScale == 1.0f)
        return {700, bLarge ? 350 : 300};
    // The exact height of the large window is 437.5 here and rounds up to 438, as Px would do.
    if (fScale == 1.25f)
        return {875, bLarge ? 438 : 375};
    return {Px(700, fScale), Px(bLarge ? 350 : 300, fScale)};
}

Area ButtonArea(const ButtonPlace& button, float fScale)
{
    if (fScale == 1.0f)
        return button.at100;
    if (fScale == 1.25f)
        return button.at125;
    // Scales above or between the two fixed ones start from the 1.0 rectangle: at 1.5 the close
    // button's 666, 34 and 25 become 999, 51 and 38.
    return PxArea(button.at100.x, button.at100.y, button.at100.width, button.at100.height, fScale);
}

int ReminderText2Top(const std::wstring& text1, float fScale)
{
    const RectF measured = MeasureText(text1, static_cast<float>(Px(53, fScale)), static_cast<float>(Px(78, fScale)),
                                       static_cast<float>(Px(600, fScale)), static_cast<float>(Px(60, fScale)),
                                       kAlignLeftTop, kStylePageText);
    // 20 pixels up to 1.25, scaled above.
    const int nGap = fScale <= 1.25f ? 20 : Px(20, fScale);
    // The fraction is dropped after the gap is added. At scale 1.0 a measured height of 34.5 gives
    // 78 + 54 = 132.
    return Px(78, fScale) + static_cast<int>(measured.Height + nGap);
}

// Lists areas that should hold text and areas that should stay blank. Heights and widths are
// measured from the default texts, so the result fits only a dialog that shows those. The blank
// areas stop a few pixels short of texts, buttons and window edges.
PageContent ExpectedContent(int nState, float fScale)
{
    auto at = [fScale](int x, int y, int width, int height) { return PxArea(x, y, width, height, fScale); };
    PageContent content;
    // Under the caption strip, above the first text, nothing is drawn.
    content.empty.push_back({"band under the caption strip", at(0, 44, 696, 30)});
    const int nLeft = Px(53, fScale);  // where every text starts
    const int nTextWidth = Px(600, fScale);
    if (nState == 1) {
        const int nTop1 = Px(78, fScale);
        const RectF h1 = MeasureText(kDefaultReminderText1, static_cast<float>(nLeft), static_cast<float>(nTop1),
                                     static_cast<float>(nTextWidth), static_cast<float>(Px(60, fScale)),
                                     kAlignLeftTop, kStylePageText);
        const int y2 = ReminderText2Top(kDefaultReminderText1, fScale);
        // Rounded up so that a partly covered last row still belongs to the text. With a height of
        // 34.5 at scale 1.0 the text ends at 113, and the gap below covers rows 114 to 131 when
        // the second text starts at 132.
        const int nEnd1 = static_cast<int>(std::ceil(nTop1 + h1.Height));
        // The bottom of the second text is fixed, so its area shrinks as the first text grows.
        const int nEnd2 = Px(138, fScale) + Px(60, fScale);
        content.texts.push_back({"text 1", {nLeft, nTop1, nTextWidth, nEnd1 - nTop1}});
        content.texts.push_back({"text 2", {nLeft, y2, nTextWidth, nEnd2 - y2}});
        content.texts.push_back({"check-box label", at(30, 271, 300, 28)});
        content.empty.push_back({"gap between text 1 and text 2", {nLeft, nEnd1 + 1, nTextWidth, y2 - nEnd1 - 1}});
        content.empty.push_back({"left margin", at(0, 44, 50, 216)});
        content.empty.push_back({"right margin", at(656, 44, 40, 170)});
        content.empty.push_back({"left of the buttons, under the texts", at(0, 200, 380, 60)});
        content.empty.push_back({"right of the check box", at(400, 262, 296, 34)});
        return content;
    }
    if (IsPage(nState)) {
        const RectF status = MeasureText(kDefaultStatusLabel, static_cast<float>(nLeft),
                                         static_cast<float>(Px(186, fScale)), static_cast<float>(Px(580, fScale)),
                                         static_cast<float>(Px(28, fScale)), kAlignLeftMiddle, kStylePageText);
        content.texts.push_back({"text 1", at(53, 78, 600, 90)});
        content.texts.push_back(
            {"status label", {nLeft, Px(186, fScale), static_cast<int>(status.Width) + 1, Px(28, fScale)}});
        content.empty.push_back({"between text 1 and the status line", at(0, 169, 696, 11)});
        content.empty.push_back({"left margin", at(0, 44, 50, 300)});
        content.empty.push_back({"right margin", at(656, 44, 40, 236)});
        content.empty.push_back({"left of OK, under the check box", at(0, 275, 440, 70)});
        // Only state 2 has the hours line and the check box. In state 3 the same band must be
        // blank.
        if (nState == 2) {
            content.texts.push_back({"hours line, under the combo box", at(53, 220, 600, 22)});
            content.texts.push_back({"check-box label", at(74, 242, 400, 28)});
        } else {
            content.empty.push_back({"no hours line and no check box", at(0, 222, 440, 50)});
        }
        return content;
    }
    content.empty.push_back({"left margin", at(0, 44, 50, 252)});
    content.empty.push_back({"right margin", at(656, 44, 40, 170)});
    switch (nState) {
    case 4:
        content.texts.push_back({"the text", at(53, 78, 600, 120)});
        content.empty.push_back({"under the text", at(0, 200, 560, 96)});
        break;
    case 5:
    case 6:
        content.texts.push_back({"first text", at(53, 78, 600, 30)});
        content.texts.push_back({"second text", at(53, 108, 600, 100)});
        content.empty.push_back({"under the second text", at(0, 210, 560, 86)});
        break;
    // Every state not named above lands here and is expected to show a single word, which has to
    // end left of x 200 at scale 1.0.
    default:
        content.texts.push_back({"the text", at(53, 78, 600, 30)});
        content.empty.push_back({"under the one-word text", at(0, 110, 560, 186)});
        content.empty.push_back({"right of the one-word text", at(200, 44, 496, 170)});
        break;
    }
    return content;
}

