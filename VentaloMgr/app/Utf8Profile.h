// universe.ini saved as UTF-8, as an editor saves it by default (without a
// byte-order mark) or with one. The system's profile reader takes a file
// without a UTF-16 mark for text in the ANSI code page and would garble every
// character beyond ASCII, so such a file is read here. A UTF-16 file, the
// format the build writes, and a plain ASCII one stay with the system's
// reader; so does a file that is not valid UTF-8, which can only be ANSI.
#pragma once

#include <windows.h>

#include <vector>

// TRUE when the file is UTF-8 (with its mark, or without one and with at
// least one character beyond ASCII); *pText then holds its text as UTF-16,
// without the mark. FALSE for every other file and for one that cannot be
// opened: those are the system reader's.
BOOL ReadUtf8ProfileFile(LPCWSTR pszFile, std::vector<WCHAR>* pText);

// The value of pszKey in the first section named pszSection, as the system's
// reader gives it: names compared without regard to case, blanks around the
// name and the value dropped, one pair of matching quotes around the value
// removed, the value ending at a NUL character. FALSE when the section has no
// such key.
BOOL FindProfileValue(const std::vector<WCHAR>& text, LPCWSTR pszSection, LPCWSTR pszKey, LPCWSTR* ppValue,
                      size_t* pcchValue);
