// The tests' own reading of access-key marks in the shipped texts, kept apart
// from the manager's parser so that each checks the other.
#pragma once

#include <string>
#include <vector>

// The access keys of a text as the system's dialogs find them: the
// character after each '&' that is not one of a doubled pair ('\0' for an
// '&' at the end).
inline std::vector<wchar_t> AccessKeyMarks(const std::wstring& text)
{
    std::vector<wchar_t> marks;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != L'&')
            continue;
        if (i + 1 < text.size() && text[i + 1] == L'&') {
            ++i;
            continue;
        }
        marks.push_back(i + 1 < text.size() ? text[i + 1] : L'\0');
    }
    return marks;
}

// The text as shown without keyboard cues: the marks gone, "&&" as '&'.
inline std::wstring WithoutAccessKeyMarks(const std::wstring& text)
{
    std::wstring shown;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'&' && i + 1 < text.size() && text[i + 1] == L'&')
            shown += text[++i];
        else if (text[i] != L'&')
            shown += text[i];
    }
    return shown;
}
