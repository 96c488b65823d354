// The display scale factor of the manager's windows and the rounding rule of
// scaled sizes.
#pragma once

#include <windows.h>

// 1.0 up to 120 dots per inch, 1.25 up to 144, and above that the screen's
// own scale, dpi / 96, up to kLargestDisplayScale. Set by ComputeDisplayScale
// when the main frame is created, and again by a dialog for the monitor it
// opens on or is moved to.
extern float g_fDisplayScale;
// The copy of g_fDisplayScale by which text sizes are scaled.
extern float g_fTextScale;

// The skin is drawn at three times its design size at most, and a picture is
// never enlarged by more than the 1.25 the design size already gets; so the
// windows stop growing at 3.75 (360 dots per inch).
constexpr float kLargestDisplayScale = 3.75f;

// The scale for a number of dots per inch: 1.0 up to 120 (and for a
// nonsensical value), 1.25 from 121 to 144, dpi / 96 above, capped at
// kLargestDisplayScale.
float DisplayScaleForDpi(int nDpi);

// The smaller of the screen's two dots-per-inch values
// (g_managerPlatform.pfnReadScreenDpi), which the scale is taken from; FALSE
// when the screen cannot be read.
BOOL ReadScreenScaleDpi(int* pnDpi);

// g_fDisplayScale := DisplayScaleForDpi(ReadScreenScaleDpi); 1.0 when the
// screen cannot be read, which returns FALSE.
BOOL ComputeDisplayScale();

// The scaled size of one design value: (int)(n * fScale + 0.5).
int ScaledSize(int n, float fScale);
