// Drives the manager's texts from a test: universe.ini files written into a
// private directory, the user's interface language under the test's control,
// and the texts' globals restored afterwards.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "TestPaths.h"
#include "WfxString.h"

// Writes the bytes as they are (no BOM, no conversion).
bool WriteBytes(const std::wstring& path, const std::string& bytes);
// UTF-16 LE with its byte order mark.
bool WriteUtf16File(const std::wstring& path, const std::wstring& text);

// Sets the file's last-write time to the first of January of that year.
bool SetLastWriteTime(const std::wstring& path, WORD year);

std::wstring ToWide(const CString& str);

class TextsTest : public ::testing::Test {
protected:
    TextsTest();
    ~TextsTest() override;

    void SetUserLanguage(LANGID wLangId);
    std::wstring IniPath() const { return dir.Path() + L"universe.ini"; }
    bool WriteIni(const std::string& bytes) const { return WriteBytes(IniPath(), bytes); }

    ScopedTempDirectory dir;

private:
    LANGID (WINAPI* m_pfnSavedLanguage)(void);
    CString m_strSavedIniPath;
    CString m_strSavedSection;
    CString m_strSavedTitle;
};
