// Access keys in the texts of buttons and check boxes, written as the
// system's own dialogs write them: an '&' before a character makes that
// character the key (Alt and the key work the control), "&&" stands for one
// '&'. Only the first mark counts; an '&' before a blank or at the end, or
// after the first mark, is an '&' like any other character.
#pragma once

#include <windows.h>

#include "WfxString.h"

struct AccessKeyText {
    CString strShown;  // the text as drawn without keyboard cues: no mark, "&&" as '&'
    int nKey = -1;     // the key's position in strShown; -1 when the text has none
};

AccessKeyText ParseAccessKey(LPCWSTR pszText);

// The text without its mark; a text without '&' comes back unchanged.
CString TextWithoutAccessKey(LPCWSTR pszText);

// The key, or 0 when the text has none.
WCHAR AccessKeyOf(LPCWSTR pszText);

// The text in the form the system's controls and readers take it, which also
// asks GDI+ to underline the key: an '&' before the key and every other '&'
// doubled. A text without '&' comes back unchanged.
CString MarkedAccessKeyText(LPCWSTR pszText);

// What a reader announces as the control's keyboard shortcut, "Alt+R";
// empty when the text has no key.
CString AccessKeyShortcut(LPCWSTR pszText);

// Whether a typed character is the text's key, whatever its case.
bool IsAccessKeyOf(LPCWSTR pszText, WCHAR chTyped);
