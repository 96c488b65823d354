// Every language of the shipped universe.ini, chosen as a user's [Prefer]
// LangId chooses it, on every page and result message at both display
// scales, composed as the dialogs compose them: every text they lay out fits
// the rectangle they give it (measured with the text routine's measure-only
// mode), every caption its button and every item the combo box's face, and
// every text shown is the language's own. And the face the texts of each
// language are drawn in has a glyph for each of their characters, and no
// wrapped line starts with a word that belongs to the line before.
#include "SkinTestSupport.h"

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <initializer_list>
#include <string>
#include <vector>

#include "AccessKey.h"
#include "ComboBox3.h"
#include "ComposedPage.h"
#include "DialogHost.h"
#include "DialogState.h"
#include "DisplayScale.h"
#include "ManagerPlatform.h"
#include "ScopedHandles.h"
#include "ShippedLanguages.h"
#include "SkinConstants.h"
#include "SkinText.h"
#include "TestPaths.h"
#include "TestSettings.h"
#include "Texts.h"

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

namespace {

// Usage hours of five digits: years of use with the reminders off.
const DWORD kHours = 99999;
// The two scales up to 144 dots per inch, and those of the denser screens.
const float kScales[] = {1.0f, 1.25f, 1.75f, 2.0f, 3.0f};
// Deeper than any page: the height a text needs when nothing limits it.
const float kUnbounded = 100000.0f;

// A text the dialogs handed to GDI+, with the rectangle they laid it out in.
struct LaidOutText {
    std::wstring text;
    RectF layout;
    bool bCaption;  // centred both ways: a button's caption, one line
};

std::vector<LaidOutText>* g_pLaidOut = nullptr;

void Record(const WCHAR* pszText, INT nLength, const RectF* pLayout, const GpStringFormat* pFormat)
{
    if (!g_pLaidOut || !pszText || !pLayout)
        return;
    StringAlignment align = StringAlignmentNear;
    StringAlignment lineAlign = StringAlignmentNear;
    GdipGetStringFormatAlign(const_cast<GpStringFormat*>(pFormat), &align);
    GdipGetStringFormatLineAlign(const_cast<GpStringFormat*>(pFormat), &lineAlign);
    std::wstring text = nLength < 0 ? std::wstring(pszText) : std::wstring(pszText, nLength);
    // A caption drawn with its access key underlined is laid out without
    // the mark, as it is shown.
    INT nHotkeyPrefix = HotkeyPrefixNone;
    GdipGetStringFormatHotkeyPrefix(const_cast<GpStringFormat*>(pFormat), &nHotkeyPrefix);
    if (nHotkeyPrefix != HotkeyPrefixNone)
        text = std::wstring(TextWithoutAccessKey(text.c_str()));
    g_pLaidOut->push_back({text, *pLayout, align == StringAlignmentCenter && lineAlign == StringAlignmentCenter});
}

GpStatus WINGDIPAPI RecordDrawString(GpGraphics* pGraphics, const WCHAR* pszText, INT nLength, const GpFont* pFont,
                                     const RectF* pLayout, const GpStringFormat* pFormat, const GpBrush* pBrush)
{
    Record(pszText, nLength, pLayout, pFormat);
    return GdipDrawString(pGraphics, pszText, nLength, pFont, pLayout, pFormat, pBrush);
}

GpStatus WINGDIPAPI RecordMeasureString(GpGraphics* pGraphics, const WCHAR* pszText, INT nLength,
                                        const GpFont* pFont, const RectF* pLayout, const GpStringFormat* pFormat,
                                        RectF* pBox, INT* pnFitted, INT* pnLines)
{
    Record(pszText, nLength, pLayout, pFormat);
    return GdipMeasureString(pGraphics, pszText, nLength, pFont, pLayout, pFormat, pBox, pnFitted, pnLines);
}

// The text routine's measure-only mode: the box the text needs at the width
// given, with no limit below.
RectF Needed(GpGraphics* pGraphics, const std::wstring& text, float fWidth)
{
    RectF box(0, 0, 0, 0);
    DrawSkinTextF(pGraphics, text.c_str(), 0, 0, fWidth, kUnbounded, &box, true, kAlignLeftTop, kStylePageText);
    return box;
}

// The lines GDI+ wraps the text into at the width, in the texts' own font
// and format: each measured with room for less than one line, which lays
// out that line alone.
std::vector<std::wstring> WrappedLines(GpGraphics* pGraphics, const std::wstring& text, float fWidth)
{
    std::vector<std::wstring> lines;
    GpFont* pFont = nullptr;
    GpStringFormat* pFormat = nullptr;
    if (!CreateSkinTextFont(&pFont))
        return lines;
    if (CreateSkinTextFormat(kAlignLeftTop, &pFormat)) {
        const float fPartLine = Needed(pGraphics, text, kUnbounded).Height / 2;
        for (size_t at = 0; at < text.size();) {
            const RectF layout(0, 0, fWidth, fPartLine);
            RectF box(0, 0, 0, 0);
            INT nFitted = 0;
            INT nLines = 0;
            if (GdipMeasureString(pGraphics, text.c_str() + at, static_cast<INT>(text.size() - at), pFont, &layout,
                                  pFormat, &box, &nFitted, &nLines) != Ok
                || nFitted <= 0) {
                ADD_FAILURE() << "cannot lay out \"" << Narrow(text.substr(at)) << "\"";
                break;
            }
            lines.push_back(text.substr(at, nFitted));
            at += nFitted;
        }
        GdipDeleteStringFormat(pFormat);
    }
    GdipDeleteFont(pFont);
    return lines;
}

std::string Describe(const std::wstring& section, int nState, float fScale, const std::wstring& text)
{
    char szWhere[64];
    std::snprintf(szWhere, sizeof(szWhere), " %s %d at %.2f: \"", IsResultState(nState) ? "message" : "page",
                  nState, fScale);
    return Narrow(section) + szWhere + Narrow(text) + "\"";
}

// The buttons compose their looks, captions included, when they are first
// painted; the composed page is hidden, so they are asked to paint into a
// surface of their own.
void PaintButtons(HWND hDialog)
{
    for (HWND hChild = GetWindow(hDialog, GW_CHILD); hChild; hChild = GetWindow(hChild, GW_HWNDNEXT)) {
        wchar_t szClass[32] = {};
        GetClassNameW(hChild, szClass, 32);
        RECT rc;
        if (!(GetWindowLongW(hChild, GWL_STYLE) & WS_VISIBLE) || _wcsicmp(szClass, L"Button") != 0
            || !GetClientRect(hChild, &rc))
            continue;
        DibTarget surface(rc.right > 0 ? rc.right : 1, rc.bottom > 0 ? rc.bottom : 1, 0);
        SendMessageW(hChild, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(surface.Dc()), PRF_CLIENT);
    }
}

class LanguageFitTest : public GdiplusTest {
protected:
    void SetUp() override
    {
        GdiplusTest::SetUp();
        m_languages = ReadShippedLanguages();
        ASSERT_GE(m_languages.size(), 15u);
        m_settings.SetDword(L"PassedHours", kHours);
        // A policy in force: the settings pages also lay out the line that
        // says some settings are managed.
        m_settings.SetPolicy(L"PostponeHours", 5);
    }
    void TearDown() override
    {
        g_managerPlatform = g_systemManagerPlatform;
        g_pLaidOut = nullptr;
        InitDialogTexts(L"");
        SetDialogScale(1.0f);
        GdiplusTest::TearDown();
    }

    // The texts the page or message for nState lays out, composed as the
    // dialog composes it; for a settings page also where its combo box
    // stands.
    std::vector<LaidOutText> Compose(int nState, int* pnComboX)
    {
        std::vector<LaidOutText> laidOut;
        g_pLaidOut = &laidOut;
        g_managerPlatform.pfnGdipDrawString = RecordDrawString;
        g_managerPlatform.pfnGdipMeasureString = RecordMeasureString;
        if (IsResultState(nState)) {
            CComposedMessage message;
            EXPECT_TRUE(message.Compose(nState));
            PaintButtons(message.m_hWnd);
        } else {
            CComposedPage page;
            EXPECT_TRUE(page.Compose(nState));
            PaintButtons(page.m_hWnd);
            *pnComboX = page.ComboX();
        }
        g_managerPlatform = g_systemManagerPlatform;
        g_pLaidOut = nullptr;
        return laidOut;
    }

    // What does not fit on the page or message, one line each; ownTexts are
    // the current language's texts as a page may show them.
    std::vector<std::string> Overflows(const std::wstring& section, const std::vector<std::wstring>& ownTexts,
                                       int nState, float fScale)
    {
        std::vector<std::string> overflows;
        int nComboX = 0;
        const std::vector<LaidOutText> laidOut = Compose(nState, &nComboX);
        // Every page and message has a text and the OK button's caption.
        EXPECT_GE(laidOut.size(), 2u) << Describe(section, nState, fScale, L"");
        DibTarget target(4, 4, 0);
        CTextGraphics graphics(target.Dc());
        char szSizes[128];
        for (const LaidOutText& item : laidOut) {
            const std::string where = Describe(section, nState, fScale, item.text);
            if (std::find(ownTexts.begin(), ownTexts.end(), item.text) == ownTexts.end())
                ADD_FAILURE() << where << " is not a text of the language";
            // A caption stays on one line, clear of its button's edges.
            const float fRoom = item.bCaption ? item.layout.Width - 2 * ScaledSize(8, fScale) : item.layout.Width;
            const RectF needed = Needed(graphics.Get(), item.text, item.bCaption ? kUnbounded : item.layout.Width);
            if (needed.Width > fRoom + 0.01f || needed.Height > item.layout.Height + 0.01f) {
                std::snprintf(szSizes, sizeof(szSizes), " needs %.1f x %.1f in %.1f x %.1f", needed.Width,
                              needed.Height, fRoom, item.layout.Height);
                overflows.push_back(where + szSizes);
            }
        }
        if (nState == DialogStateSettingsOn || nState == DialogStateSettingsOff) {
            // The items end before the divider of the face's arrow, 4 pixels
            // clear of it; the face stands right of the status text.
            const ComboMetrics metrics = ComputeComboMetrics(fScale);
            const int nItemRoom = ScaledSize(132 - 4, fScale) - metrics.nFaceTextInset;
            for (const TextKey* pKey : {&IDS_ENABLE, &IDS_DISABLE}) {
                const std::wstring item = static_cast<LPCWSTR>(LoadText(*pKey));
                const RectF needed = Needed(graphics.Get(), item, kUnbounded);
                if (needed.Width > nItemRoom) {
                    std::snprintf(szSizes, sizeof(szSizes), " needs %.1f in the combo box's %d", needed.Width,
                                  nItemRoom);
                    overflows.push_back(Describe(section, nState, fScale, item) + szSizes);
                }
            }
            const std::wstring status = static_cast<LPCWSTR>(LoadTitledText(IDS_SETTINGPAGE_MESSAGE2));
            const float fStatusEnd = ScaledSize(53, fScale) + Needed(graphics.Get(), status, kUnbounded).Width;
            if (fStatusEnd + ScaledSize(10, fScale) > nComboX + 1) {
                std::snprintf(szSizes, sizeof(szSizes), " ends at %.1f, under the combo box at %d", fStatusEnd,
                              nComboX);
                overflows.push_back(Describe(section, nState, fScale, status) + szSizes);
            }
        }
        return overflows;
    }

    // Every text of every shipped language laid out on every page and
    // message at each scale; what does not fit is listed, and fails.
    void ExpectEveryTextFits(std::initializer_list<float> scales)
    {
        std::vector<std::string> overflows;
        for (const ShippedLanguage& language : m_languages) {
            ASSERT_EQ(language.section, UseShippedLanguage(m_directory.Path(), language.id)) << Narrow(language.id);
            const std::vector<std::wstring> ownTexts = CurrentLanguageTexts(kHours);
            for (float fScale : scales) {
                SetDialogScale(fScale);
                for (int nState = DialogStateRemind; nState <= DialogStateTimeReset; ++nState) {
                    // A button lays its caption out once for each of its looks.
                    for (const std::string& overflow : Overflows(language.section, ownTexts, nState, fScale)) {
                        if (std::find(overflows.begin(), overflows.end(), overflow) == overflows.end())
                            overflows.push_back(overflow);
                    }
                }
            }
        }
        for (const std::string& overflow : overflows)
            std::printf("does not fit: %s\n", overflow.c_str());
        if (!overflows.empty())
            FAIL() << overflows.front() << " (and " << overflows.size() - 1 << " more)";
    }

    std::vector<ShippedLanguage> m_languages;
    ScopedSettingsRoot m_settings;
    ScopedTempDirectory m_directory;
};

}  // namespace

TEST_F(LanguageFitTest, EveryTextFitsOnEveryPageInEveryLanguageAtTheScalesUpTo144DotsPerInch)
{
    ExpectEveryTextFits({1.0f, 1.25f});
}

TEST_F(LanguageFitTest, EveryTextFitsOnEveryPageInEveryLanguageAtTheScalesOfDenseScreens)
{
    ExpectEveryTextFits({1.75f, 2.0f, 3.0f});
}

TEST_F(LanguageFitTest, EveryCharacterHasAGlyphInTheFaceTheTextsUse)
{
    for (const ShippedLanguage& language : m_languages) {
        SCOPED_TRACE(Narrow(language.section));
        ASSERT_EQ(language.section, UseShippedLanguage(m_directory.Path(), language.id));
        // The face GDI+ draws the texts in: the language's own, or the
        // generic one standing in for it.
        GpFont* pFont = nullptr;
        ASSERT_TRUE(CreateSkinTextFont(&pFont));
        const std::wstring face = FontFamilyName(pFont);
        GdipDeleteFont(pFont);
        GpFontFamily* pFamily = nullptr;
        ASSERT_EQ(Ok, GdipCreateFontFamilyFromName(CurrentSkinFontFace(), nullptr, &pFamily))
            << Narrow(CurrentSkinFontFace()) << " is not installed";
        const std::wstring installed = FamilyName(pFamily);
        GdipDeleteFontFamily(pFamily);
        ASSERT_EQ(installed, face);

        LOGFONTW logFont = {};
        logFont.lfHeight = -15;
        wcsncpy(logFont.lfFaceName, face.c_str(), LF_FACESIZE - 1);
        const CGdiObjectHandle<HFONT> font(CreateFontIndirectW(&logFont));
        const CMemoryDCHandle dc(CreateCompatibleDC(nullptr));
        ASSERT_TRUE(font && dc);
        const CSelectedObject selected = ScopedSelectObject(dc.get(), font.get());
        wchar_t szUsed[LF_FACESIZE] = {};
        GetTextFaceW(dc.get(), LF_FACESIZE, szUsed);

        std::wstring missing;
        for (const std::wstring& text : CurrentLanguageTexts(kHours)) {
            std::vector<WORD> glyphs(text.size());
            ASSERT_EQ(text.size(), GetGlyphIndicesW(dc.get(), text.c_str(), static_cast<int>(text.size()),
                                                    glyphs.data(), GGI_MARK_NONEXISTING_GLYPHS));
            for (size_t i = 0; i < text.size(); ++i) {
                if (glyphs[i] == 0xFFFF && missing.find(text[i]) == std::wstring::npos)
                    missing += text[i];
            }
        }
        std::printf("%s: face %s (GDI selects %s), %s\n", Narrow(language.section).c_str(),
                    Narrow(face).c_str(), Narrow(szUsed).c_str(),
                    missing.empty() ? "every character drawn" : "characters missing");
        EXPECT_EQ(L"", missing) << "characters without a glyph in " << Narrow(face) << ": "
                                << Narrow(missing);
    }
}

// A particle belongs to the word before it: after the product title above
// all, a line that starts with it reads as a new sentence.
TEST_F(LanguageFitTest, NoWrappedLineStartsWithAParticle)
{
    const struct {
        const wchar_t* section;
        const wchar_t* particles;  // each character one that never starts a line
    } cases[] = {
        {L"JAPANESE", L"が"},
    };
    for (const auto& c : cases) {
        const auto language = std::find_if(m_languages.begin(), m_languages.end(),
                                            [&](const ShippedLanguage& l) { return l.section == c.section; });
        ASSERT_NE(m_languages.end(), language) << Narrow(c.section);
        ASSERT_EQ(language->section, UseShippedLanguage(m_directory.Path(), language->id));
        DibTarget target(4, 4, 0);
        CTextGraphics graphics(target.Dc());
        for (float fScale : kScales) {
            SetDialogScale(fScale);
            for (int nState = DialogStateRemind; nState <= DialogStateTimeReset; ++nState) {
                int nComboX = 0;
                for (const LaidOutText& item : Compose(nState, &nComboX)) {
                    if (item.bCaption)
                        continue;
                    const std::vector<std::wstring> lines = WrappedLines(graphics.Get(), item.text, item.layout.Width);
                    std::wstring joined;
                    for (const std::wstring& line : lines) {
                        joined += line;
                        const size_t first = line.find_first_not_of(L' ');
                        EXPECT_FALSE(first != std::wstring::npos && wcschr(c.particles, line[first]))
                            << Describe(c.section, nState, fScale, item.text) << " wraps to a line \""
                            << Narrow(line) << "\"";
                    }
                    // The lines are the whole text, in order.
                    EXPECT_EQ(item.text, joined) << Describe(c.section, nState, fScale, item.text);
                }
            }
        }
    }
}
