// The display scale factor of the manager's windows and the rounding rule of
// scaled sizes.
#pragma once

#include <windows.h>

// 1.0, or 1.25 on screens of more than 120 dots per inch; set once by
// ComputeDisplayScale when the main frame is created.
extern float g_fDisplayScale;
// The main frame's copy of g_fDisplayScale, by which text sizes are scaled.
extern float g_fTextScale;

// g_fDisplayScale := 1.25 when the smaller of the two dots-per-inch values
// (g_managerPlatform.pfnReadScreenDpi) divided by 96 exceeds 1.25, else 1.0
// (also when the screen cannot be read, which returns FALSE).
BOOL ComputeDisplayScale();

// The scaled size of one design value: (int)(n * fScale + 0.5).
int ScaledSize(int n, float fScale);
