// The shipped programs as files: what their embedded manifests ask of the
// system, that nothing beside them can stand in for a DLL they import, and
// their size.
#include <gtest/gtest.h>

#include <algorithm>
#include <cwctype>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "TestPaths.h"

namespace {

struct Program {
    const char* unixPath;
    const char* executionLevel;
    bool dpiAware;
    bool commonControls6;
    long maxBytes;
};

const Program kPrograms[] = {
    {VENTALO_SRV_EXE, "requireAdministrator", false, false, 200 * 1024},
    {VENTALO_INST_EXE, "requireAdministrator", false, false, 150 * 1024},
    {VENTALO_MGR_EXE, "asInvoker", true, true, 0},
    // Not installed, but run elevated by the setup from its temporary folder.
    {VENTALO_SETUP_HELPER_EXE, "asInvoker", false, false, 40 * 1024},
};

std::string ReadManifest(const std::wstring& path)
{
    HMODULE module = LoadLibraryExW(path.c_str(), NULL, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (!module)
        return std::string();
    std::string text;
    HRSRC resource = FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));
    if (resource) {
        const char* data = static_cast<const char*>(LockResource(LoadResource(module, resource)));
        if (data)
            text.assign(data, SizeofResource(module, resource));
    }
    FreeLibrary(module);
    return text;
}

// The names of the DLLs in the import directory of a PE file, in upper case.
std::set<std::string> ImportedDlls(const std::string& image)
{
    std::set<std::string> names;
    if (image.size() < sizeof(IMAGE_DOS_HEADER))
        return names;
    auto dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(image.data());
    auto nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(image.data() + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& directory = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    auto sections = IMAGE_FIRST_SECTION(nt);
    auto toOffset = [&](DWORD rva) -> size_t {
        for (WORD i = 0; i < nt->FileHeader.NumberOfSections; ++i) {
            const IMAGE_SECTION_HEADER& s = sections[i];
            if (rva >= s.VirtualAddress && rva < s.VirtualAddress + s.SizeOfRawData)
                return rva - s.VirtualAddress + s.PointerToRawData;
        }
        return 0;
    };
    size_t offset = toOffset(directory.VirtualAddress);
    for (auto entry = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(image.data() + offset);
         offset && entry->Name; ++entry) {
        std::string name(reinterpret_cast<const char*>(image.data() + toOffset(entry->Name)));
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::toupper(c); });
        names.insert(name);
    }
    return names;
}

}  // namespace

TEST(ProgramFiles, ManifestsAskForTheRightsAndTheLooksTheProgramsNeed)
{
    for (const Program& program : kPrograms) {
        SCOPED_TRACE(program.unixPath);
        std::string manifest = ReadManifest(WinePathFromUnix(program.unixPath));
        ASSERT_FALSE(manifest.empty()) << "an embedded manifest";
        EXPECT_NE(std::string::npos, manifest.find(std::string("level=\"") + program.executionLevel + "\""));
        // Per monitor v2, else v1, else aware of the system's scale.
        EXPECT_EQ(program.dpiAware, manifest.find(">true/pm</dpiAware>") != std::string::npos);
        EXPECT_EQ(program.dpiAware,
                  manifest.find(">PerMonitorV2, PerMonitor</dpiAwareness>") != std::string::npos);
        EXPECT_EQ(program.commonControls6,
                  manifest.find("name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\"") !=
                      std::string::npos);
    }
}

TEST(ProgramFiles, ImportOnlyDllsTheLoaderTakesFromTheSystem)
{
    // The loader resolves static imports before a program can restrict its
    // DLL search, looking beside the program first for any DLL that is not
    // one of the system's known DLLs. So only known DLLs are imported, and
    // comctl32, which the manifest's Common Controls 6 dependency takes from
    // the system's side-by-side store. Everything else (gdiplus, msimg32,
    // wtsapi32, userenv) is loaded from the system directory at run time.
    // Statically linked: no compiler runtime DLL either.
    const std::set<std::string> knownDlls = {"ADVAPI32.DLL", "KERNEL32.DLL", "MSVCRT.DLL", "USER32.DLL", "GDI32.DLL",
                                             "OLE32.DLL",    "SHELL32.DLL",  "SHLWAPI.DLL"};
    for (const Program& program : kPrograms) {
        SCOPED_TRACE(program.unixPath);
        std::set<std::string> imports = ImportedDlls(ReadFileBytes(WinePathFromUnix(program.unixPath)));
        EXPECT_TRUE(imports.count("KERNEL32.DLL"));
        for (const std::string& dll : imports)
            EXPECT_TRUE(knownDlls.count(dll) || (dll == "COMCTL32.DLL" && program.commonControls6)) << dll;
    }
}

TEST(ProgramFiles, StrippedSizesStayWithinTheirBudget)
{
#ifndef VENTALO_SIZE_OPTIMISED
    GTEST_SKIP() << "sizes are budgeted for the size-optimised release build";
#endif
    for (const Program& program : kPrograms) {
        if (!program.maxBytes)
            continue;
        SCOPED_TRACE(program.unixPath);
        std::string bytes = ReadFileBytes(WinePathFromUnix(program.unixPath));
        ASSERT_FALSE(bytes.empty());
        EXPECT_LE(static_cast<long>(bytes.size()), program.maxBytes);
    }
}
