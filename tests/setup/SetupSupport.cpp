/*
 * Runs the setup and its uninstaller silently, reads back what they leave on the machine, and puts
 * the machine back to a known state around each test. The readers report failure as false or an
 * empty result rather than ending the test, and the fixture's checks turn that into test failures.
 * SetupTest remembers the directories a test installs into, and CleanMachine works from that list,
 * so a directory must be registered before it can be cleaned. The same cleanup runs before and
 * after a test, so it has to work on a machine with nothing installed.
 */
#include "SetupSupport.h"

#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <cwchar>

#include "InstallerProcess.h"
#include "TestPaths.h"
#include "TestSettings.h"
#include "TestStrings.h"

// Relative to HKEY_LOCAL_MACHINE and without a WOW6432Node part: the view flag given when the key
// is opened picks the 64-bit or the 32-bit copy.
const wchar_t kListKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Norvik Ventalo";
const wchar_t kVendorKey[] = L"Software\\Norvik";
const wchar_t kUninstallerName[] = L"Uninstall.exe";
// Each name here needs a branch in BuildFileBytes. Without one the expected bytes are empty, and
// ExpectInstalledIn fails even for a correctly installed file.
const wchar_t* const kProgramFiles[4] = {L"VentaloSrv.exe", L"InstVentaloSrv.exe", L"VentaloMgr.exe",
                                         L"universe.ini"};

namespace {

// The Global prefix names the namespace shared by all sessions, so a test in a user's session can
// find an event made in the services' session.
const wchar_t kConfigUpdateEvent[] = L"Global\\Norvik Ventalo Config Update Event";

// Strips the whole run of backslashes at the end, so "C:\Dir\\" gives "C:\Dir", and a drive root
// "C:\" becomes "C:".
std::wstring WithoutTrailingBackslash(std::wstring path)
{
    while (!path.empty() && path.back() == L'\\')
        path.pop_back();
    return path;
}

// The path comes without a trailing backslash, which is why callers append text that starts with
// one. The Program Files folder follows the bitness of the calling process, so the tests must be
// built with the setup's bitness to look in the same place.
std::wstring KnownFolder(int csidl)
{
    wchar_t path[MAX_PATH] = {};
    if (FAILED(SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path)))
        return std::wstring();
    return path;
}

// yyyymmdd, as the installed-programs list keeps install dates.
std::wstring Today()
{
    // Month and day are padded to two digits: 5 March 2024 gives 20240305. The date is the local
    // one, so it can be compared with the InstallDate value as text.
    SYSTEMTIME now;
    GetLocalTime(&now);
    wchar_t date[16];
    swprintf(date, ARRAYSIZE(date), L"%04u%02u%02u", now.wYear, now.wMonth, now.wDay);
    return date;
}

// A key that is missing or cannot be opened comes back as an empty handle, so callers test the
// handle and see no error code.
CRegistryKey OpenMachineKey(const wchar_t* key, REGSAM access, REGSAM view)
{
    CRegistryKey handle;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, key, 0, access | view, handle.receive()) != ERROR_SUCCESS)
        handle.release();
    return handle;
}

}  // namespace

std::wstring DefaultInstallDir()
{
    return KnownFolder(CSIDL_PROGRAM_FILES) + L"\\Norvik\\Norvik Ventalo\\";
}

// Passed to UseDirectory as the top folder of the default installation, so that cleanup removes
// the parent as well as the product's own folder.
std::wstring VendorDir()
{
    return KnownFolder(CSIDL_PROGRAM_FILES) + L"\\Norvik\\";
}

std::wstring ShortcutPath()
{
    return KnownFolder(CSIDL_COMMON_PROGRAMS) + L"\\Norvik Ventalo.lnk";
}

std::string BuildFileBytes(const wchar_t* name)
{
    // Made a std::wstring so that the comparisons below compare text; with the bare pointer they
    // would compare addresses.
    const std::wstring file = name;
    const char* unixPath = file == L"VentaloSrv.exe"       ? VENTALO_SRV_EXE
                           : file == L"InstVentaloSrv.exe" ? INST_VENTALO_SRV_EXE
                           : file == L"VentaloMgr.exe"     ? VENTALO_MGR_EXE
                           : file == L"universe.ini"       ? SHIPPED_UNIVERSE_INI
                                                           : nullptr;
    return unixPath ? ReadFileBytes(WinePathFromUnix(unixPath)) : std::string();
}

std::wstring DefaultLogFolder()
{
    return KnownFolder(CSIDL_COMMON_APPDATA) + L"\\Norvik\\Norvik Ventalo";
}

std::wstring DefaultLogPath()
{
    return DefaultLogFolder() + L"\\setup.log";
}

// Expects UTF-16 little-endian text behind the bytes FF FE. Only that first mark is dropped; a
// second one further on stays in the text, where a test can find it. A file of 8 bytes gives (8 -
// 2) / 2 = 3 characters, and an odd byte at the end is left out.
std::wstring ReadLog(const std::wstring& path)
{
    const std::string bytes = ReadFileBytes(path);
    if (bytes.size() < 2 || static_cast<unsigned char>(bytes[0]) != 0xFF || static_cast<unsigned char>(bytes[1]) != 0xFE)
        return std::wstring();
    return std::wstring(reinterpret_cast<const wchar_t*>(bytes.data() + 2), (bytes.size() - 2) / sizeof(wchar_t));
}

DWORD RunSetup(const std::wstring& arguments)
{
    // The caller's options follow /S, so an option given last stays last on the command line.
    return RunInstaller(WinePathFromUnix(VENTALO_SETUP_EXE), arguments.empty() ? L"/S" : L"/S " + arguments);
}

DWORD RunUninstaller(const std::wstring& directory)
{
    // Lives until RunInstaller has returned, so the copy stays on disk while it runs. When there
    // is no uninstaller to copy, the result is kNoExitCode rather than an exit code of the
    // uninstaller.
    ScopedTempDirectory temp;
    const std::wstring copy = temp.Path() + kUninstallerName;
    if (!CopyFileW((directory + kUninstallerName).c_str(), copy.c_str(), FALSE))
        return kNoExitCode;
    // _?= takes the rest of the command line as it stands, blanks included.
    return RunInstaller(copy, L"/S _?=" + WithoutTrailingBackslash(directory));
}

// Asks for type and size first, then reads the text. Only REG_SZ is accepted, and *value is left
// as it was on failure.
bool ReadMachineString(const wchar_t* key, const wchar_t* name, std::wstring* value, REGSAM view)
{
    CRegistryKey handle = OpenMachineKey(key, KEY_QUERY_VALUE, view);
    if (!handle)
        return false;
    DWORD type = 0;
    DWORD size = 0;
    if (RegQueryValueExW(handle.get(), name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS || type != REG_SZ)
        return false;
    // Registry strings need not end in a null, so the buffer has one more character than the data,
    // and the second query never writes to it. "1.0.0" stored with its null is 12 bytes: the
    // buffer gets 7 characters and the resize below cuts it to 5.
    std::wstring text(size / sizeof(wchar_t) + 1, L'\0');
    if (RegQueryValueExW(handle.get(), name, nullptr, nullptr, reinterpret_cast<BYTE*>(&text[0]), &size) !=
        ERROR_SUCCESS)
        return false;
    text.resize(wcsnlen(text.c_str(), size / sizeof(wchar_t)));
    *value = text;
    return true;
}

// Data longer than four bytes makes the query fail. Shorter data, or data of another type that
// fits, may already have been copied when the type and size checks fail, so *value counts only
// when the result is true.
bool ReadMachineDword(const wchar_t* key, const wchar_t* name, DWORD* value, REGSAM view)
{
    CRegistryKey handle = OpenMachineKey(key, KEY_QUERY_VALUE, view);
    if (!handle)
        return false;
    DWORD type = 0;
    DWORD size = sizeof(*value);
    return RegQueryValueExW(handle.get(), name, nullptr, &type, reinterpret_cast<BYTE*>(value), &size) ==
               ERROR_SUCCESS &&
           type == REG_DWORD && size == sizeof(*value);
}

bool MachineKeyExists(const wchar_t* key, REGSAM view)
{
    return static_cast<bool>(OpenMachineKey(key, KEY_QUERY_VALUE, view));
}

bool WriteMachineString(const wchar_t* key, const wchar_t* name, const std::wstring& value, REGSAM view)
{
    // The key is created with any missing parents, so a test can plant a value before anything is
    // installed. The size below includes the closing null: "Norvik" is written as 14 bytes.
    CRegistryKey handle;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, key, 0, nullptr, 0, KEY_SET_VALUE | view, nullptr, handle.receive(),
                        nullptr) != ERROR_SUCCESS)
        return false;
    return RegSetValueExW(handle.get(), name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                          static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
}

// A missing key and a key without values both give an empty list. A default value that has been
// set appears as an empty name.
std::vector<std::wstring> MachineValueNames(const wchar_t* key)
{
    std::vector<std::wstring> names;
    CRegistryKey handle = OpenMachineKey(key, KEY_QUERY_VALUE, kProgramsView);
    if (!handle)
        return names;
    for (DWORD index = 0;; ++index) {
        wchar_t name[256];
        // Set again in each round, because the call replaces the buffer's size with the length of
        // the name it found, without the null.
        DWORD length = ARRAYSIZE(name);
        if (RegEnumValueW(handle.get(), index, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        names.emplace_back(name, length);
    }
    return names;
}

bool ReadShortcut(const std::wstring& path, Shortcut* shortcut)
{
    // S_FALSE, for a thread that had already started COM, counts as success and needs its own
    // CoUninitialize. If the thread uses another threading model the call fails, COM can still be
    // used, and CoUninitialize must not be called.
    const bool comStarted = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    bool ok = false;
    IShellLinkW* link = nullptr;
    if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                   reinterpret_cast<void**>(&link)))) {
        IPersistFile* file = nullptr;
        if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
            wchar_t target[MAX_PATH] = {};
            wchar_t arguments[MAX_PATH] = {};
            wchar_t workingDirectory[MAX_PATH] = {};
            // The shortcut is filled in only when loading and all three reads succeed, so the
            // caller never sees half a result. SLGP_RAWPATH returns the target as stored, with any
            // environment variables unexpanded.
            ok = SUCCEEDED(file->Load(path.c_str(), STGM_READ)) &&
                 SUCCEEDED(link->GetPath(target, MAX_PATH, nullptr, SLGP_RAWPATH)) &&
                 SUCCEEDED(link->GetArguments(arguments, MAX_PATH)) &&
                 SUCCEEDED(link->GetWorkingDirectory(workingDirectory, MAX_PATH));
            if (ok) {
                shortcut->target = target;
                shortcut->arguments = arguments;
                shortcut->workingDirectory = workingDirectory;
            }
            file->Release();
        }
        // Both interfaces are released before CoUninitialize, after which they could no longer be
        // used.
        link->Release();
    }
    if (comStarted)
        CoUninitialize();
    return ok;
}

std::wstring ProcessImagePath(DWORD processId)
{
    // The limited right is enough for the image path and is granted for more processes than the
    // full query right, which matters for a service under another account.
    CKernelHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId));
    if (!process)
        return std::wstring();
    wchar_t path[MAX_PATH] = {};
    DWORD length = MAX_PATH;
    if (!QueryFullProcessImageNameW(process.get(), 0, path, &length))
        return std::wstring();
    return std::wstring(path, length);
}

bool SignalConfigUpdate()
{
    // Opens the event but never creates it. True means that the event was set, not that the
    // service has finished reloading.
    CKernelHandle event(OpenEventW(EVENT_MODIFY_STATE, FALSE, kConfigUpdateEvent));
    return event && SetEvent(event.get());
}

// The file must exist already. A share mode of 0 makes other opens for reading, writing or
// deleting fail; FILE_SHARE_READ still lets others read.
HeldFile::HeldFile(const std::wstring& path, DWORD shareMode)
    : m_file(CreateFileW(path.c_str(), GENERIC_READ, shareMode, nullptr, OPEN_EXISTING, 0, nullptr))
{
}

namespace {

const wchar_t kSessionManagerKey[] = L"SYSTEM\\CurrentControlSet\\Control\\Session Manager";
// The list Windows works through at the next start, where MoveFileEx puts its delayed moves and
// deletions.
const wchar_t kPendingRenames[] = L"PendingFileRenameOperations";

}  // namespace

// Name() uses no member, so it can be called before m_desktop has its value.
OtherDesktop::OtherDesktop() : m_desktop(CreateDesktopW(Name(), nullptr, nullptr, 0, GENERIC_ALL, nullptr)) {}

const wchar_t* OtherDesktop::Name() const
{
    return L"Ventalo Setup Test";
}

namespace {

struct TitleSearch {
    const wchar_t* title;
    bool found;
};

BOOL CALLBACK FindTitle(HWND hWnd, LPARAM lParam)
{
    TitleSearch* search = reinterpret_cast<TitleSearch*>(lParam);
    // Once a title has matched, the result stays true and later windows are not asked for theirs.
    // The match is exact, not a search within the title.
    search->found = search->found || WindowText(hWnd) == search->title;
    return TRUE;
}

}  // namespace

bool OtherDesktop::HasWindowTitled(const wchar_t* title) const
{
    TitleSearch search = {title, false};
    EnumDesktopWindows(m_desktop.get(), FindTitle, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// A missing list means nothing is pending. The path is compared with its case, so it must be
// spelled as it was when the deletion was scheduled.
bool IsDeletionPending(const std::wstring& path)
{
    CRegistryKey key = OpenMachineKey(kSessionManagerKey, KEY_QUERY_VALUE, KEY_WOW64_64KEY);
    DWORD size = 0;
    if (!key || RegQueryValueExW(key.get(), kPendingRenames, nullptr, nullptr, nullptr, &size) != ERROR_SUCCESS)
        return false;
    std::wstring entries(size / sizeof(wchar_t) + 1, L'\0');
    if (RegQueryValueExW(key.get(), kPendingRenames, nullptr, nullptr, reinterpret_cast<BYTE*>(&entries[0]), &size) !=
        ERROR_SUCCESS)
        return false;
    // Pairs of names, each ended by a null: the file, then an empty target.
    const std::wstring entry = L"\\??\\" + path + std::wstring(1, L'\0') + std::wstring(1, L'\0');
    // The two nulls tell a deletion from a rename, whose first null is followed by the new name. A
    // match counts only at the start of the list or right after a null, so that the tail of a
    // longer name is not taken for the file.
    for (size_t at = 0; (at = entries.find(entry, at)) != std::wstring::npos; ++at) {
        if (at == 0 || entries[at - 1] == L'\0')
            return true;
    }
    return false;
}

std::vector<std::wstring> FinishingFolders()
{
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    std::vector<std::wstring> folders;
    WIN32_FIND_DATAW data;
    // The temporary path already ends in a backslash. The brace in the pattern keeps out names
    // such as ~VentaloUninstall1234.exe, and the attribute check below keeps out plain files.
    HANDLE find = FindFirstFileW((std::wstring(temp) + L"~VentaloUninstall{*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE)
        return folders;
    do {
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            folders.push_back(std::wstring(temp) + data.cFileName + L"\\");
    } while (FindNextFileW(find, &data));
    FindClose(find);
    return folders;
}

void SetupTest::SetUp()
{
    // Comes before CleanMachine, which visits only remembered directories.
    UseDirectory(DefaultInstallDir(), VendorDir());
    CleanMachine();
    // A log left from an earlier test would answer for this test's runs.
    const DWORD deleteError = DeleteFileW(DefaultLogPath().c_str()) ? ERROR_SUCCESS : GetLastError();
    // A log or folder that is not there is fine. Any other error ends SetUp here and the test body
    // does not run, but TearDown still does.
    ASSERT_TRUE(deleteError == ERROR_SUCCESS || deleteError == ERROR_FILE_NOT_FOUND ||
                deleteError == ERROR_PATH_NOT_FOUND)
        << "the log of an earlier test could not be deleted, error " << deleteError;
    m_settings.DeleteProductKey();
}

void SetupTest::TearDown()
{
    // What the setup said about its runs, for a failed test; where there is
    // no log, what is in its place, so that a missing log can be told from
    // an unreadable one.
    if (HasFailure()) {
        // Read before CleanMachine, whose own uninstaller runs could add to the log.
        const std::wstring path = DefaultLogPath();
        WIN32_FILE_ATTRIBUTE_DATA data;
        if (GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data))
            printf("setup.log (%lu bytes, attributes 0x%lx):\n%ls\n", static_cast<unsigned long>(data.nFileSizeLow),
                   static_cast<unsigned long>(data.dwFileAttributes), ReadLog(path).c_str());
        else
            printf("setup.log: none (error %lu); its folder %s\n", static_cast<unsigned long>(GetLastError()),
                   FileExists(DefaultLogFolder()) ? "exists" : "does not exist");
    }
    CleanMachine();
}

void SetupTest::UseDirectory(const std::wstring& directory, const std::wstring& topDirectory)
{
    m_directories.push_back({directory, topDirectory});
}

// Lets the uninstallers do their work first, then removes by hand whatever they left. Their exit
// codes are not looked at, since the later steps do not depend on them.
void SetupTest::CleanMachine()
{
    // A running manager would keep its program file in use, so managers end before files are
    // removed.
    EndAllManagers();
    for (const UsedDirectory& used : m_directories) {
        if (FileExists(used.directory + kUninstallerName))
            RunUninstaller(used.directory);
    }
    // After the uninstallers, which deal with the service themselves, and before the folders,
    // because a running service keeps its program file in use.
    RemoveVentaloService();
    DeleteServiceKey();
    for (const UsedDirectory& used : m_directories)
        RemoveDirectoryTree(used.topDirectory);
    // Both views are cleared, so an entry left in the other one cannot affect the next test.
    // Deleting a key that does not exist merely returns an error.
    for (REGSAM view : {kProgramsView, kOtherView}) {
        RegDeleteKeyExW(HKEY_LOCAL_MACHINE, kListKey, view, 0);
    }
    DeleteFileW(ShortcutPath().c_str());
    // The finishing copies a restart would remove, so that each test sees
    // only its own.
    for (const std::wstring& folder : FinishingFolders()) {
        // RemoveDirectoryW removes only an empty folder, so the copy has to go first.
        DeleteFileW((folder + kUninstallerName).c_str());
        RemoveDirectoryW(folder.c_str());
    }
    // What a test left for a restart the prefix never sees must not strike
    // the next test's files when Wine starts the prefix again.
    CRegistryKey sessionManager = OpenMachineKey(kSessionManagerKey, KEY_SET_VALUE, KEY_WOW64_64KEY);
    if (sessionManager)
        RegDeleteValueW(sessionManager.get(), kPendingRenames);
}

DWORD SetupTest::InstallDefault()
{
    // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
    // returns a value. If the service does not start within five seconds, the result is 0.
    EXPECT_EQ(0u, RunSetup());
    DWORD processId = 0;
    EXPECT_TRUE(WaitUntil([&] { return (processId = RunningServiceProcessId()) != 0; }, 5000))
        << "the installed service runs";
    return processId;
}

// The directory must end in a backslash, since names are appended directly. The ASSERTs end only
// this function; the calling test goes on.
void SetupTest::ExpectInstalledIn(const std::wstring& directory)
{
    for (const wchar_t* name : kProgramFiles) {
        const std::string installed = ReadFileBytes(directory + name);
        // Checked separately because a missing file and a build file that could not be read would
        // both be empty, and so compare equal.
        EXPECT_FALSE(installed.empty()) << "missing: " << std::string(name, name + wcslen(name));
        EXPECT_TRUE(installed == BuildFileBytes(name)) << "not the build's file: "
                                                       << std::string(name, name + wcslen(name));
    }
    EXPECT_TRUE(FileExists(directory + kUninstallerName));

    std::wstring installedDir;
    EXPECT_TRUE(ReadMachineString(kVentaloKeyPath, L"InstalledDir", &installedDir));
    EXPECT_EQ(directory, installedDir) << "with its trailing backslash";

    ServiceConfig config;
    ASSERT_TRUE(QueryVentaloConfig(&config)) << "the service is registered";
    // The quotes are part of the expected value: without them Windows could split a path with
    // blanks, such as one under Program Files, at the first blank.
    EXPECT_EQ(L"\"" + directory + L"VentaloSrv.exe\"", config.binaryPath);
    EXPECT_EQ(static_cast<DWORD>(SERVICE_AUTO_START), config.startType);
    DWORD processId = 0;
    ASSERT_TRUE(WaitUntil([&] { return (processId = RunningServiceProcessId()) != 0; }, 5000))
        << "the service runs";
    // Compared without regard to case, as Windows may report the path in another spelling than the
    // one registered.
    EXPECT_EQ(0, _wcsicmp((directory + L"VentaloSrv.exe").c_str(), ProcessImagePath(processId).c_str()))
        << "runs from " << ::testing::PrintToString(ProcessImagePath(processId));

    Shortcut shortcut;
    ASSERT_TRUE(ReadShortcut(ShortcutPath(), &shortcut)) << "the Start-menu shortcut";
    EXPECT_EQ(directory + L"VentaloMgr.exe", shortcut.target);
    EXPECT_EQ(L"", shortcut.arguments) << "the manager without options opens its settings page";
    EXPECT_EQ(directory.substr(0, directory.size() - 1), shortcut.workingDirectory);

    const std::wstring directoryWithout = directory.substr(0, directory.size() - 1);
    const std::wstring uninstaller = L"\"" + directory + kUninstallerName + L"\"";
    const struct {
        const wchar_t* name;
        std::wstring value;
    } strings[] = {
        {L"DisplayName", L"Norvik Ventalo"},
        {L"DisplayVersion", L"1.0.0"},
        {L"Publisher", L"Norvik"},
        {L"DisplayIcon", directory + L"VentaloMgr.exe"},
        {L"InstallLocation", directoryWithout},
        {L"UninstallString", uninstaller + L" _?=" + directoryWithout},
        {L"QuietUninstallString", uninstaller + L" /S _?=" + directoryWithout},
        {L"InstallDate", Today()},
    };
    for (const auto& expected : strings) {
        std::wstring value;
        EXPECT_TRUE(ReadMachineString(kListKey, expected.name, &value)) << ::testing::PrintToString(expected.name);
        EXPECT_EQ(expected.value, value) << ::testing::PrintToString(expected.name);
    }
    const struct {
        const wchar_t* name;
        DWORD value;
    } numbers[] = {{L"NoModify", 1}, {L"NoRepair", 1}, {L"VersionMajor", 1}, {L"VersionMinor", 0}};
    for (const auto& expected : numbers) {
        // Starts at a number none of the expected values has, so a missing VersionMinor cannot
        // pass as 0.
        DWORD value = 0xFFFFFFFF;
        EXPECT_TRUE(ReadMachineDword(kListKey, expected.name, &value)) << ::testing::PrintToString(expected.name);
        EXPECT_EQ(expected.value, value) << ::testing::PrintToString(expected.name);
    }
    ULONGLONG totalBytes = 0;
    for (const wchar_t* name : kProgramFiles)
        totalBytes += ReadFileBytes(directory + name).size();
    totalBytes += ReadFileBytes(directory + kUninstallerName).size();
    DWORD estimatedKb = 0;
    EXPECT_TRUE(ReadMachineDword(kListKey, L"EstimatedSize", &estimatedKb));
    // The tolerance allows rounding either way: 1,536,500 bytes are about 1500.49 KB, so 1500 and
    // 1501 both pass and 1499 does not.
    EXPECT_NEAR(static_cast<double>(totalBytes) / 1024.0, static_cast<double>(estimatedKb), 1.0)
        << "EstimatedSize is the installed files' size in KB";
}

// Uses EXPECT throughout, so one run reports everything that was left. The files are checked
// before the directory, so a failure names the one that kept it from being removed.
void SetupTest::ExpectNothingLeftOf(const std::wstring& directory)
{
    for (const wchar_t* name : kProgramFiles)
        EXPECT_FALSE(FileExists(directory + name)) << ::testing::PrintToString(name);
    EXPECT_FALSE(FileExists(directory + kUninstallerName));
    EXPECT_FALSE(FileExists(directory)) << "the directory is removed";
    CServiceHandle service(OpenVentaloService(SERVICE_QUERY_STATUS));
    EXPECT_FALSE(service) << "the service is removed";
    EXPECT_FALSE(ServiceKeyExists()) << "the service's registry key is removed";
    EXPECT_FALSE(MachineKeyExists(kVentaloKeyPath)) << "the shared key is removed";
    EXPECT_FALSE(MachineKeyExists(kListKey)) << "the installed-programs entry is removed";
    EXPECT_FALSE(FileExists(ShortcutPath())) << "the Start-menu shortcut is removed";
    EXPECT_TRUE(ManagerProcessIds().empty()) << "no manager runs";
}
