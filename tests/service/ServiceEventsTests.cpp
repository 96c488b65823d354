#include <aclapi.h>
#include <sddl.h>
#include <gtest/gtest.h>

#include <vector>

#include "EventSignal.h"
#include "FakeServicePlatform.h"
#include "ScopedHandles.h"
#include "ServiceEvents.h"
#include "TestSettings.h"
#include "UsageClock.h"
#include "VentaloNames.h"

namespace {

HANDLE* Slots(ServiceEvents& events, int index)
{
    HANDLE* slots[] = {&events.hFuncEnable, &events.hFuncDisable, &events.hRemindLater,
                       &events.hTimeReset,  &events.hTimeUpdate,  &events.hConfigUpdate};
    return slots[index];
}

// Written out as the manager and other programs know them, not taken from the
// product's names.
const wchar_t* const kNames[] = {
    L"Global\\Norvik Ventalo Func Enable Event", L"Global\\Norvik Ventalo Func Disable Event",
    L"Global\\Norvik Ventalo Remind Later Event", L"Global\\Norvik Ventalo Time Reset Event",
    L"Global\\Norvik Ventalo Time Update Event", L"Global\\Norvik Ventalo Config Update Event"};

}  // namespace

TEST(CreateServiceEvents, GrantsEveryoneExactlySetAndWait)
{
    ServiceEvents events{};
    ASSERT_TRUE(CreateServiceEvents(&events));
    SID_IDENTIFIER_AUTHORITY world = SECURITY_WORLD_SID_AUTHORITY;
    CAllocatedSid everyone;
    ASSERT_TRUE(AllocateAndInitializeSid(&world, 1, SECURITY_WORLD_RID, 0, 0, 0, 0, 0, 0, 0, everyone.receive()));
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        HANDLE event = *Slots(events, i);
        ASSERT_NE(nullptr, event);
        PACL dacl = nullptr;
        CLocalMemory descriptor;
        ASSERT_EQ(ERROR_SUCCESS, GetSecurityInfo(event, SE_KERNEL_OBJECT, DACL_SECURITY_INFORMATION, NULL, NULL,
                                                 &dacl, NULL, descriptor.receive()));
        ASSERT_NE(nullptr, dacl);
        ASSERT_EQ(1, dacl->AceCount);
        ACCESS_ALLOWED_ACE* ace = nullptr;
        ASSERT_TRUE(GetAce(dacl, 0, reinterpret_cast<void**>(&ace)));
        EXPECT_EQ(ACCESS_ALLOWED_ACE_TYPE, ace->Header.AceType);
        EXPECT_EQ(OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE, ace->Header.AceFlags);
        EXPECT_EQ(0x00100002u, ace->Mask);
        EXPECT_TRUE(EqualSid(everyone.get(), &ace->SidStart));
    }
    CloseServiceEvents(&events);
}

TEST(CreateServiceEvents, CreatesNamedAutoResetEventsOnlyWhereTheHolderIsEmpty)
{
    HANDLE mine = CreateEventW(NULL, TRUE, FALSE, NULL);
    ServiceEvents events{};
    events.hTimeUpdate = mine;
    CreateServiceEvents(&events);
    EXPECT_EQ(mine, events.hTimeUpdate);
    for (int i = 0; i < 6; ++i) {
        if (i == 4)
            continue;
        SCOPED_TRACE(i);
        HANDLE event = *Slots(events, i);
        ASSERT_NE(nullptr, event);
        EXPECT_EQ(WAIT_TIMEOUT, WaitForSingleObject(event, 0)) << "starts non-signalled";
        // Asking for more than set and wait is refused, so the manager's side
        // must open with EVENT_MODIFY_STATE alone: open by name, set, close.
        EXPECT_EQ(nullptr, OpenEventW(EVENT_ALL_ACCESS, FALSE, kNames[i]));
        EXPECT_EQ(static_cast<DWORD>(ERROR_ACCESS_DENIED), GetLastError());
        SignalServiceEvent(kNames[i]);
        EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(event, 0));
        EXPECT_EQ(WAIT_TIMEOUT, WaitForSingleObject(event, 0)) << "auto-reset";
    }
    CloseServiceEvents(&events);
    EXPECT_EQ(nullptr, events.hFuncEnable);
    EXPECT_EQ(nullptr, events.hTimeUpdate);
    EXPECT_EQ(WAIT_FAILED, WaitForSingleObject(mine, 0)) << "closed with the rest";
}

TEST(SignalServiceEvent, IsSilentWhenTheServiceIsNotRunning)
{
    // With no holder open, the events do not exist.
    SignalServiceEvent(EVENT_TIME_RESET);
    EXPECT_EQ(nullptr, OpenEventW(SYNCHRONIZE, FALSE, EVENT_TIME_RESET));
}

namespace {

// Another program's object under one of the names, made while the service
// is stopped; what any user can do in Global\.
enum class Squatter { Mutex, EventOfAnotherAccount, EventWithoutOwner };

const char* SquatterName(Squatter kind)
{
    switch (kind) {
    case Squatter::Mutex:
        return "a mutex";
    case Squatter::EventOfAnotherAccount:
        return "an event another account owns";
    default:
        return "an event without an owner";
    }
}

CKernelHandle Squat(Squatter kind, const wchar_t* name)
{
    // Everyone may do anything with it; its owner is some user's account.
    CLocalMemory descriptor;
    ConvertStringSecurityDescriptorToSecurityDescriptorW(L"O:S-1-5-21-1-2-3-1001D:(A;;GA;;;WD)", SDDL_REVISION_1,
                                                         descriptor.receive(), NULL);
    SECURITY_ATTRIBUTES attributes = {sizeof(attributes), descriptor.get(), FALSE};
    switch (kind) {
    case Squatter::Mutex:
        return CKernelHandle(CreateMutexW(&attributes, FALSE, name));
    case Squatter::EventOfAnotherAccount:
        return CKernelHandle(CreateEventW(&attributes, FALSE, FALSE, name));
    default:
        return CKernelHandle(CreateEventW(NULL, FALSE, FALSE, name));
    }
}

// Owned by the account the process runs as: for the service, the local
// system account.
bool OwnedByOwnAccount(HANDLE object)
{
    PSID owner = nullptr;
    CLocalMemory descriptor;
    if (GetSecurityInfo(object, SE_KERNEL_OBJECT, OWNER_SECURITY_INFORMATION, &owner, NULL, NULL, NULL,
                        descriptor.receive()) != ERROR_SUCCESS ||
        !owner)
        return false;
    CKernelHandle token;
    BYTE user[SECURITY_MAX_SID_SIZE + sizeof(TOKEN_USER)];
    DWORD size = 0;
    return OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, token.receive()) &&
           GetTokenInformation(token.get(), TokenUser, user, sizeof(user), &size) &&
           EqualSid(owner, reinterpret_cast<TOKEN_USER*>(user)->User.Sid);
}

}  // namespace

TEST(CreateServiceEvents, TheEventsAreOwnedByTheAccountTheServiceRunsAs)
{
    ServiceEvents events{};
    ASSERT_TRUE(CreateServiceEvents(&events));
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(OwnedByOwnAccount(*Slots(events, i)));
    }
    CloseServiceEvents(&events);
}

// An object under one of the names that the service did not make is never
// taken for its event; once it is gone, the next attempt makes the event.
TEST(CreateServiceEvents, AnObjectAnotherProgramMadeUnderANameIsNotTaken)
{
    for (Squatter kind : {Squatter::Mutex, Squatter::EventOfAnotherAccount, Squatter::EventWithoutOwner}) {
        for (int squatted = 0; squatted < 6; ++squatted) {
            SCOPED_TRACE(testing::Message() << SquatterName(kind) << " under name " << squatted);
            CKernelHandle squatter = Squat(kind, kNames[squatted]);
            ASSERT_TRUE(squatter);
            ServiceEvents events{};
            ASSERT_TRUE(CreateServiceEvents(&events));
            for (int i = 0; i < 6; ++i)
                EXPECT_EQ(i == squatted, *Slots(events, i) == nullptr) << "slot " << i;
            EXPECT_TRUE(HasMissingServiceEvents(events));

            // Asked again while the squatter stays: still not taken.
            CreateServiceEvents(&events);
            EXPECT_EQ(nullptr, *Slots(events, squatted));

            squatter.reset();
            CreateServiceEvents(&events);
            HANDLE event = *Slots(events, squatted);
            ASSERT_NE(nullptr, event);
            EXPECT_FALSE(HasMissingServiceEvents(events));
            EXPECT_TRUE(OwnedByOwnAccount(event));
            SignalServiceEvent(kNames[squatted]);
            EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(event, 0)) << "the manager's signal arrives";
            CloseServiceEvents(&events);
        }
    }
}

// A settings page holds the Time Update event (and a manager may hold any of
// them) while the service restarts: the next run opens the same events with
// the only rights their descriptor gives, and they work both ways.
TEST(CreateServiceEvents, EventsAPageStillHoldsAreTakenAgainByTheNextRun)
{
    ServiceEvents first{};
    ASSERT_TRUE(CreateServiceEvents(&first));
    std::vector<CKernelHandle> pages;
    for (const wchar_t* name : kNames)
        pages.emplace_back(OpenEventW(SYNCHRONIZE, FALSE, name));
    CloseServiceEvents(&first);

    ServiceEvents next{};
    ASSERT_TRUE(CreateServiceEvents(&next));
    EXPECT_FALSE(HasMissingServiceEvents(next));
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        HANDLE event = *Slots(next, i);
        ASSERT_NE(nullptr, event);
        ASSERT_TRUE(pages[i]);
        EXPECT_TRUE(SetEvent(event));
        EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(pages[i].get(), 0)) << "the page sees what the service sets";
        SignalServiceEvent(kNames[i]);
        EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(event, 0)) << "the service sees what the manager sets";
    }
    CloseServiceEvents(&next);
}

namespace {

// The worker on the real names, its clock driven through the platform table.
class SquattedWorkerTest : public FakePlatformTest {
protected:
    void SetUp() override
    {
        FakePlatformTest::SetUp();
        g_platform.pfnCreateEventEx = g_systemPlatform.pfnCreateEventEx;
    }

    // One round of the worker's loop; a timeout comes 10 s later on the clock.
    BOOL Round()
    {
        DWORD result = WaitOnUsageClock(&clock, 0);
        if (result == WAIT_TIMEOUT)
            AdvanceClock(10000);
        return HandleWaitResult(&clock, result);
    }

    ScopedSettingsRoot root;
    UsageClock clock{};
};

}  // namespace

TEST_F(SquattedWorkerTest, AMutexUnderANameNeitherStopsTheCountingNorKeepsTheEventAway)
{
    for (int squatted = 0; squatted < 6; ++squatted) {
        SCOPED_TRACE(testing::Message() << "a mutex under name " << squatted);
        root.SetDword(VALUE_PASSED_HOURS, 6);
        root.SetDword(VALUE_PASSED_MINUTES, 58);
        CKernelHandle squatter(CreateMutexW(NULL, FALSE, kNames[squatted]));
        ASSERT_TRUE(squatter);
        CKernelHandle stop(CreateEventW(NULL, TRUE, FALSE, NULL));
        ServiceEvents events{};
        CreateServiceEvents(&events);
        ASSERT_EQ(nullptr, *Slots(events, squatted));
        InitUsageClock(&clock, stop.get(), events);

        for (int round = 1; round <= 6; ++round)
            ASSERT_TRUE(Round());
        EXPECT_EQ(59u, clock.times.PassedMinutes) << "counted with the event missing";
        DWORD stored = 0;
        EXPECT_TRUE(root.GetDword(VALUE_PASSED_MINUTES, &stored));
        EXPECT_EQ(59u, stored);
        EXPECT_EQ(nullptr, *Slots(clock.events, squatted)) << "not taken while the mutex is there";

        squatter.reset();
        for (int round = 1; round <= 6; ++round)
            ASSERT_TRUE(Round());
        EXPECT_EQ(7u, clock.times.PassedHours);
        EXPECT_EQ(0u, clock.times.PassedMinutes);
        HANDLE event = *Slots(clock.events, squatted);
        ASSERT_NE(nullptr, event) << "taken at the next minute";
        EXPECT_TRUE(OwnedByOwnAccount(event));
        if (squatted == 4) {
            EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(event, 0)) << "the new hour announced on it";
        } else {
            SignalServiceEvent(kNames[squatted]);
            EXPECT_NE(static_cast<DWORD>(WAIT_TIMEOUT), WaitOnUsageClock(&clock, 0)) << "waited on";
        }
        SetEvent(stop.get());
        EXPECT_FALSE(HandleWaitResult(&clock, WaitOnUsageClock(&clock, 0)));
        CloseServiceEvents(&clock.events);
    }
}
