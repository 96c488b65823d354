// Once a program has restricted its DLL search, a DLL beside it is never
// loaded by name, while system DLLs still are.
#include <gtest/gtest.h>

#include <string>

#include "DllSearch.h"
#include "ModuleDirectory.h"
#include "ScopedHandles.h"
#include "TestPaths.h"

namespace {

const wchar_t kBeside[] = L"ventalo-beside-probe.dll";

// A DLL planted beside the test program for one scope.
class PlantedBeside {
public:
    PlantedBeside()
    {
        WCHAR szDir[MAX_PATH];
        if (GetModuleDirectory(szDir))
            m_path = std::wstring(szDir) + kBeside;
        m_planted = !m_path.empty() && CopyFileW(WinePathFromUnix(PLANTED_DLL).c_str(), m_path.c_str(), FALSE);
    }
    ~PlantedBeside() { DeleteFileW(m_path.c_str()); }
    bool IsPlanted() const { return m_planted; }

private:
    std::wstring m_path;
    bool m_planted = false;
};

}  // namespace

TEST(DllSearch, ADllBesideTheProgramIsNoLongerLoadedByName)
{
    PlantedBeside planted;
    ASSERT_TRUE(planted.IsPlanted());
    {
        CLibraryHandle before(LoadLibraryW(kBeside));
        EXPECT_TRUE(before) << "by default the program's own directory is searched";
    }

    SearchSystemDirectoryForDlls();
    {
        CLibraryHandle after(LoadLibraryW(kBeside));
        EXPECT_FALSE(after);
        EXPECT_EQ(static_cast<DWORD>(ERROR_MOD_NOT_FOUND), GetLastError());
        CLibraryHandle system(LoadLibraryW(L"userenv.dll"));
        EXPECT_TRUE(system) << "system DLLs still load by name";
    }
    // The rest of this process searches as before.
    SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_DEFAULT_DIRS);
}

TEST(DllSearch, LoadSystemDllTakesOnlyTheSystemDirectorysCopy)
{
    {
        PlantedBeside planted;
        ASSERT_TRUE(planted.IsPlanted());
        CLibraryHandle loaded(LoadSystemDll(kBeside));
        EXPECT_FALSE(loaded) << "a DLL that is only beside the program is not found";
    }

    CLibraryHandle gdiplus(LoadSystemDll(L"gdiplus.dll"));
    ASSERT_TRUE(gdiplus);
    WCHAR szLoaded[MAX_PATH];
    WCHAR szSystem[MAX_PATH];
    ASSERT_NE(0u, GetModuleFileNameW(gdiplus.get(), szLoaded, MAX_PATH));
    const UINT cchSystem = GetSystemDirectoryW(szSystem, MAX_PATH);
    ASSERT_NE(0u, cchSystem);
    EXPECT_EQ(0, _wcsnicmp(szLoaded, szSystem, cchSystem)) << "from " << ::testing::PrintToString(szLoaded);
}
