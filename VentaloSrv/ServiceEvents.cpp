#include "ServiceEvents.h"

#include "ScopedHandles.h"
#include "VentaloNames.h"

namespace {

// Everyone may set the events and wait on them; nothing else is granted.
const DWORD kEventAccess = EVENT_MODIFY_STATE | SYNCHRONIZE;

// The security descriptor and what it points to, each with its owner.
struct EventSecurity {
    CLocalMemory descriptor;
    CAllocatedSid everyone;
    CLocalMemory acl;
};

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
    return SetSecurityDescriptorDacl(pSecurity->descriptor.get(), TRUE, pAcl, FALSE);
}

void CreateIfMissing(HANDLE* phEvent, SECURITY_ATTRIBUTES* pAttributes, LPCWSTR pszName)
{
    if (!*phEvent)
        *phEvent = CreateEventW(pAttributes, FALSE, FALSE, pszName);
}

// The slot hands its handle to an owner, which closes it on return.
void CloseIfOpen(HANDLE* phEvent)
{
    CKernelHandle event(*phEvent);
    *phEvent = NULL;
}

}  // namespace

BOOL CreateServiceEvents(ServiceEvents* pEvents)
{
    EventSecurity security;
    BOOL bBuilt = BuildEventSecurity(&security);
    if (bBuilt) {
        SECURITY_ATTRIBUTES attributes = { sizeof(attributes), security.descriptor.get(), FALSE };
        CreateIfMissing(&pEvents->hFuncEnable, &attributes, EVENT_FUNC_ENABLE);
        CreateIfMissing(&pEvents->hFuncDisable, &attributes, EVENT_FUNC_DISABLE);
        CreateIfMissing(&pEvents->hRemindLater, &attributes, EVENT_REMIND_LATER);
        CreateIfMissing(&pEvents->hTimeReset, &attributes, EVENT_TIME_RESET);
        CreateIfMissing(&pEvents->hTimeUpdate, &attributes, EVENT_TIME_UPDATE);
        CreateIfMissing(&pEvents->hConfigUpdate, &attributes, EVENT_CONFIG_UPDATE);
    }
    // The events hold their own copy of the descriptor; the owners free
    // this one on return.
    return bBuilt;
}

void CloseServiceEvents(ServiceEvents* pEvents)
{
    CloseIfOpen(&pEvents->hFuncEnable);
    CloseIfOpen(&pEvents->hFuncDisable);
    CloseIfOpen(&pEvents->hRemindLater);
    CloseIfOpen(&pEvents->hTimeReset);
    CloseIfOpen(&pEvents->hTimeUpdate);
    CloseIfOpen(&pEvents->hConfigUpdate);
}
