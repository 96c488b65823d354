#include "ProfileSection.h"

#include <windows.h>

#include <cwchar>

bool ReadProfileSection(const std::wstring& file, const wchar_t* pszSection, std::vector<ProfileEntry>* pEntries)
{
    pEntries->clear();
    // "key=value" strings, each ended by a null, the last by two; a section
    // that does not fit comes back cut, two characters short of the buffer.
    std::vector<wchar_t> buffer(32768);
    const DWORD dwLength =
        GetPrivateProfileSectionW(pszSection, buffer.data(), static_cast<DWORD>(buffer.size()), file.c_str());
    if (dwLength == 0 || dwLength >= buffer.size() - 2)
        return false;
    for (const wchar_t* p = buffer.data(); *p; p += wcslen(p) + 1) {
        const std::wstring line = p;
        const size_t equals = line.find(L'=');
        if (equals == std::wstring::npos)
            pEntries->push_back({line, std::wstring(), false});
        else
            pEntries->push_back({line.substr(0, equals), line.substr(equals + 1), true});
    }
    return true;
}
