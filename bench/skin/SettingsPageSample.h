// The texts of the settings page with reminders on, composed into a back
// buffer as the page does it: the workload of the skin benchmark, whose
// drawing the skin tests check.
#pragma once

#include <windows.h>

struct SettingsPageTexts {
    float fStatusWidth = 0;  // measured width of the "### status" label
    float fLabelWidth = 0;   // measured width of the check box label
    int nDrawn = 0;          // texts drawn or measured successfully
};

// Draws the page's texts at g_fDisplayScale into hBackDC (a back buffer of the
// BKGND_LARGE pair), and the check box label where the check box puts it.
SettingsPageTexts DrawSettingsPageTexts(HDC hBackDC, int nPassedHours);
