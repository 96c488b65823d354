// What the setup's helper writes through, and where it refuses to: folders
// and files checked for links (Unix symbolic links stand in for junctions
// and symbolic links, as Wine shows them as reparse points), second names
// and owners, the log appended only where all of that holds, the settings
// key's rights. Wine keeps no owners on files (every file reads as the
// running account's), so the owner rule is checked on SIDs directly.
#include <windows.h>
#include <aclapi.h>
#include <sddl.h>

#include <gtest/gtest.h>

#include "ScopedHandles.h"
#include "SettingsKeyAccess.h"
#include "SetupLog.h"
#include "TestPaths.h"
#include "TrustedPath.h"
#include "UnixShell.h"
#include "VentaloNames.h"

namespace {

// A SID varies in length; room for the longest lets it be copied by value into the tables of the
// tests.
struct Sid {
    BYTE bytes[SECURITY_MAX_SID_SIZE];
};

Sid FromString(const wchar_t* text)
{
    Sid sid = {};
    CLocalMemory converted;
    // EXPECT rather than ASSERT, which cannot be used in a function that returns a value. A text
    // that does not convert leaves the SID all zeros and the test marked as failed.
    EXPECT_TRUE(ConvertStringSidToSidW(text, reinterpret_cast<PSID*>(converted.receive()))) << text;
    if (converted)
        CopySid(sizeof(sid.bytes), sid.bytes, converted.get());
    return sid;
}

Sid RunningAccount()
{
    Sid sid = {};
    CKernelHandle token;
    // The query writes the TOKEN_USER and, behind it, the SID it points to. The union gives room
    // for both and the alignment the struct needs.
    union {
        TOKEN_USER user;
        BYTE bytes[sizeof(TOKEN_USER) + SECURITY_MAX_SID_SIZE];
    } buffer;
    DWORD needed = 0;
    EXPECT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, token.receive()));
    EXPECT_TRUE(GetTokenInformation(token.get(), TokenUser, &buffer, sizeof(buffer), &needed));
    // The pointer leads into the local buffer, so the SID is copied out before the function
    // returns.
    CopySid(sizeof(sid.bytes), sid.bytes, buffer.user.User.Sid);
    return sid;
}

void WriteFileText(const std::wstring& path, const std::string& text)
{
    // CREATE_ALWAYS replaces earlier content, which lets one test write its run log twice under
    // the same path.
    CFileHandle file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    ASSERT_TRUE(file);
    DWORD written = 0;
    ASSERT_TRUE(WriteFile(file.get(), text.data(), static_cast<DWORD>(text.size()), &written, nullptr));
}

// A run log as the setup script writes it: UTF-16 with its mark.
std::wstring WriteRunLog(const ScopedTempDirectory& temp, const std::wstring& lines)
{
    const std::wstring path = temp.Path() + L"run.log";
    std::string bytes = "\xFF\xFE";
    // Each wchar_t gives two bytes on Windows, low byte first as the mark says: the seven
    // characters of "a run\r\n" become 14 bytes, 16 with the mark.
    bytes.append(reinterpret_cast<const char*>(lines.data()), lines.size() * sizeof(wchar_t));
    WriteFileText(path, bytes);
    return path;
}

const char kVictimText[] = "a file the setup must never write";

}  // namespace

TEST(TrustedOwnerTest, OnlyTheSystemAdministratorsAndTheRunningAccountAreTrusted)
{
    // Several refused SIDs lie close to trusted ones: Users differs from Administrators only in
    // its last number (545, 544), and the other service shares the S-1-5-80 start with
    // TrustedInstaller. Comparing only the start of a SID would therefore fail here.
    const struct {
        const char* name;
        Sid sid;
        bool trusted;
    } cases[] = {
        {"SYSTEM", FromString(L"S-1-5-18"), true},
        {"Administrators", FromString(L"S-1-5-32-544"), true},
        {"TrustedInstaller", FromString(L"S-1-5-80-956008885-3425186180-2939547373-1960098307-3225815127-2766186289"),
         true},
        {"the running account", RunningAccount(), true},
        {"Users", FromString(L"S-1-5-32-545"), false},
        {"Everyone", FromString(L"S-1-1-0"), false},
        {"Authenticated Users", FromString(L"S-1-5-11"), false},
        {"another account", FromString(L"S-1-5-21-1004336348-1177238915-682003330-1001"), false},
        {"another service", FromString(L"S-1-5-80-1-2-3-4-5"), false},
    };
    for (const auto& expected : cases)
        EXPECT_EQ(expected.trusted, IsTrustedOwner(const_cast<BYTE*>(expected.sid.bytes))) << expected.name;
}

TEST(TrustedDirectoryTest, MissingFoldersAreMadeAndExistingOnesKept)
{
    ScopedTempDirectory temp;
    const std::wstring existing = temp.Path() + L"kept";
    ASSERT_TRUE(CreateDirectoryW(existing.c_str(), nullptr));
    temp.Touch(L"kept\\file.txt");
    // Two levels are missing below the existing folder, so both have to be made in one call.
    const std::wstring nested = existing + L"\\Norvik\\Norvik Ventalo";

    EXPECT_EQ(HELPER_DONE, MakeTrustedDirectory(nested.c_str()));
    EXPECT_TRUE(FileExists(nested + L"\\"));
    EXPECT_TRUE(FileExists(existing + L"\\file.txt"));
    EXPECT_EQ(HELPER_DONE, MakeTrustedDirectory(nested.c_str())) << "again, all of it there";
}

TEST(TrustedDirectoryTest, ALinkAnywhereOnThePathIsRefusedAndNothingIsMadeBehindIt)
{
    ScopedTempDirectory temp;
    const std::wstring target = temp.Path() + L"elsewhere";
    ASSERT_TRUE(CreateDirectoryW(target.c_str(), nullptr));
    // Declared after the temporary directory and so destroyed before it.
    ScopedUnixLink link(temp.Path() + L"linked", target);
    ASSERT_TRUE(link.IsMade());

    const struct {
        const char* name;
        std::wstring path;
    } cases[] = {
        {"the directory itself", temp.Path() + L"linked"},
        {"a folder above it", temp.Path() + L"linked\\Norvik Ventalo"},
        {"two folders above it", temp.Path() + L"linked\\Norvik\\Norvik Ventalo"},
    };
    // If the link were followed, the second path would leave Norvik Ventalo in the target and the
    // third would leave Norvik, which is why both names are looked for after each call.
    for (const auto& refused : cases) {
        EXPECT_EQ(HELPER_PATH_NOT_TRUSTED, MakeTrustedDirectory(refused.path.c_str())) << refused.name;
        EXPECT_FALSE(FileExists(target + L"\\Norvik Ventalo")) << refused.name;
        EXPECT_FALSE(FileExists(target + L"\\Norvik")) << refused.name;
    }
}

TEST(TrustedDirectoryTest, APathThatIsNotAbsoluteIsRefused)
{
    for (const wchar_t* path : {L"Norvik Ventalo", L"\\Norvik Ventalo", L"C:Norvik", L"\\\\?\\C:\\Norvik", L""})
        EXPECT_EQ(HELPER_PATH_NOT_TRUSTED, MakeTrustedDirectory(path)) << ::testing::PrintToString(path);
}

TEST(PrivateDirectoryTest, IsMadeOnlyUnderANameNotTakenYet)
{
    ScopedTempDirectory temp;
    const std::wstring fresh = temp.Path() + L"~private";
    EXPECT_EQ(HELPER_DONE, MakePrivateDirectory(fresh.c_str()));
    EXPECT_TRUE(FileExists(fresh + L"\\"));
    // Here a folder that already exists is an error, unlike with MakeTrustedDirectory, which
    // accepts one: whoever made it first could have filled it or kept rights to it.
    EXPECT_EQ(HELPER_PATH_NOT_TRUSTED, MakePrivateDirectory(fresh.c_str())) << "a name made beforehand is refused";

    const std::wstring target = temp.Path() + L"elsewhere";
    ASSERT_TRUE(CreateDirectoryW(target.c_str(), nullptr));
    ScopedUnixLink link(temp.Path() + L"~planted", target);
    ASSERT_TRUE(link.IsMade());
    EXPECT_EQ(HELPER_PATH_NOT_TRUSTED, MakePrivateDirectory((temp.Path() + L"~planted").c_str()));
}

TEST(TrustedFileTest, OpensAPlainFileButNoLinkAndNoFileWithASecondName)
{
    ScopedTempDirectory temp;
    const std::wstring victim = temp.Path() + L"victim.txt";
    WriteFileText(victim, kVictimText);
    const std::wstring plain = temp.Path() + L"plain.txt";
    WriteFileText(plain, "plain");
    // A hard link is no reparse point and looks like a plain file; what gives it away is that the
    // file now has two names.
    ASSERT_TRUE(CreateHardLinkW((temp.Path() + L"second name.txt").c_str(), victim.c_str(), nullptr));
    ScopedUnixLink fileLink(temp.Path() + L"file link.txt", victim);
    ASSERT_TRUE(fileLink.IsMade());
    // The target does not exist, so an open that followed the link with OPEN_ALWAYS would create
    // it.
    ScopedUnixLink dangling(temp.Path() + L"dangling.txt", temp.Path() + L"created through the link.txt");
    ASSERT_TRUE(dangling.IsMade());

    EXPECT_TRUE(OpenTrusted(plain.c_str(), FILE_APPEND_DATA, OPEN_EXISTING));
    // Path() ends in a backslash, which is dropped to name the folder itself.
    const std::wstring folder = temp.Path().substr(0, temp.Path().size() - 1);
    EXPECT_TRUE(OpenTrusted(folder.c_str(), 0, OPEN_EXISTING)) << "a folder";
    EXPECT_TRUE(OpenTrusted((temp.Path() + L"new.txt").c_str(), FILE_APPEND_DATA, OPEN_ALWAYS)) << "made anew";
    EXPECT_TRUE(FileExists(temp.Path() + L"new.txt"));
    // OPEN_ALWAYS gives the dangling link its chance to create a file; with OPEN_EXISTING it would
    // fail for want of a target and prove nothing.
    for (const wchar_t* name : {L"second name.txt", L"file link.txt", L"dangling.txt"}) {
        EXPECT_FALSE(OpenTrusted((temp.Path() + name).c_str(), FILE_APPEND_DATA, OPEN_ALWAYS))
            << ::testing::PrintToString(name);
    }
    EXPECT_FALSE(FileExists(temp.Path() + L"created through the link.txt")) << "nothing made through a dangling link";
}

TEST(SetupLogTest, AppendsEachRunBehindOneMarkAndMakesItsFolders)
{
    ScopedTempDirectory temp;
    const std::wstring log = temp.Path() + L"Norvik\\Norvik Ventalo\\setup.log";
    EXPECT_EQ(HELPER_DONE, AppendToLog(WriteRunLog(temp, L"first run\r\n").c_str(), log.c_str()));
    EXPECT_EQ(HELPER_DONE, AppendToLog(WriteRunLog(temp, L"second run \u00fc\r\n").c_str(), log.c_str()));

    const std::string bytes = ReadFileBytes(log);
    // Stops the test here, because size() - 2 below is unsigned and would wrap for a shorter file.
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ('\xFF', bytes[0]);
    EXPECT_EQ('\xFE', bytes[1]);
    // Behind the mark the two runs have 11 and 14 characters, so a log of 52 bytes gives (52 - 2)
    // / 2 = 25. A second mark would show up as an extra character between them.
    EXPECT_EQ(L"first run\r\nsecond run \u00fc\r\n",
              std::wstring(reinterpret_cast<const wchar_t*>(bytes.data() + 2), (bytes.size() - 2) / 2));
}

TEST(SetupLogTest, NothingIsWrittenThroughALinkOrASecondName)
{
    ScopedTempDirectory temp;
    const std::wstring victim = temp.Path() + L"victim.txt";
    WriteFileText(victim, kVictimText);
    const std::wstring elsewhere = temp.Path() + L"elsewhere";
    ASSERT_TRUE(CreateDirectoryW(elsewhere.c_str(), nullptr));
    const std::wstring userFolder = temp.Path() + L"made by a user";
    ASSERT_TRUE(CreateDirectoryW(userFolder.c_str(), nullptr));
    // A linked folder whose setup.log links on to the victim; a log that is
    // a link itself; one that is a second name of the victim; one that links
    // to a file not there yet.
    ScopedUnixLink linkedFolder(temp.Path() + L"Norvik Ventalo", elsewhere);
    // Made through the real folder, so that the log's path crosses two links: first the folder,
    // then the file.
    ScopedUnixLink logInLinkedFolder(elsewhere + L"\\setup.log", victim);
    ScopedUnixLink logLink(userFolder + L"\\link.log", victim);
    ScopedUnixLink danglingLog(userFolder + L"\\dangling.log", temp.Path() + L"new victim.txt");
    ASSERT_TRUE(linkedFolder.IsMade() && logInLinkedFolder.IsMade() && logLink.IsMade() && danglingLog.IsMade());
    ASSERT_TRUE(CreateHardLinkW((userFolder + L"\\second name.log").c_str(), victim.c_str(), nullptr));
    const std::wstring runLog = WriteRunLog(temp, L"a run\r\n");

    // The last path asks for a folder that is missing behind the linked one; the check for Logs at
    // the end shows that it was not made on the way to the refusal.
    for (const std::wstring& log : {temp.Path() + L"Norvik Ventalo\\setup.log", userFolder + L"\\link.log",
                                    userFolder + L"\\second name.log", userFolder + L"\\dangling.log",
                                    temp.Path() + L"Norvik Ventalo\\Logs\\setup.log"}) {
        EXPECT_EQ(HELPER_PATH_NOT_TRUSTED, AppendToLog(runLog.c_str(), log.c_str())) << ::testing::PrintToString(log);
    }
    // Read once after all the attempts: text appended through any of the three names that lead to
    // the victim would show here.
    EXPECT_EQ(kVictimText, ReadFileBytes(victim));
    EXPECT_FALSE(FileExists(temp.Path() + L"new victim.txt"));
    EXPECT_FALSE(FileExists(elsewhere + L"\\Logs"));
}

TEST(SettingsKeyAccessTest, TheKeyGetsItsOwnProtectedRights)
{
    struct KeyRemover {
        // Runs on leaving the test, also after a failed ASSERT, so the key does not stay for other
        // tests.
        ~KeyRemover() { RegDeleteKeyExW(HKEY_LOCAL_MACHINE, VENTALO_KEY_PATH, kView, 0); }
#ifdef _WIN64
        // The registry view follows the bitness of the test program; deleting and opening both use
        // it, so they reach the same key.
        const REGSAM kView = KEY_WOW64_64KEY;
#else
        const REGSAM kView = KEY_WOW64_32KEY;
#endif
    } removeKey;
    // The call below must start without the key, or rights left by an earlier run could pass for
    // its work. The result is ignored, as the key may well not exist.
    RegDeleteKeyExW(HKEY_LOCAL_MACHINE, VENTALO_KEY_PATH, removeKey.kView, 0);

    ASSERT_EQ(HELPER_DONE, SecureSettingsKey());

    CRegistryKey key;
    // READ_CONTROL is enough to read the owner and the access list.
    ASSERT_EQ(ERROR_SUCCESS,
              RegOpenKeyExW(HKEY_LOCAL_MACHINE, VENTALO_KEY_PATH, 0, READ_CONTROL | removeKey.kView, key.receive()));
    BYTE buffer[4096];
    // Holds the buffer's size going in and the descriptor's size coming out; a descriptor over
    // 4096 bytes would fail the next call rather than be cut short.
    DWORD size = sizeof(buffer);
    ASSERT_EQ(ERROR_SUCCESS, RegGetKeySecurity(key.get(), OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION,
                                               buffer, &size));
    CLocalMemory text;
    ASSERT_TRUE(ConvertSecurityDescriptorToStringSecurityDescriptorW(
        buffer, SDDL_REVISION_1, OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION,
        reinterpret_cast<LPWSTR*>(text.receive()), nullptr));
    // Compares text, not meaning: the constant has to be spelled as Windows writes a descriptor
    // back, with the same order of entries and the same short names, or equal rights would still
    // fail.
    EXPECT_STREQ(kSettingsKeySecurity, static_cast<const wchar_t*>(text.get()));
}
