// Where things are on the manager's pages, in pixels at a display scale, for
// tests that click them or read their pixels (in the test's own process or
// in a running manager's window).
#pragma once

#include <windows.h>

// Design units to pixels, rounded per value.
inline int PxAt(float fScale, int n)
{
    return static_cast<int>(n * fScale + 0.5f);
}

// A client point on the check box of a page (1 the reminder, otherwise the
// settings page): 6 units into the check box's rectangle, half-way down its
// 28 rows, on the box itself (13 x 12 at scale 1) whatever the label's width.
inline POINT CheckBoxPointAt(float fScale, int nPage)
{
    if (nPage == 1)
        return {PxAt(fScale, 12) + PxAt(fScale, 6), PxAt(fScale, 271) + PxAt(fScale, 14)};
    return {PxAt(fScale, 56) + PxAt(fScale, 6), PxAt(fScale, 242) + PxAt(fScale, 14)};
}

// The usage-hours line of the settings page, in client pixels.
inline RECT HoursRectAt(float fScale)
{
    return {PxAt(fScale, 53), PxAt(fScale, 214), PxAt(fScale, 53) + PxAt(fScale, 600),
            PxAt(fScale, 214) + PxAt(fScale, 28)};
}
