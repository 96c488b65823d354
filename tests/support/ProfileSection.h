// A section of a profile (INI) file read through the system's profile
// reader, line by line.
#pragma once

#include <string>
#include <vector>

struct ProfileEntry {
    std::wstring key;
    std::wstring value;
    bool bHasEquals;  // false for a line without "=": key holds all of it
};

// The section's lines in the file's order; false when the file or the
// section is missing or empty, or the section is too long to be read whole.
bool ReadProfileSection(const std::wstring& file, const wchar_t* pszSection, std::vector<ProfileEntry>* pEntries);
