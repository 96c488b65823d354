#include "TestStrings.h"

std::string Narrow(const wchar_t* psz)
{
    if (!psz || !*psz)
        return std::string();
    const int nLength = WideCharToMultiByte(CP_UTF8, 0, psz, -1, nullptr, 0, nullptr, nullptr);
    std::string text(nLength > 1 ? nLength - 1 : 0, '\0');
    if (nLength > 1)
        WideCharToMultiByte(CP_UTF8, 0, psz, -1, &text[0], nLength, nullptr, nullptr);
    return text;
}

std::wstring WindowText(HWND hWnd)
{
    wchar_t szText[1024] = {};
    GetWindowTextW(hWnd, szText, 1024);
    return szText;
}
