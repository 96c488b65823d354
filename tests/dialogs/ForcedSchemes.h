// High contrast for the dialog tests. The system under test cannot turn it
// on, so the setting and the system's colours come through the manager's
// platform table: the two schemes the system ships in black and white, and
// one whose roles all differ, so that a colour taken for the wrong role
// shows. And the reading of pixels against a scheme.
#pragma once

#include <windows.h>

#include <string>

#include "SkinTestSupport.h"

// The system colours a forced scheme answers, by COLOR_ index.
struct ForcedScheme {
    const char* pszName;
    COLORREF window;
    COLORREF windowText;
    COLORREF buttonFace;
    COLORREF buttonText;
    COLORREF highlight;
    COLORREF highlightText;
    COLORREF grayText;
};

extern const ForcedScheme kForcedBlack;
extern const ForcedScheme kForcedWhite;
extern const ForcedScheme kForcedDistinct;  // every role its own colour

// High contrast on in the scheme, or off (null), through g_managerPlatform,
// for every dialog composed from now on and for one told of the change.
void ForceScheme(const ForcedScheme* pScheme);
// The system's bindings back, and the skin's picture scheme.
void RestoreScheme();

// A pixel of the colour (alpha not compared).
bool SameColour(DWORD pixel, COLORREF colour);
// A pixel between a text colour and the colour it is drawn on, as grey-scale
// anti-aliasing leaves it (or exactly one of the two).
bool Between(DWORD pixel, COLORREF text, COLORREF ground);
// Every pixel the scheme may show: its colours, and text anti-aliased over
// the colour it is drawn on.
bool InScheme(DWORD pixel, const ForcedScheme& scheme);
// Pixels of the area (x, y, width, height) of the colour.
int CountColour(const Pixels& picture, int x, int y, int nWidth, int nHeight, COLORREF colour);
// Pixels outside the scheme, the first one described in *pFirst.
int CountForeign(const Pixels& picture, const ForcedScheme& scheme, std::string* pFirst);
