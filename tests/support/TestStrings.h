// Wide strings made readable in test messages and traces, and a window's
// text read as one.
#pragma once

#include <windows.h>

#include <string>

// The text as UTF-8; empty for a null pointer.
std::string Narrow(const wchar_t* psz);
inline std::string Narrow(const std::wstring& text)
{
    return Narrow(text.c_str());
}

// What GetWindowText gives for the window (up to 1,023 characters); empty for
// a window that is gone.
std::wstring WindowText(HWND hWnd);
