#include <gtest/gtest.h>

#include <cwctype>
#include <memory>
#include <string>
#include <vector>

#include "Texts.h"
#include "TestStrings.h"
#include "TextsTestSupport.h"

namespace {

const char kIni[] =
    "[Prefer]\r\nLangId=0x0409\r\n"
    "[Language]\r\n0x0409=FILE\r\n0x0400=FILE\r\n"
    "[FILE]\r\nIDS_NAME_VENTALOMGR=Title from the file\r\nIDS_OK=OK from the file\r\n";
const wchar_t kFileTitle[] = L"Title from the file";

// A universe.ini with a title, placed only where no file is yet (so that
// nothing of the machine's is overwritten) and removed at the end of the test.
class ScopedIniFile {
public:
    explicit ScopedIniFile(const std::wstring& path) : m_path(path)
    {
        HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, NULL, CREATE_NEW, 0, NULL);
        if (file == INVALID_HANDLE_VALUE)
            return;
        m_bPlaced = true;
        DWORD written = 0;
        WriteFile(file, kIni, sizeof(kIni) - 1, &written, NULL);
        CloseHandle(file);
    }
    ~ScopedIniFile()
    {
        if (m_bPlaced)
            DeleteFileW(m_path.c_str());
    }
    ScopedIniFile(const ScopedIniFile&) = delete;
    ScopedIniFile& operator=(const ScopedIniFile&) = delete;

    bool Placed() const { return m_bPlaced; }

private:
    std::wstring m_path;
    bool m_bPlaced = false;
};

std::wstring WindowsDirectory()
{
    WCHAR szDir[MAX_PATH] = {};
    const UINT cch = GetWindowsDirectoryW(szDir, MAX_PATH);
    return std::wstring(szDir, cch < MAX_PATH ? cch : 0) + L"\\";
}

}  // namespace

// The test's directory is the current one, and a universe.ini with a title
// lies everywhere a directory that is not absolute could lead the profile
// reader: in the Windows directory and in and below the current directory.
class TextsDirectoryTest : public TextsTest {
protected:
    void SetUp() override
    {
        WCHAR szCurrent[MAX_PATH] = {};
        ASSERT_NE(0u, GetCurrentDirectoryW(MAX_PATH, szCurrent));
        m_savedCurrentDirectory = szCurrent;
        ASSERT_TRUE(SetCurrentDirectoryW(dir.Path().c_str()));
        ASSERT_TRUE(CreateDirectoryW((dir.Path() + L"relative").c_str(), NULL));

        for (const std::wstring& path :
             {WindowsDirectory() + L"universe.ini", WindowsDirectory() + L"xuniverse.ini",
              dir.Path() + L"relative\\universe.ini", dir.Path() + L"diruniverse.ini", dir.Path() + L"universe.ini"}) {
            m_files.push_back(std::make_unique<ScopedIniFile>(path));
            ASSERT_TRUE(m_files.back()->Placed()) << Narrow(path) << " exists already";
        }
    }

    void TearDown() override
    {
        m_files.clear();
        SetCurrentDirectoryW(m_savedCurrentDirectory.c_str());
    }

    // The drive of the test's directory, also the current drive: "C".
    std::wstring Drive() const { return dir.Path().substr(0, 1); }
    // The test's directory rooted on the current drive, without the drive.
    std::wstring Rooted() const { return dir.Path().substr(2); }

private:
    std::wstring m_savedCurrentDirectory;
    std::vector<std::unique_ptr<ScopedIniFile>> m_files;
};

TEST_F(TextsDirectoryTest, ADirectoryThatIsNotAbsoluteGivesEveryTextItsDefault)
{
    const struct {
        const char* pszWhy;
        std::wstring directory;
        bool bNull;
        bool bLeadsToAFile;  // the profile reader finds one of the files through it
    } cases[] = {
        {"empty: the Windows directory's universe.ini", L"", false, true},
        {"null: the same", L"", true, true},
        {"relative: below the current directory", L"relative\\", false, true},
        {"a bare name: xuniverse.ini in the Windows directory", L"x", false, true},
        {"no backslash at the end", L"C:\\dir", false, false},
        {"no backslash at the end: a file beside the directory", dir.Path() + L"dir", false, true},
        {"drive-relative: the current directory of the drive", Drive() + L":relative\\", false, true},
        {"rooted without a drive", L"\\rooted-without-drive\\", false, false},
        {"rooted without a drive: on the current drive", Rooted(), false, true},
        {"forward slashes", L"C:/dir/", false, false},
        {"not a drive letter", L"1:\\dir\\", false, false},
        {"a server without a share", L"\\\\server\\", false, false},
        {"a share without a server", L"\\\\\\share\\", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.pszWhy) + ": " + Narrow(c.directory));
        // Where the directory is meant to lead to a file, the profile reader
        // really finds its title through it.
        if (c.bLeadsToAFile) {
            ASSERT_EQ(kFileTitle, ToWide(ReadIniString(L"FILE", L"IDS_NAME_VENTALOMGR",
                                                       (c.directory + L"universe.ini").c_str(), L"")));
        }
        g_strIniPath = L"stale";
        g_strLangSection = L"stale";
        InitTexts(c.bNull ? nullptr : c.directory.c_str());
        EXPECT_EQ(L"", ToWide(g_strIniPath));
        EXPECT_EQ(L"", ToWide(g_strLangSection));
        EXPECT_EQ(L"Norvik Ventalo", ToWide(g_strProductTitle));
        EXPECT_EQ(L"OK", ToWide(LoadText(IDS_OK)));
    }
}

TEST_F(TextsDirectoryTest, AnAbsoluteDirectoryEndingInABackslashIsRead)
{
    // The test's own directory, with the drive letter in either case, leads to
    // its universe.ini.
    std::wstring lowerDrive = dir.Path();
    lowerDrive[0] = static_cast<wchar_t>(towlower(lowerDrive[0]));
    ASSERT_NE(dir.Path(), lowerDrive);
    for (const std::wstring& directory : {dir.Path(), lowerDrive}) {
        SCOPED_TRACE(Narrow(directory));
        InitTexts(directory.c_str());
        EXPECT_EQ(directory + L"universe.ini", ToWide(g_strIniPath));
        EXPECT_EQ(L"FILE", ToWide(g_strLangSection));
        EXPECT_EQ(kFileTitle, ToWide(g_strProductTitle));
        EXPECT_EQ(L"OK from the file", ToWide(LoadText(IDS_OK)));
    }

    // A drive's root and shares are absolute too; there is no file there.
    for (const wchar_t* pszDirectory : {L"C:\\", L"\\\\server\\share\\", L"\\\\server\\share\\sub dir\\"}) {
        SCOPED_TRACE(Narrow(pszDirectory));
        InitTexts(pszDirectory);
        EXPECT_EQ(std::wstring(pszDirectory) + L"universe.ini", ToWide(g_strIniPath));
        EXPECT_EQ(L"", ToWide(g_strLangSection));
        EXPECT_EQ(L"Norvik Ventalo", ToWide(g_strProductTitle));
    }
}
