/*
 * Writes test files byte for byte and replaces the manager's language hook with a fake whose
 * answer the test chooses. The fixture's constructor saves the hook and three text globals and
 * installs the fake, answering 0x0409 until SetUserLanguage changes it; the destructor puts all
 * four back, so values set by one test don't reach the next. The answer lives in a file-wide
 * variable because the hook is a plain function pointer that carries no context.
 */
#include "TextsTestSupport.h"

#include "ManagerPlatform.h"
#include "Texts.h"

namespace {

LANGID g_wUserLanguage = 0x0409;

LANGID WINAPI FakeUserDefaultUILanguage()
{
    return g_wUserLanguage;
}

}  // namespace

bool WriteBytes(const std::wstring& path, const std::string& bytes)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    // Empty input skips WriteFile; written stays 0, equals the size, and the empty file counts as
    // success.
    BOOL ok = bytes.empty() || WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, NULL);
    CloseHandle(file);
    return ok && written == bytes.size();
}

bool WriteUtf16File(const std::wstring& path, const std::wstring& text)
{
    std::string bytes = "\xFF\xFE";
    for (wchar_t ch : text) {
        bytes += static_cast<char>(ch & 0xFF);
        bytes += static_cast<char>((ch >> 8) & 0xFF);
    }
    return WriteBytes(path, bytes);
}

bool SetLastWriteTime(const std::wstring& path, WORD year)
{
    // OPEN_EXISTING makes a missing file fail rather than be created.
    HANDLE file = CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL,
                              OPEN_EXISTING, 0, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    SYSTEMTIME time = {};
    time.wYear = year;
    time.wMonth = 1;
    time.wDay = 1;
    FILETIME fileTime;
    bool ok = SystemTimeToFileTime(&time, &fileTime) && SetFileTime(file, NULL, NULL, &fileTime);
    CloseHandle(file);
    return ok;
}

std::wstring ToWide(const CString& str)
{
    // Copies by length, so a NUL inside the string still shows in a comparison.
    return std::wstring(str.GetString(), static_cast<size_t>(str.GetLength()));
}

TextsTest::TextsTest()
    : m_pfnSavedLanguage(g_managerPlatform.pfnGetUserDefaultUILanguage),
      m_strSavedIniPath(g_strIniPath),
      m_strSavedSection(g_strLangSection),
      m_strSavedTitle(g_strProductTitle)
{
    SetUserLanguage(0x0409);
    g_managerPlatform.pfnGetUserDefaultUILanguage = FakeUserDefaultUILanguage;
}

TextsTest::~TextsTest()
{
    g_managerPlatform.pfnGetUserDefaultUILanguage = m_pfnSavedLanguage;
    g_strIniPath = m_strSavedIniPath;
    g_strLangSection = m_strSavedSection;
    g_strProductTitle = m_strSavedTitle;
}

void TextsTest::SetUserLanguage(LANGID wLangId)
{
    g_wUserLanguage = wLangId;
}
