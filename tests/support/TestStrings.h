// Wide strings made readable in test messages and traces.
#pragma once

#include <string>

// The text as UTF-8; empty for a null pointer.
std::string Narrow(const wchar_t* psz);
inline std::string Narrow(const std::wstring& text)
{
    return Narrow(text.c_str());
}
