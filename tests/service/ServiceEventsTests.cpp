#include <aclapi.h>
#include <gtest/gtest.h>

#include "EventSignal.h"
#include "ScopedHandles.h"
#include "ServiceEvents.h"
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
