#include "ServiceEvents.h"

#include <strsafe.h>

#include <aclapi.h>

#include "ScopedHandles.h"
#include "ServicePlatform.h"
#include "VentaloNames.h"

namespace {

// Everyone may set the events and wait on them; nothing else is granted.
const DWORD kEventAccess = EVENT_MODIFY_STATE | SYNCHRONIZE;
// The service asks for no more than it uses: an event that already exists
// (a settings page still holds it from the service's previous run) grants
// everyone, the service included, only set and wait; reading its owner is
// the owner's own right.
const DWORD kServiceAccess = kEventAccess | READ_CONTROL;

// The security descriptor and what it points to, each with its owner.
struct EventSecurity {
    CLocalMemory descriptor;
    CAllocatedSid everyone;
    CLocalMemory acl;
    CLocalMemory owner;  // TOKEN_USER of the process
};

PSID OwnerSid(const EventSecurity& security)
{
    return static_cast<TOKEN_USER*>(security.owner.get())->User.Sid;
}

// The account the service runs as, the local system account.
BOOL ReadProcessUser(CLocalMemory* pTokenUser)
{
    CKernelHandle token;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, token.receive()))
        return FALSE;
    DWORD cbUser = 0;
    GetTokenInformation(token.get(), TokenUser, NULL, 0, &cbUser);
    if (cbUser == 0)
        return FALSE;
    pTokenUser->reset(LocalAlloc(LPTR, cbUser));
    return *pTokenUser && GetTokenInformation(token.get(), TokenUser, pTokenUser->get(), cbUser, &cbUser);
}

BOOL BuildEventSecurity(EventSecurity* pSecurity)
{
    pSecurity->descriptor.reset(LocalAlloc(LPTR, SECURITY_DESCRIPTOR_MIN_LENGTH));
    if (!pSecurity->descriptor)
        return FALSE;
    if (!InitializeSecurityDescriptor(pSecurity->descriptor.get(), SECURITY_DESCRIPTOR_REVISION))
        return FALSE;

    SID_IDENTIFIER_AUTHORITY worldAuthority = SECURITY_WORLD_SID_AUTHORITY;
    if (!AllocateAndInitializeSid(&worldAuthority, 1, SECURITY_WORLD_RID, 0, 0, 0, 0, 0, 0, 0,
                                  pSecurity->everyone.receive()))
        return FALSE;

    // The ACL header followed by one access-allowed entry whose SID starts
    // where the entry's SidStart field does.
    DWORD cbSid = GetLengthSid(pSecurity->everyone.get());
    DWORD cbAcl = sizeof(ACL) + sizeof(ACCESS_ALLOWED_ACE) - sizeof(DWORD) + cbSid;
    pSecurity->acl.reset(LocalAlloc(LPTR, cbAcl));
    PACL pAcl = static_cast<PACL>(pSecurity->acl.get());
    if (!pAcl)
        return FALSE;
    if (!InitializeAcl(pAcl, cbAcl, ACL_REVISION))
        return FALSE;
    if (!AddAccessAllowedAceEx(pAcl, ACL_REVISION, OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE, kEventAccess,
                               pSecurity->everyone.get()))
        return FALSE;
    if (!SetSecurityDescriptorDacl(pSecurity->descriptor.get(), TRUE, pAcl, FALSE))
        return FALSE;

    // Owned by the service's own account, whatever the token's default owner
    // is (for the local system account, the administrators), so that the
    // next run knows its own events and, as their owner, may read who owns them.
    if (!ReadProcessUser(&pSecurity->owner))
        return FALSE;
    return SetSecurityDescriptorOwner(pSecurity->descriptor.get(), OwnerSid(*pSecurity), FALSE);
}

BOOL IsOwnedBy(HANDLE hEvent, PSID pAccount)
{
    PSID pOwner = NULL;
    CLocalMemory descriptor;
    return GetSecurityInfo(hEvent, SE_KERNEL_OBJECT, OWNER_SECURITY_INFORMATION, &pOwner, NULL, NULL, NULL,
                           descriptor.receive()) == ERROR_SUCCESS &&
           pOwner && EqualSid(pOwner, pAccount);
}

// While the service is stopped any user can create an object under one of
// the names: another kind of object makes the creation fail, and an event
// that some other account created is not taken either, or that account could
// set and reset what the service waits on. Either way the slot stays empty
// and is asked for again later.
void CreateIfMissing(HANDLE* phEvent, const EventSecurity& security, LPCWSTR pszName)
{
    if (*phEvent)
        return;
    SECURITY_ATTRIBUTES attributes = { sizeof(attributes), security.descriptor.get(), FALSE };
    CKernelHandle event(g_platform.pfnCreateEventEx(&attributes, pszName, 0, kServiceAccess));
    if (event && GetLastError() == ERROR_ALREADY_EXISTS && !IsOwnedBy(event.get(), OwnerSid(security)))
        return;
    *phEvent = event.release();
}

// The slot hands its handle to an owner, which closes it on return.
void CloseIfOpen(HANDLE* phEvent)
{
    CKernelHandle event(*phEvent);
    *phEvent = NULL;
}

// The six events in the order they are created.
const struct {
    HANDLE ServiceEvents::*phEvent;
    LPCWSTR pszName;
} kServiceEvents[] = {
    { &ServiceEvents::hFuncEnable, EVENT_FUNC_ENABLE },   { &ServiceEvents::hFuncDisable, EVENT_FUNC_DISABLE },
    { &ServiceEvents::hRemindLater, EVENT_REMIND_LATER }, { &ServiceEvents::hTimeReset, EVENT_TIME_RESET },
    { &ServiceEvents::hTimeUpdate, EVENT_TIME_UPDATE },   { &ServiceEvents::hConfigUpdate, EVENT_CONFIG_UPDATE },
};

}  // namespace

BOOL CreateServiceEvents(ServiceEvents* pEvents)
{
    EventSecurity security;
    BOOL bBuilt = BuildEventSecurity(&security);
    if (bBuilt) {
        for (const auto& event : kServiceEvents)
            CreateIfMissing(&(pEvents->*event.phEvent), security, event.pszName);
    }
    // The events hold their own copy of the descriptor; the owners free
    // this one on return.
    return bBuilt;
}

BOOL HasMissingServiceEvents(const ServiceEvents& events)
{
    for (const auto& event : kServiceEvents) {
        if (!(events.*event.phEvent))
            return TRUE;
    }
    return FALSE;
}

void NameMissingServiceEvents(const ServiceEvents& events, LPWSTR pszNames, size_t cchNames)
{
    if (cchNames == 0)
        return;
    pszNames[0] = L'\0';
    for (const auto& event : kServiceEvents) {
        if (events.*event.phEvent)
            continue;
        if (pszNames[0])
            StringCchCatW(pszNames, cchNames, L", ");
        StringCchCatW(pszNames, cchNames, event.pszName);
    }
}

void CloseServiceEvents(ServiceEvents* pEvents)
{
    for (const auto& event : kServiceEvents)
        CloseIfOpen(&(pEvents->*event.phEvent));
}
