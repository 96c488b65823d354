// The access rights the setup gives the installation directory, read back
// through the system's own security calls. Wine keeps no access lists on
// files (it derives them from Unix modes), so what a directory holds after
// the setup cannot be read back there; the rights themselves are checked
// here, and that the helper applies them without failing.
#include <windows.h>
#include <aclapi.h>
#include <sddl.h>

#include <gtest/gtest.h>

#include "DirectoryAccess.h"
#include "TrustedPath.h"
#include "ScopedHandles.h"
#include "TestPaths.h"
#include "UnixShell.h"

namespace {

// What ordinary users must never be able to do in the directory: add or
// change a file the service would run, or take the directory over.
const DWORD kWriteRights = FILE_WRITE_DATA | FILE_APPEND_DATA | FILE_WRITE_EA | FILE_WRITE_ATTRIBUTES |
                           FILE_DELETE_CHILD | DELETE | WRITE_DAC | WRITE_OWNER;

// Gives a SID a fixed size, so that it can be returned by value and needs no freeing.
// SECURITY_MAX_SID_SIZE has room for the longest SID there is.
struct Sid {
    BYTE bytes[SECURITY_MAX_SID_SIZE];
};

Sid WellKnown(WELL_KNOWN_SID_TYPE type)
{
    // The size goes in as the capacity of the buffer and comes back as the length of the SID. The
    // check is an EXPECT because ASSERT returns without a value, which does not compile in a
    // function that returns one.
    Sid sid = {};
    DWORD size = sizeof(sid.bytes);
    EXPECT_TRUE(CreateWellKnownSid(type, nullptr, sid.bytes, &size));
    return sid;
}

class InstallDirectorySecurityTest : public ::testing::Test {
protected:
    // Turns the security string into a binary descriptor that the tests then take apart. The fatal
    // assertions keep a test body from running on a descriptor that could not be parsed.
    void SetUp() override
    {
        ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorW(
            kInstallDirectorySecurity, SDDL_REVISION_1, reinterpret_cast<PSECURITY_DESCRIPTOR*>(m_descriptor.receive()),
            nullptr));
        BOOL present = FALSE;
        BOOL defaulted = FALSE;
        ASSERT_TRUE(GetSecurityDescriptorDacl(m_descriptor.get(), &present, &m_dacl, &defaulted));
        // A descriptor without a DACL, or with a null one, grants everyone full access. Stopping
        // here also keeps the tests from reading AceCount through a null pointer.
        ASSERT_TRUE(present && m_dacl);
    }

    // The rights the DACL allows the SID, and whether each ACE that names it
    // is an inherited-by-all allow ACE.
    DWORD AllowedTo(const Sid& sid, bool* inheritedByAll) const
    {
        // Collects the rights by OR over the entries that name exactly this SID; group membership
        // is not resolved. A SID with no entry yields 0 and leaves the flag true, which is how the
        // rows for Everyone and Creator Owner pass.
        DWORD mask = 0;
        *inheritedByAll = true;
        for (DWORD index = 0; index < m_dacl->AceCount; ++index) {
            ACE_HEADER* header = nullptr;
            EXPECT_TRUE(GetAce(m_dacl, index, reinterpret_cast<void**>(&header)));
            EXPECT_EQ(ACCESS_ALLOWED_ACE_TYPE, header->AceType) << "allow entries only, nothing to order";
            // SidStart is merely the first DWORD of a SID that runs on past the end of the
            // structure, so its address is compared and not its value.
            ACCESS_ALLOWED_ACE* ace = reinterpret_cast<ACCESS_ALLOWED_ACE*>(header);
            if (!EqualSid(&ace->SidStart, const_cast<BYTE*>(sid.bytes)))
                continue;
            // The mask is taken as written in the entry. A generic right such as GENERIC_ALL is
            // not mapped to file rights here and would fail the comparison with FILE_ALL_ACCESS.
            mask |= ace->Mask;
            *inheritedByAll = *inheritedByAll && (header->AceFlags & (OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE)) ==
                                                     (OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE);
        }
        return mask;
    }

    // Owns the memory of the whole descriptor. m_dacl points into it, so it must not be used once
    // this is released.
    CLocalMemory m_descriptor;
    PACL m_dacl = nullptr;
};

}  // namespace

TEST_F(InstallDirectorySecurityTest, NothingAboveTheDirectoryCanWidenIt)
{
    SECURITY_DESCRIPTOR_CONTROL control = 0;
    DWORD revision = 0;
    ASSERT_TRUE(GetSecurityDescriptorControl(m_descriptor.get(), &control, &revision));
    EXPECT_TRUE(control & SE_DACL_PROTECTED) << "inherits nothing from its parent";
    PSID owner = nullptr;
    BOOL defaulted = FALSE;
    ASSERT_TRUE(GetSecurityDescriptorOwner(m_descriptor.get(), &owner, &defaulted));
    ASSERT_NE(nullptr, owner);
    // The owner matters as much as the entries: Windows lets the owner of an object rewrite its
    // DACL, whatever the DACL says.
    Sid administrators = WellKnown(WinBuiltinAdministratorsSid);
    EXPECT_TRUE(EqualSid(owner, administrators.bytes)) << "owned by Administrators, not by whoever made it";
    EXPECT_EQ(3u, m_dacl->AceCount) << "SYSTEM, Administrators and Users; nobody else";
}

TEST_F(InstallDirectorySecurityTest, EachPrincipalHasItsRightsOnEverythingBelow)
{
    // Bits in "required" must all be present and bits in "forbidden" all absent. A row with 0 as
    // required passes that half with any mask, so it checks the forbidden half and the
    // inheritance.
    const struct {
        const char* name;
        WELL_KNOWN_SID_TYPE sid;
        DWORD required;
        DWORD forbidden;
    } cases[] = {
        {"SYSTEM", WinLocalSystemSid, FILE_ALL_ACCESS, 0},
        {"Administrators", WinBuiltinAdministratorsSid, FILE_ALL_ACCESS, 0},
        {"Users", WinBuiltinUsersSid, FILE_GENERIC_READ | FILE_GENERIC_EXECUTE, kWriteRights},
        {"Everyone", WinWorldSid, 0, kWriteRights},
        {"Authenticated Users", WinAuthenticatedUserSid, 0, kWriteRights},
        {"Creator Owner", WinCreatorOwnerSid, 0, kWriteRights},
    };
    for (const auto& expected : cases) {
        bool inheritedByAll = false;
        const DWORD mask = AllowedTo(WellKnown(expected.sid), &inheritedByAll);
        // Masking first makes this an "at least" check: rights beyond the required ones do not
        // fail it, and the forbidden mask on the next line catches the harmful extras.
        EXPECT_EQ(expected.required, mask & expected.required) << expected.name;
        EXPECT_EQ(0u, mask & expected.forbidden) << expected.name;
        EXPECT_TRUE(inheritedByAll) << expected.name << ": files and folders below get the same";
    }
}

TEST(SecureDirectoryTest, AppliesToADirectoryMadeOrFoundAndRefusesALink)
{
    ScopedTempDirectory temp;
    const std::wstring existing = temp.Path() + L"Norvik Ventalo";
    ASSERT_TRUE(CreateDirectoryW(existing.c_str(), nullptr));
    temp.Touch(L"Norvik Ventalo\\VentaloSrv.exe");
    EXPECT_EQ(HELPER_DONE, SecureDirectory(existing.c_str()));
    // Neither "Norvik" nor the folder below it exists yet, so the helper has to create two levels.
    const std::wstring missing = temp.Path() + L"Norvik\\Norvik Ventalo";
    EXPECT_EQ(HELPER_DONE, SecureDirectory(missing.c_str()));
    EXPECT_TRUE(FileExists(missing + L"\\"));

    const std::wstring target = temp.Path() + L"attacker";
    ASSERT_TRUE(CreateDirectoryW(target.c_str(), nullptr));
    ScopedUnixLink link(temp.Path() + L"Ventalo", target);
    ASSERT_TRUE(link.IsMade());
    // The link is refused both as the directory itself and, in the next call, as a parent of it.
    // The last check looks in the link's target, where a folder created through the link would
    // show up.
    EXPECT_EQ(HELPER_PATH_NOT_TRUSTED, SecureDirectory((temp.Path() + L"Ventalo").c_str()));
    EXPECT_EQ(HELPER_PATH_NOT_TRUSTED, SecureDirectory((temp.Path() + L"Ventalo\\Norvik Ventalo").c_str()));
    EXPECT_FALSE(FileExists(target + L"\\Norvik Ventalo"));
}

TEST(SecureDirectoryTest, ALinkAlreadyInTheDirectoryIsRefused)
{
    ScopedTempDirectory temp;
    const std::wstring directory = temp.Path() + L"Norvik Ventalo";
    ASSERT_TRUE(CreateDirectoryW(directory.c_str(), nullptr));
    temp.Touch(L"elsewhere.exe");
    // The directory itself is an ordinary one and the link is an entry inside it, so the refusal
    // depends on the helper looking at the contents. A plain file of the same name is accepted in
    // the test above.
    ScopedUnixLink planted(directory + L"\\VentaloSrv.exe", temp.Path() + L"elsewhere.exe");
    ASSERT_TRUE(planted.IsMade());
    EXPECT_EQ(HELPER_PATH_NOT_TRUSTED, SecureDirectory(directory.c_str()));
}
