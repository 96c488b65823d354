/*
 * Draws the settings page's texts into a back buffer and reports how many calls succeeded and how
 * wide two of the labels came out. Positions and sizes are written unscaled and pass through Px,
 * so g_fDisplayScale must be set before the call. The texts go out in a fixed order through one
 * graphics object on the caller's DC, and the check box label takes two calls, one to measure and
 * one to draw.
 */
#include "SettingsPageSample.h"

#include "DisplayScale.h"
#include "SkinConstants.h"
#include "SkinText.h"

namespace {

int Px(int n)
{
    return ScaledSize(n, g_fDisplayScale);
}

CString WithTitle(LPCWSTR pszText)
{
    CString text(pszText);
    text.Replace(L"###", L"Norvik Ventalo");
    return text;
}

}  // namespace

SettingsPageTexts DrawSettingsPageTexts(HDC hBackDC, int nPassedHours)
{
    SettingsPageTexts result;
    CTextGraphics graphics(hBackDC);
    // Without a graphics object the result stays all zero, which a caller can tell by nDrawn.
    if (!graphics.Get())
        return result;

    const CString message = WithTitle(L"### is a program that gives you regular reminders to check and clean fan "
                                      L"filters to help ensure optimized cooling and system performance.");
    // Each successful call adds to nDrawn; the five calls are the message, the status, the hours
    // and the label twice.
    result.nDrawn += DrawSkinText(false, nullptr, graphics.Get(), message, Px(53), Px(78), Px(600), Px(90),
                                  kAlignLeftTop, kStylePageText);

    Gdiplus::RectF status;
    result.nDrawn += DrawSkinText(false, &status, graphics.Get(), WithTitle(L"### status"), Px(53), Px(186), Px(580),
                                  Px(28), kAlignLeftMiddle, kStylePageText);
    result.fStatusWidth = status.Width;

    CString number;
    // The spaces add to those already around the ### mark, so 12 hours reads "time:  12  hour(s)"
    // with two spaces on each side.
    number.Format(L" %d ", nPassedHours);
    CString hours(L"Estimated fan filter usage time: ### hour(s)");
    // Here the mark stands for the number, so this text must not go through WithTitle, which would
    // put the product's name there.
    hours.Replace(L"###", number);
    result.nDrawn += DrawSkinText(false, nullptr, graphics.Get(), hours, Px(53), Px(214), Px(600), Px(28),
                                  kAlignLeftMiddle, kStylePageText);

    // The check box label: measured first, then drawn where the check box puts
    // it, the gap right of the box's left edge.
    Gdiplus::RectF label;
    const float fX = static_cast<float>(Px(56));
    const float fY = static_cast<float>(Px(242));
    result.nDrawn += DrawSkinTextF(graphics.Get(), L"Reset the usage time.", fX, fY, static_cast<float>(Px(580)),
                                   static_cast<float>(Px(28)), &label, true, kAlignLeftMiddle,
                                   kStyleSettingsCheckLabel);
    result.fLabelWidth = label.Width;
    const float fGap = static_cast<float>(Px(18));
    // Unscaled, the text starts at 56 + 18 = 74. The gap is scaled by itself and then added, so
    // rounding can make this differ from Px(74).
    result.nDrawn += DrawSkinTextF(graphics.Get(), L"Reset the usage time.", fX + fGap, fY,
                                   static_cast<float>(Px(580)), static_cast<float>(Px(28)), nullptr, false,
                                   kAlignLeftMiddle, kStyleSettingsCheckLabel);
    return result;
}
