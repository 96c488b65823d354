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

}  // namespace

TEST(DllSearch, ADllBesideTheProgramIsNoLongerLoadedByName)
{
    WCHAR szDir[MAX_PATH];
    ASSERT_TRUE(GetModuleDirectory(szDir));
    const std::wstring beside = std::wstring(szDir) + kBeside;
    ASSERT_TRUE(CopyFileW(WinePathFromUnix(PLANTED_DLL).c_str(), beside.c_str(), FALSE));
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
    DeleteFileW(beside.c_str());
}

TEST(DllSearch, LoadSystemDllTakesOnlyTheSystemDirectorysCopy)
{
    WCHAR szDir[MAX_PATH];
    ASSERT_TRUE(GetModuleDirectory(szDir));
    const std::wstring beside = std::wstring(szDir) + kBeside;
    ASSERT_TRUE(CopyFileW(WinePathFromUnix(PLANTED_DLL).c_str(), beside.c_str(), FALSE));
    {
        CLibraryHandle planted(LoadSystemDll(kBeside));
        EXPECT_FALSE(planted) << "a DLL that is only beside the program is not found";
    }
    DeleteFileW(beside.c_str());

    CLibraryHandle gdiplus(LoadSystemDll(L"gdiplus.dll"));
    ASSERT_TRUE(gdiplus);
    WCHAR szLoaded[MAX_PATH];
    WCHAR szSystem[MAX_PATH];
    ASSERT_NE(0u, GetModuleFileNameW(gdiplus.get(), szLoaded, MAX_PATH));
    const UINT cchSystem = GetSystemDirectoryW(szSystem, MAX_PATH);
    ASSERT_NE(0u, cchSystem);
    EXPECT_EQ(0, _wcsnicmp(szLoaded, szSystem, cchSystem)) << "from " << ::testing::PrintToString(szLoaded);
}
