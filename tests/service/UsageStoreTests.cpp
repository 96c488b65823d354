/*
 * Checks how usage times are loaded from the registry, clamped, compared, added and saved back.
 * Stored values go in through a ScopedSettingsRoot, LoadUsageTimes folds them into a UsageTimes
 * record in place, and the tests compare the whole record, so the record must hold sensible
 * contents before the call. Saving is checked the other way round: the Save functions write, and
 * the root or a HardenedKey reads the numbers back. The comparison and addition tests work on
 * plain numbers and set up no key.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScopedHandles.h"
#include "SettingsStore.h"
#include "TestSettings.h"
#include "UsageStore.h"
#include "UsageTimesMatchers.h"
#include "VentaloNames.h"

namespace {

struct Stored {
    const wchar_t* name;
    DWORD type;
    // Kept as raw bytes so that a case can store types and lengths that Dword cannot. For example
    // {'7', 0, 0, 0} under REG_SZ is the UTF-16 text "7" with its terminator, and loads as the
    // number 7, not as the four-byte integer 55.
    std::vector<BYTE> bytes;
};

Stored Dword(const wchar_t* name, DWORD value)
{
    // Lowest byte first, the layout of a REG_DWORD. 1500 is 0x05DC, so it is stored as DC 05 00
    // 00.
    return {name, REG_DWORD, {BYTE(value), BYTE(value >> 8), BYTE(value >> 16), BYTE(value >> 24)}};
}

struct LoadCase {
    const char* description;
    std::vector<Stored> stored;
    // Lists the postponement before the threshold, while many cases store the threshold first, so
    // match values by field and not by position.
    UsageTimes expected;  // Passed h:m, Deferred h:m, Reminding h:m, Checked h:m
};


}  // namespace

// The postponement and the reminder point are limited by the threshold after it has been clamped
// itself. Take a stored threshold of 10:30 and a reminder point of 2:05: hours 2 are raised to 10,
// the hours are now equal, so minutes 5 are raised to 30 and the result is 10:30. With a reminder
// point of 12:05 the hours already lie past the threshold, so the 5 minutes stay.
TEST(LoadUsageTimes, ClampsEachValueAgainstTheFieldsAsTheyStand)
{
    // A clamp belongs to reading a value, so a missing value is not adjusted. With a threshold of
    // 0:01 and no stored postponement, the default 5:00 stays although it is larger. In the same
    // way hours 0 alone leave 0:00, and only a stored minutes value of 0 turns it into 0:01. A
    // value of an unusable type or length counts as missing too: six bytes of binary leave the
    // threshold at 1500, and a stored reminder point of 7 hours is therefore lifted to 1500.
    const std::vector<LoadCase> cases = {
        {"nothing stored keeps the defaults", {}, {0, 0, 5, 0, 1500, 0, 1500, 0}},
        {"plain values",
         {Dword(VALUE_PASSED_HOURS, 12), Dword(VALUE_PASSED_MINUTES, 34), Dword(VALUE_REMINDING_HOURS, 100),
          Dword(VALUE_REMINDING_MINUTES, 20), Dword(VALUE_DEFERRED_HOURS, 7), Dword(VALUE_DEFERRED_MINUTES, 15),
          Dword(VALUE_CHECKED_HOURS, 120), Dword(VALUE_CHECKED_MINUTES, 40)},
         {12, 34, 7, 15, 100, 20, 120, 40}},
        {"threshold 0:00 becomes 0:01",
         {Dword(VALUE_REMINDING_HOURS, 0), Dword(VALUE_REMINDING_MINUTES, 0)},
         {0, 0, 5, 0, 0, 1, 1500, 0}},
        {"threshold hours 0 with the minutes missing stays 0:00",
         {Dword(VALUE_REMINDING_HOURS, 0)},
         {0, 0, 5, 0, 0, 0, 1500, 0}},
        {"postponement 0:00 becomes 0:01",
         {Dword(VALUE_DEFERRED_HOURS, 0), Dword(VALUE_DEFERRED_MINUTES, 0)},
         {0, 0, 0, 1, 1500, 0, 1500, 0}},
        {"postponement hours 0 with the minutes missing stays 0:00",
         {Dword(VALUE_DEFERRED_HOURS, 0)},
         {0, 0, 0, 0, 1500, 0, 1500, 0}},
        {"postponement above the threshold becomes the threshold",
         {Dword(VALUE_REMINDING_HOURS, 3), Dword(VALUE_DEFERRED_HOURS, 10)},
         {0, 0, 3, 0, 3, 0, 1500, 0}},
        {"reminder point below the threshold becomes the threshold",
         {Dword(VALUE_REMINDING_HOURS, 10), Dword(VALUE_REMINDING_MINUTES, 30), Dword(VALUE_CHECKED_HOURS, 2),
          Dword(VALUE_CHECKED_MINUTES, 5)},
         {0, 0, 5, 0, 10, 30, 10, 30}},
        {"reminder point minutes are free when its hours lie past the threshold",
         {Dword(VALUE_REMINDING_HOURS, 10), Dword(VALUE_REMINDING_MINUTES, 30), Dword(VALUE_CHECKED_HOURS, 12),
          Dword(VALUE_CHECKED_MINUTES, 5)},
         {0, 0, 5, 0, 10, 30, 12, 5}},
        {"minutes above 59 become 59",
         {Dword(VALUE_PASSED_MINUTES, 75), Dword(VALUE_REMINDING_MINUTES, 75), Dword(VALUE_DEFERRED_MINUTES, 99),
          Dword(VALUE_CHECKED_HOURS, 2000), Dword(VALUE_CHECKED_MINUTES, 60)},
         {0, 59, 5, 59, 1500, 59, 2000, 59}},
        {"reminder point minutes lifted to the threshold's, then cut at 59",
         {Dword(VALUE_REMINDING_MINUTES, 30), Dword(VALUE_CHECKED_MINUTES, 75)},
         {0, 0, 5, 0, 1500, 30, 1500, 59}},
        {"a missing threshold leaves 1500 in force for the other clamps",
         {Dword(VALUE_DEFERRED_HOURS, 2000), Dword(VALUE_CHECKED_HOURS, 10)},
         {0, 0, 1500, 0, 1500, 0, 1500, 0}},
        {"threshold 0:01 lifts a reminder point of 0:00",
         {Dword(VALUE_REMINDING_HOURS, 0), Dword(VALUE_REMINDING_MINUTES, 0), Dword(VALUE_CHECKED_HOURS, 0),
          Dword(VALUE_CHECKED_MINUTES, 0)},
         {0, 0, 5, 0, 0, 1, 0, 1}},
        {"four bytes of binary are a number, a string is the decimal number it holds",
         {{VALUE_PASSED_HOURS, REG_BINARY, {0x2A, 0, 0, 0}}, {VALUE_PASSED_MINUTES, REG_SZ, {'7', 0, 0, 0}},
          {VALUE_REMINDING_HOURS, REG_SZ, {'2', 0, '0', 0, '0', 0, 0, 0}}},
         {42, 7, 5, 0, 200, 0, 1500, 0}},
        {"a string that is no number, and binary of three bytes, count as missing",
         {{VALUE_PASSED_HOURS, REG_SZ, {'a', 0, 'b', 0, 'c', 0, 0, 0}}, {VALUE_PASSED_MINUTES, REG_BINARY, {9, 0, 0}},
          {VALUE_CHECKED_HOURS, REG_SZ, {' ', 0, '1', 0, '2', 0, 0, 0}}},
         {0, 0, 5, 0, 1500, 0, 1500, 0}},
        {"values longer than four bytes are not read",
         {{VALUE_PASSED_HOURS, REG_QWORD, {9, 0, 0, 0, 0, 0, 0, 0}},
          {VALUE_REMINDING_HOURS, REG_BINARY, {'1', 0, '2', 0, 0, 0}},
          Dword(VALUE_CHECKED_HOURS, 7)},
         {0, 0, 5, 0, 1500, 0, 1500, 0}},
    };
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.description);
        // Constructed anew for each case, because a value left over from an earlier case would
        // hide the difference between a missing value and a stored one.
        ScopedSettingsRoot root;
        for (const Stored& s : c.stored)
            root.SetRaw(s.name, s.type, s.bytes.data(), static_cast<DWORD>(s.bytes.size()));
        // Fields with no usable stored value show through from here, which is where the 5:00 and
        // 1500:00 in the expected records come from.
        UsageTimes times = kDefaultUsageTimes;
        LoadUsageTimes(&times);
        EXPECT_EQ(c.expected, times);
    }
}

TEST(LoadUsageTimes, UnreadableValuesKeepTheRecordsPreviousContents)
{
    ScopedSettingsRoot root;
    root.SetDword(VALUE_PASSED_HOURS, 9);
    root.SetDword(VALUE_DEFERRED_HOURS, 50);  // clamped against the record's threshold of 40
    // Each field differs from its default, so a load that fell back to the defaults would be
    // noticed. Passed goes from 1:02 to 9:02 and the postponement from 3:04 to 40:04, since 50 is
    // above the threshold's 40 hours; the minutes have no stored value and stay.
    UsageTimes times = {1, 2, 3, 4, 40, 6, 70, 8};
    LoadUsageTimes(&times);
    EXPECT_EQ((UsageTimes{9, 2, 40, 4, 40, 6, 70, 8}), times);

    // With no key at all the load must leave the entire record alone, not reset it.
    root.DeleteKey();
    UsageTimes untouched = {1, 2, 3, 4, 40, 6, 70, 8};
    times = untouched;
    LoadUsageTimes(&times);
    EXPECT_EQ(untouched, times);
}

// Due means that the passed time has reached the reminder point, equality included. Minutes count
// only when the hours are equal: 1501:00 is due against 1500:30 although 0 is less than 30, and
// 0:59 is not due against 1:00.
TEST(IsReminderDue, ComparesHoursFirstThenMinutes)
{
    struct DueCase {
        DWORD passedHours, passedMinutes, checkedHours, checkedMinutes;
        bool due;
    };
    const DueCase cases[] = {
        {1499, 59, 1500, 0, false}, {1500, 0, 1500, 0, true}, {1500, 1, 1500, 0, true},
        {1501, 0, 1500, 30, true},  {1500, 29, 1500, 30, false}, {0, 59, 1, 0, false},
    };
    for (const DueCase& c : cases) {
        UsageTimes t = kDefaultUsageTimes;
        t.PassedHours = c.passedHours;
        t.PassedMinutes = c.passedMinutes;
        t.CheckedHours = c.checkedHours;
        t.CheckedMinutes = c.checkedMinutes;
        // Comparing with FALSE turns the BOOL result into a bool, so any nonzero result counts as
        // due.
        EXPECT_EQ(c.due, IsReminderDue(t) != FALSE)
            << c.passedHours << ":" << c.passedMinutes << " vs " << c.checkedHours << ":" << c.checkedMinutes;
    }
}

// Added minutes may exceed 59: 0:30 plus 0:150 is 180 minutes, or 3:00. The largest result is
// 0xFFFFFFFF:59, and a sum beyond it stops there instead of wrapping round to small hours. The
// carry counts towards that limit: 0xFFFFFFFE:30 plus 0:45 still fits as 0xFFFFFFFF:15, while
// 0xFFFFFFFE:30 plus 1:30 would need one hour more and ends at the top. Reaching the top hour
// alone does not force the minutes to 59, as 0xFFFFFFFF:00 plus nothing shows.
TEST(AddTime, CarriesTheMinutesAndHoldsAtTheTop)
{
    struct AddCase {
        DWORD hours, minutes, addHours, addMinutes;
        DWORD sumHours, sumMinutes;
    };
    const AddCase cases[] = {
        {12, 50, 5, 20, 18, 10},
        {6, 59, 0, 1, 7, 0},
        {0, 0, 0, 0, 0, 0},
        {0, 30, 0, 150, 3, 0},
        {0xFFFFFFFE, 59, 0, 1, 0xFFFFFFFF, 0},
        {0xFFFFFFFF, 58, 0, 1, 0xFFFFFFFF, 59},
        {0xFFFFFFFF, 59, 0, 1, 0xFFFFFFFF, 59},
        {0xFFFFFFFF, 0, 0, 0, 0xFFFFFFFF, 0},
        {0xFFFFFFFE, 30, 0, 45, 0xFFFFFFFF, 15},
        {0xFFFFFFFE, 30, 1, 30, 0xFFFFFFFF, 59},
        {0xFFFFFFFE, 30, 5, 10, 0xFFFFFFFF, 59},
        {0xFFFFFFFF, 59, 0xFFFFFFFF, 59, 0xFFFFFFFF, 59},
        {0, 0, 0xFFFFFFFF, 59, 0xFFFFFFFF, 59},
        {1, 0, 0xFFFFFFFF, 0, 0xFFFFFFFF, 59},
    };
    for (const AddCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hours << ":" << c.minutes << " + " << c.addHours << ":"
                                        << c.addMinutes);
        DWORD hours = 0, minutes = 0;
        AddTime(c.hours, c.minutes, c.addHours, c.addMinutes, &hours, &minutes);
        EXPECT_EQ(c.sumHours, hours);
        EXPECT_EQ(c.sumMinutes, minutes);
    }
}

TEST(SaveUsageValues, WritesDwordsAndLosesThemSilentlyWithoutTheKey)
{
    ScopedSettingsRoot root;
    SavePassedTime(12, 34);
    SaveCheckedTime(1505, 20);
    SaveAllowReminding(TRUE);
    DWORD value = 0;
    ASSERT_TRUE(root.GetDword(VALUE_PASSED_HOURS, &value));
    EXPECT_EQ(12u, value);
    ASSERT_TRUE(root.GetDword(VALUE_PASSED_MINUTES, &value));
    EXPECT_EQ(34u, value);
    ASSERT_TRUE(root.GetDword(VALUE_CHECKED_HOURS, &value));
    EXPECT_EQ(1505u, value);
    ASSERT_TRUE(root.GetDword(VALUE_CHECKED_MINUTES, &value));
    EXPECT_EQ(20u, value);
    ASSERT_TRUE(root.GetDword(VALUE_ALLOW_REMINDING, &value));
    EXPECT_EQ(1u, value);
    // Saved as TRUE before, so the 0 read next proves that the old value was overwritten and not
    // merely absent.
    SaveAllowReminding(FALSE);
    ASSERT_TRUE(root.GetDword(VALUE_ALLOW_REMINDING, &value));
    EXPECT_EQ(0u, value);

    // The service never creates the key: without it writes go nowhere.
    root.DeleteKey();
    SavePassedTime(1, 2);
    SaveCheckedTime(3, 4);
    SaveAllowReminding(TRUE);
    EXPECT_FALSE(root.KeyExists());
}

namespace {

// The key's access list replaced by one entry that grants the current user
// exactly the given rights, as a setup hardening the key for the service's
// account would; the original list comes back at the end. The handle kept
// open to the key was opened before, with every right, so the test can still
// read what was written and restore the list.
class HardenedKey {
public:
    HardenedKey(const std::wstring& keyPath, REGSAM rights)
    {
        // The checks here are EXPECT because the fatal ASSERT macros return from the function and
        // cannot be used in a constructor. Grant is a separate void function so that it can use
        // them. The path is opened under HKEY_CURRENT_USER and must be relative to it.
        EXPECT_EQ(ERROR_SUCCESS, RegOpenKeyExW(HKEY_CURRENT_USER, keyPath.c_str(), 0,
                                               KEY_ALL_ACCESS | WRITE_DAC | READ_CONTROL, m_key.receive()));
        DWORD cbOriginal = 0;
        // Called with no buffer just to learn the size; the second call fetches the list into a
        // buffer of that length.
        RegGetKeySecurity(m_key.get(), DACL_SECURITY_INFORMATION, NULL, &cbOriginal);
        m_original.resize(cbOriginal);
        EXPECT_EQ(ERROR_SUCCESS, RegGetKeySecurity(m_key.get(), DACL_SECURITY_INFORMATION, m_original.data(),
                                                   &cbOriginal));
        Grant(rights);
    }
    ~HardenedKey()
    {
        // Restores only when the key was opened and its list was read, since otherwise there is
        // nothing valid to put back.
        if (m_key && !m_original.empty())
            RegSetKeySecurity(m_key.get(), DACL_SECURITY_INFORMATION, m_original.data());
    }
    // A copy would restore the list a second time, so copying is ruled out.
    HardenedKey(const HardenedKey&) = delete;
    HardenedKey& operator=(const HardenedKey&) = delete;

    DWORD Get(const wchar_t* name) const
    {
        // Starts at a number that no test here writes, so a value that was never stored is told
        // apart from a stored 0.
        DWORD value = 0xFFFFFFFF, type = 0, size = sizeof(value);
        RegQueryValueExW(m_key.get(), name, NULL, &type, reinterpret_cast<BYTE*>(&value), &size);
        return value;
    }

private:
    void Grant(REGSAM rights)
    {
        CKernelHandle token;
        ASSERT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, token.receive()));
        DWORD cbUser = 0;
        // The first call reports the needed size. The SID taken from the result points into the
        // user buffer, which therefore has to live until the entry has been added.
        GetTokenInformation(token.get(), TokenUser, NULL, 0, &cbUser);
        std::vector<BYTE> user(cbUser);
        ASSERT_TRUE(GetTokenInformation(token.get(), TokenUser, user.data(), cbUser, &cbUser));
        PSID pSid = reinterpret_cast<TOKEN_USER*>(user.data())->User.Sid;

        // Room for the list header, one entry and the SID. ACCESS_ALLOWED_ACE already contains the
        // first DWORD of the SID, so the sum is slightly more than the entry needs.
        std::vector<BYTE> acl(sizeof(ACL) + sizeof(ACCESS_ALLOWED_ACE) + GetLengthSid(pSid));
        PACL pAcl = reinterpret_cast<PACL>(acl.data());
        ASSERT_TRUE(InitializeAcl(pAcl, static_cast<DWORD>(acl.size()), ACL_REVISION));
        ASSERT_TRUE(AddAccessAllowedAce(pAcl, ACL_REVISION, rights, pSid));
        SECURITY_DESCRIPTOR sd;
        ASSERT_TRUE(InitializeSecurityDescriptor(&sd, SECURITY_DESCRIPTOR_REVISION));
        // The descriptor refers to the list by pointer, so acl must stay alive until
        // RegSetKeySecurity has returned. The TRUE marks the list as present; without it the
        // descriptor would carry no access list.
        ASSERT_TRUE(SetSecurityDescriptorDacl(&sd, TRUE, pAcl, FALSE));
        ASSERT_EQ(ERROR_SUCCESS, RegSetKeySecurity(m_key.get(), DACL_SECURITY_INFORMATION, &sd));
    }

    CRegistryKey m_key;
    std::vector<BYTE> m_original;
};

}  // namespace

// The service asks for what it uses: query to read a value, set to write one.
// A key that grants it exactly that (or only set, for the writes) works;
// asking for full access would be refused.
TEST(SaveUsageValues, WorkOnAKeyGrantingOnlyWhatTheServiceUses)
{
    struct RightsCase {
        const char* description;
        REGSAM rights;
        // Whether loading should succeed. With set access only, reads fail and the record keeps
        // its defaults, yet the writes must still arrive.
        bool reads;
    };
    const RightsCase cases[] = {
        {"query and set value", KEY_QUERY_VALUE | KEY_SET_VALUE, true},
        {"set value only", KEY_SET_VALUE, false},
    };
    for (const RightsCase& c : cases) {
        SCOPED_TRACE(c.description);
        ScopedSettingsRoot root;
        // Stored while the key still has its original access list. 12 and 100 differ from the
        // defaults 0 and 1500, so a successful load can be told from a refused one.
        root.SetDword(VALUE_PASSED_HOURS, 12);
        root.SetDword(VALUE_REMINDING_HOURS, 100);
        root.SetDword(VALUE_ALLOW_REMINDING, 1);
        // Declared after root and so destroyed before it, which puts the original access list back
        // before the root's own destructor runs.
        HardenedKey key(root.KeyPath(), c.rights);
        // A failed ASSERT inside Grant leaves only Grant, so the test has to ask for it here and
        // stop.
        ASSERT_FALSE(testing::Test::HasFatalFailure());
        HKEY hFull = NULL;
        // Confirms that the narrowed list is in force. If full access were still granted, the
        // checks below would pass without proving anything about the rights requested.
        ASSERT_EQ(ERROR_ACCESS_DENIED, RegOpenKeyExW(g_hSettingsRoot, kVentaloKeyPath, 0, KEY_ALL_ACCESS, &hFull))
            << "the key is hardened";

        UsageTimes times = kDefaultUsageTimes;
        LoadUsageTimes(&times);
        DWORD allow = 0;
        EXPECT_EQ(c.reads, ReadRegistryDword(VALUE_ALLOW_REMINDING, &allow) != FALSE);
        if (c.reads)
            EXPECT_EQ((UsageTimes{12, 0, 5, 0, 100, 0, 1500, 0}), times);
        else
            EXPECT_EQ(kDefaultUsageTimes, times);

        SavePassedTime(21, 22);
        SaveCheckedTime(1505, 20);
        SaveAllowReminding(FALSE);
        // Read through the handle opened before the rights were narrowed, because access is
        // checked when a key is opened. That makes the written values visible even in the case
        // that grants set access only.
        EXPECT_EQ(21u, key.Get(VALUE_PASSED_HOURS));
        EXPECT_EQ(22u, key.Get(VALUE_PASSED_MINUTES));
        EXPECT_EQ(1505u, key.Get(VALUE_CHECKED_HOURS));
        EXPECT_EQ(20u, key.Get(VALUE_CHECKED_MINUTES));
        EXPECT_EQ(0u, key.Get(VALUE_ALLOW_REMINDING));
    }
}

// The names the setup and the manager use, written out here rather than taken
// from the product's own names: every value is read and written under them.
TEST(SharedValues, AreReadAndWrittenUnderTheirStoredNames)
{
    ScopedSettingsRoot root;
    // The numbers are all different, so two swapped names would show up. They also pass the clamps
    // unchanged: the postponement 2:16 is below the threshold 3:14, and the reminder point 17:18
    // is above it.
    const struct {
        const wchar_t* name;
        DWORD value;
    } stored[] = {
        {L"PassedHours", 11},     {L"PassedMinutes", 12},  {L"RemindingHours", 3},
        {L"RemindingMinutes", 14}, {L"DeferredHours", 2},   {L"DeferredMinutes", 16},
        {L"CheckedHours", 17},    {L"CheckedMinutes", 18}, {L"AllowReminding", 1},
    };
    for (const auto& s : stored)
        root.SetDword(s.name, s.value);
    UsageTimes times = kDefaultUsageTimes;
    LoadUsageTimes(&times);
    EXPECT_EQ((UsageTimes{11, 12, 2, 16, 3, 14, 17, 18}), times);
    DWORD allow = 0;
    EXPECT_TRUE(ReadRegistryDword(L"AllowReminding", &allow));
    EXPECT_EQ(1u, allow);
    root.SetString(L"InstalledDir", L"C:\\Apps\\X\\");
    wchar_t dir[MAX_PATH] = L"";
    EXPECT_TRUE(ReadInstalledDir(dir));
    // The directory comes back exactly as stored, with its trailing backslash.
    EXPECT_STREQ(L"C:\\Apps\\X\\", dir);

    SavePassedTime(21, 22);
    SaveCheckedTime(23, 24);
    SaveAllowReminding(FALSE);
    // Each number differs from the one stored under the same name above, so a save that went to
    // another name would leave the old value and fail.
    const struct {
        const wchar_t* name;
        DWORD value;
    } written[] = {{L"PassedHours", 21}, {L"PassedMinutes", 22}, {L"CheckedHours", 23}, {L"CheckedMinutes", 24},
                   {L"AllowReminding", 0}};
    for (const auto& w : written) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(w.name)));
        DWORD value = 0xFFFFFFFF;
        EXPECT_TRUE(root.GetDword(w.name, &value));
        EXPECT_EQ(w.value, value);
    }
}
