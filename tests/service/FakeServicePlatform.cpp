/*
 * Stands in for the Windows calls the service makes: each fake takes its answer from one
 * FakePlatformState, reached through g_fake, and records there what it was asked. SetUp points
 * g_fake at the fixture's state and binds the fakes into g_platform; TearDown restores the system
 * bindings and clears the pointer, so the fakes may run only between the two. Arguments that must
 * have one fixed value are checked with EXPECT, which fails the test but lets the call go on. The
 * recorded lists are appended to under the state's mutex, and the accessor methods return copies
 * taken under the same mutex.
 */
#include "FakeServicePlatform.h"

#include "ReminderState.h"
#include "ServiceLog.h"

// Null outside a test. The fakes dereference it unchecked, so a thread that calls them has to be
// finished before TearDown.
FakePlatformState* g_fake = nullptr;

namespace {

void WINAPI FakeGetSystemTime(LPSYSTEMTIME time)
{
    // A SYSTEMTIME is copied field by field; the lock keeps SetClock or AdvanceClock on another
    // thread from leaving a half-changed time here.
    std::lock_guard<std::mutex> lock(g_fake->mutex);
    *time = g_fake->now;
}

DWORD WINAPI FakeGetActiveConsoleSessionId()
{
    return g_fake->consoleSession;
}

BOOL WINAPI FakeQuerySessionInformation(HANDLE server, DWORD, WTS_INFO_CLASS infoClass, LPWSTR* buffer,
                                        DWORD* bytes)
{
    EXPECT_EQ(WTS_CURRENT_SERVER_HANDLE, server);
    EXPECT_EQ(WTSConnectState, infoClass);
    {
        // Counted before the sleep and the callback, so a test can see that a query has begun
        // while it is still held up. The block ends the lock first, because onSessionQuery may
        // call SetClock or an accessor, and std::mutex cannot be locked twice by one thread.
        std::lock_guard<std::mutex> lock(g_fake->mutex);
        ++g_fake->sessionQueries;
    }
    if (g_fake->querySleepMs)
        Sleep(g_fake->querySleepMs);
    if (g_fake->onSessionQuery)
        g_fake->onSessionQuery();
    // Checked after the callback, so onSessionQuery can still change queryFails or connectState
    // for the very query it runs in.
    if (g_fake->queryFails)
        return FALSE;
    // The connect state comes back as one DWORD in a buffer the caller owns, typed LPWSTR whatever
    // the class asked for. LocalAlloc here pairs with LocalFree in FakeFreeMemory.
    auto* state = static_cast<DWORD*>(LocalAlloc(LPTR, sizeof(DWORD)));
    *state = g_fake->connectState;
    *buffer = reinterpret_cast<LPWSTR>(state);
    *bytes = sizeof(DWORD);
    return TRUE;
}

void WINAPI FakeFreeMemory(PVOID memory)
{
    LocalFree(memory);
}

BOOL WINAPI FakeQueryUserToken(ULONG session, PHANDLE token)
{
    {
        std::lock_guard<std::mutex> lock(g_fake->mutex);
        // Recorded before the availability check, so a refused request shows up in tokenSessions
        // too.
        g_fake->tokenSessions.push_back(session);
    }
    if (!g_fake->tokenAvailable)
        return FALSE;
    // A real primary token, so that the duplication the launcher does succeeds.
    return OpenProcessToken(GetCurrentProcess(), TOKEN_ALL_ACCESS, token);
}

BOOL WINAPI FakeCreateEnvironmentBlock(LPVOID* environment, HANDLE token, BOOL inherit)
{
    EXPECT_NE(nullptr, token);
    EXPECT_FALSE(inherit) << "the user's own environment, not the service's";
    // A failure leaves *environment as the caller set it and adds nothing to createdEnvironments.
    // On success the 16 zeroed bytes read as an empty block, which ends in null characters.
    if (g_fake->environmentFails)
        return FALSE;
    *environment = LocalAlloc(LPTR, 16);
    std::lock_guard<std::mutex> lock(g_fake->mutex);
    g_fake->createdEnvironments.push_back(*environment);
    return TRUE;
}

BOOL WINAPI FakeDestroyEnvironmentBlock(LPVOID environment)
{
    {
        std::lock_guard<std::mutex> lock(g_fake->mutex);
        // Only the address is kept, for comparison with createdEnvironments; the memory behind it
        // is gone after the next step.
        g_fake->destroyedEnvironments.push_back(environment);
    }
    LocalFree(environment);
    return TRUE;
}

BOOL WINAPI FakeCreateProcessAsUser(HANDLE token, LPCWSTR application, LPWSTR commandLine, LPSECURITY_ATTRIBUTES,
                                    LPSECURITY_ATTRIBUTES, BOOL inherit, DWORD flags, LPVOID environment,
                                    LPCWSTR directory,
                                    LPSTARTUPINFOW startup, LPPROCESS_INFORMATION info)
{
    EXPECT_NE(nullptr, token);
    EXPECT_EQ(nullptr, application);
    EXPECT_FALSE(inherit);
    EXPECT_EQ(nullptr, directory);
    EXPECT_STREQ(L"Winsta0\\Default", startup->lpDesktop);
    {
        std::lock_guard<std::mutex> lock(g_fake->mutex);
        // Each start adds one entry to each of four lists under a single lock, so the same index
        // describes the same start. This happens before processStartFails is looked at, so failed
        // starts are recorded as well.
        g_fake->startedCommandLines.push_back(commandLine);
        g_fake->startedEnvironmentFlags.push_back(flags);
        g_fake->startedEnvironments.push_back(environment);
        TOKEN_TYPE type = TokenImpersonation;
        DWORD size = 0;
        // Zero is neither TokenPrimary (1) nor TokenImpersonation (2), so a token that cannot be
        // queried never passes for either.
        if (!GetTokenInformation(token, TokenType, &type, sizeof(type), &size))
            type = static_cast<TOKEN_TYPE>(0);
        g_fake->startedTokenTypes.push_back(type);
    }
    if (g_fake->processStartFails) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    // Handles the launcher must close: duplicates of our own.
    DuplicateHandle(GetCurrentProcess(), g_fake->managerProcess ? g_fake->managerProcess : GetCurrentProcess(),
                    GetCurrentProcess(), &info->hProcess, 0, FALSE, DUPLICATE_SAME_ACCESS);
    // GetCurrentThread returns a pseudo handle, on which CloseHandle has no effect; the duplicate
    // is a real handle with its own entry to close.
    DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &info->hThread, 0, FALSE,
                    DUPLICATE_SAME_ACCESS);
    return TRUE;
}

SERVICE_STATUS_HANDLE WINAPI FakeRegisterServiceCtrlHandlerEx(LPCWSTR name, LPHANDLER_FUNCTION_EX handler, LPVOID)
{
    EXPECT_STREQ(L"VentaloService", name);
    if (g_fake->registerFails)
        return nullptr;
    // The handler is only stored; a test that wants a control code delivered calls it itself. The
    // value returned below is merely non-null and never used as a real handle, and
    // FakeSetServiceStatus expects to get the same one back.
    g_fake->registeredHandler = handler;
    return reinterpret_cast<SERVICE_STATUS_HANDLE>(static_cast<ULONG_PTR>(0x5eed));
}

BOOL WINAPI FakeSetServiceStatus(SERVICE_STATUS_HANDLE handle, LPSERVICE_STATUS status)
{
    EXPECT_EQ(reinterpret_cast<SERVICE_STATUS_HANDLE>(static_cast<ULONG_PTR>(0x5eed)), handle);
    std::lock_guard<std::mutex> lock(g_fake->mutex);
    // Both records are made under one lock, so hostLog and reportedStatuses agree on the order.
    // The struct is copied because the caller may reuse it for its next report. SERVICE_RUNNING,
    // which is 4, is logged as "status 4".
    g_fake->reportedStatuses.push_back(*status);
    g_fake->hostLog.push_back("status " + std::to_string(status->dwCurrentState));
    return TRUE;
}

BOOL WINAPI FakeSetEvent(HANDLE event)
{
    // Runs while the event is still unsignalled and without the lock, so the callback can use the
    // accessors or LogHostStep. "set" is then logged before SetEvent, which puts it ahead of
    // whatever a thread woken by the event logs.
    if (g_fake->onSetEvent)
        g_fake->onSetEvent(event);
    {
        std::lock_guard<std::mutex> lock(g_fake->mutex);
        g_fake->hostLog.push_back("set");
    }
    return SetEvent(event);
}

HANDLE WINAPI FakeCreateEventEx(LPSECURITY_ATTRIBUTES attributes, LPCWSTR name, DWORD flags, DWORD access)
{
    EXPECT_NE(nullptr, attributes) << "created with the service's security descriptor";
    EXPECT_EQ(0u, flags) << "auto-reset, not signalled";
    {
        std::lock_guard<std::mutex> lock(g_fake->mutex);
        // Refused names are recorded too, and a null name is stored as an empty string.
        g_fake->eventCreations.push_back(name ? name : L"");
        g_fake->eventCreationAccess.push_back(access);
        if (name && g_fake->refusedEventNames.count(name)) {
            // The error Windows gives when the name already belongs to an object of another kind.
            SetLastError(ERROR_INVALID_HANDLE);
            return nullptr;
        }
    }
    HANDLE event = CreateEventW(NULL, FALSE, FALSE, NULL);
    // A real create call can succeed and still report ERROR_ALREADY_EXISTS; clearing the last
    // error makes this event count as newly made.
    SetLastError(ERROR_SUCCESS);
    return event;
}

// Service handles are addresses inside the fake, never real ones.
char g_fakeManager;
// A separate address from g_fakeManager, so that passing a manager handle where a service handle
// belongs fails the check.
char g_fakeService;

SC_HANDLE WINAPI FakeOpenSCManager(LPCWSTR machine, LPCWSTR database, DWORD access)
{
    EXPECT_EQ(nullptr, machine);
    EXPECT_EQ(nullptr, database);
    std::lock_guard<std::mutex> lock(g_fake->mutex);
    g_fake->managerAccess = access;
    // Goes up with each successful open and down with each close, so zero at the end means the two
    // balance.
    ++g_fake->openServiceHandles;
    return reinterpret_cast<SC_HANDLE>(&g_fakeManager);
}

SC_HANDLE WINAPI FakeOpenService(SC_HANDLE manager, LPCWSTR name, DWORD access)
{
    EXPECT_EQ(reinterpret_cast<SC_HANDLE>(&g_fakeManager), manager);
    std::lock_guard<std::mutex> lock(g_fake->mutex);
    g_fake->openedServiceName = name;
    g_fake->serviceAccess = access;
    // Name and access are already recorded at this point, but the handle count is not raised, as a
    // null handle needs no close.
    if (g_fake->serviceOpenFails) {
        SetLastError(ERROR_SERVICE_DOES_NOT_EXIST);
        return nullptr;
    }
    ++g_fake->openServiceHandles;
    return reinterpret_cast<SC_HANDLE>(&g_fakeService);
}

BOOL WINAPI FakeChangeServiceConfig2(SC_HANDLE service, DWORD level, LPVOID info)
{
    EXPECT_EQ(reinterpret_cast<SC_HANDLE>(&g_fakeService), service);
    std::lock_guard<std::mutex> lock(g_fake->mutex);
    g_fake->configLevels.push_back(level);
    if (level == SERVICE_CONFIG_FAILURE_ACTIONS) {
        const auto* actions = static_cast<const SERVICE_FAILURE_ACTIONSW*>(info);
        g_fake->failureResetPeriod = actions->dwResetPeriod;
        // Copies the array, since lpsaActions points into the caller's memory. With cActions 3
        // three entries are kept, with 0 the list becomes empty.
        g_fake->failureActions.assign(actions->lpsaActions, actions->lpsaActions + actions->cActions);
        g_fake->failureCommandOrRebootMessage = actions->lpCommand || actions->lpRebootMsg;
    } else if (level == SERVICE_CONFIG_FAILURE_ACTIONS_FLAG) {
        g_fake->failureActionsOnErrors =
            static_cast<const SERVICE_FAILURE_ACTIONS_FLAG*>(info)->fFailureActionsOnNonCrashFailures;
    }
    return TRUE;
}

BOOL WINAPI FakeCloseServiceHandle(SC_HANDLE handle)
{
    EXPECT_TRUE(handle == reinterpret_cast<SC_HANDLE>(&g_fakeManager) ||
                handle == reinterpret_cast<SC_HANDLE>(&g_fakeService));
    std::lock_guard<std::mutex> lock(g_fake->mutex);
    --g_fake->openServiceHandles;
    return TRUE;
}

// The event source handle is an address inside the fake.
char g_fakeEventSource;

HANDLE WINAPI FakeRegisterEventSource(LPCWSTR server, LPCWSTR source)
{
    EXPECT_EQ(nullptr, server);
    std::lock_guard<std::mutex> lock(g_fake->mutex);
    g_fake->eventSourceNames.push_back(source ? source : L"");
    if (g_fake->eventSourceFails) {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    ++g_fake->openEventSources;
    return &g_fakeEventSource;
}

BOOL WINAPI FakeReportEvent(HANDLE source, WORD type, WORD category, DWORD id, PSID user, WORD count, DWORD dataSize,
                            LPCWSTR* strings, LPVOID data)
{
    EXPECT_EQ(static_cast<HANDLE>(&g_fakeEventSource), source);
    EXPECT_EQ(0u, category);
    EXPECT_EQ(nullptr, user);
    EXPECT_EQ(0u, dataSize);
    EXPECT_EQ(nullptr, data);
    LoggedEvent event{id, type, {}};
    // The strings are copied because the pointers need only live as long as the call. A null one
    // becomes "(null)", since building a wstring from a null pointer is undefined.
    for (WORD i = 0; i < count; ++i)
        event.strings.push_back(strings[i] ? strings[i] : L"(null)");
    std::lock_guard<std::mutex> lock(g_fake->mutex);
    g_fake->loggedEvents.push_back(event);
    return TRUE;
}

BOOL WINAPI FakeDeregisterEventSource(HANDLE source)
{
    EXPECT_EQ(static_cast<HANDLE>(&g_fakeEventSource), source);
    std::lock_guard<std::mutex> lock(g_fake->mutex);
    --g_fake->openEventSources;
    return TRUE;
}

}  // namespace

// Returned by value: a reference would outlive the lock, and another thread could append while the
// test iterates.
std::vector<LoggedEvent> FakePlatformState::LoggedEvents()
{
    std::lock_guard<std::mutex> lock(mutex);
    return loggedEvents;
}

std::vector<DWORD> FakePlatformState::LoggedIds()
{
    std::lock_guard<std::mutex> lock(mutex);
    std::vector<DWORD> ids;
    for (const LoggedEvent& event : loggedEvents)
        ids.push_back(event.id);
    return ids;
}

std::vector<std::wstring> FakePlatformState::EventCreations()
{
    std::lock_guard<std::mutex> lock(mutex);
    return eventCreations;
}

std::vector<std::wstring> FakePlatformState::StartedCommandLines()
{
    std::lock_guard<std::mutex> lock(mutex);
    return startedCommandLines;
}

std::vector<SERVICE_STATUS> FakePlatformState::ReportedStatuses()
{
    std::lock_guard<std::mutex> lock(mutex);
    return reportedStatuses;
}

// Lets a test put its own steps among the "status N" and "set" entries to check their order. It
// must not be called with the mutex held.
void FakePlatformState::LogHostStep(const std::string& step)
{
    std::lock_guard<std::mutex> lock(mutex);
    hostLog.push_back(step);
}

std::vector<std::string> FakePlatformState::HostLog()
{
    std::lock_guard<std::mutex> lock(mutex);
    return hostLog;
}

SYSTEMTIME MakeTime(WORD hour, WORD minute, WORD second, WORD millisecond)
{
    SYSTEMTIME time{};
    // The day is fixed so that tests vary only the time of day. wDayOfWeek stays zero, which
    // SystemTimeToFileTime ignores.
    time.wYear = 2026;
    time.wMonth = 12;
    time.wDay = 16;
    time.wHour = hour;
    time.wMinute = minute;
    time.wSecond = second;
    time.wMilliseconds = millisecond;
    return time;
}

void FakePlatformTest::SetUp()
{
    // Set before the bindings below, because from then on calls through g_platform reach the
    // fakes.
    g_fake = &fake;
    fake.now = MakeTime(12, 0, 0);
    g_platform.pfnGetSystemTime = FakeGetSystemTime;
    g_platform.pfnGetActiveConsoleSessionId = FakeGetActiveConsoleSessionId;
    g_platform.pfnQuerySessionInformation = FakeQuerySessionInformation;
    g_platform.pfnFreeMemory = FakeFreeMemory;
    g_platform.pfnQueryUserToken = FakeQueryUserToken;
    g_platform.pfnCreateEnvironmentBlock = FakeCreateEnvironmentBlock;
    g_platform.pfnDestroyEnvironmentBlock = FakeDestroyEnvironmentBlock;
    g_platform.pfnCreateProcessAsUser = FakeCreateProcessAsUser;
    g_platform.pfnRegisterServiceCtrlHandlerEx = FakeRegisterServiceCtrlHandlerEx;
    g_platform.pfnSetServiceStatus = FakeSetServiceStatus;
    g_platform.pfnSetEvent = FakeSetEvent;
    g_platform.pfnCreateEventEx = FakeCreateEventEx;
    g_platform.pfnOpenSCManager = FakeOpenSCManager;
    g_platform.pfnOpenService = FakeOpenService;
    g_platform.pfnChangeServiceConfig2 = FakeChangeServiceConfig2;
    g_platform.pfnCloseServiceHandle = FakeCloseServiceHandle;
    // The real loader stays bound, so system DLLs do load; a test that wants to watch the loading
    // binds its own function.
    g_platform.pfnLoadLibraryEx = LoadLibraryExW;
    g_platform.pfnRegisterEventSource = FakeRegisterEventSource;
    g_platform.pfnReportEvent = FakeReportEvent;
    g_platform.pfnDeregisterEventSource = FakeDeregisterEventSource;
    // A write failure an earlier test left reported is forgotten.
    ReportValueWrite(L"", ERROR_SUCCESS);
    ResetReminderFlags({FALSE, FALSE, 0});
    CloseHandle(TakeStartedManager());
}

void FakePlatformTest::TearDown()
{
    // A manager started and never taken by a worker.
    CloseHandle(TakeStartedManager());
    // Copies the whole table, so a binding a test replaced itself is undone as well. Only then is
    // g_fake cleared, so no call through g_platform can meet a null state.
    g_platform = g_systemPlatform;
    g_fake = nullptr;
}

void FakePlatformTest::SetClock(WORD hour, WORD minute, WORD second, WORD millisecond)
{
    std::lock_guard<std::mutex> lock(fake.mutex);
    fake.now = MakeTime(hour, minute, second, millisecond);
}

void FakePlatformTest::AdvanceClock(DWORD milliseconds)
{
    std::lock_guard<std::mutex> lock(fake.mutex);
    FILETIME file;
    // Going through FILETIME leaves the carries to Windows: 23:59:59.500 plus 1000 ms becomes
    // 00:00:00.500 on the next day.
    SystemTimeToFileTime(&fake.now, &file);
    ULARGE_INTEGER value;
    value.LowPart = file.dwLowDateTime;
    value.HighPart = file.dwHighDateTime;
    // FILETIME counts units of 100 ns, 10000 to the millisecond: 90000 ms adds 900000000 units and
    // takes 12:00:00 to 12:01:30. The cast comes before the multiplication because a 32-bit
    // product would wrap above 429496 ms, about seven minutes.
    value.QuadPart += static_cast<ULONGLONG>(milliseconds) * 10000;
    file.dwLowDateTime = value.LowPart;
    file.dwHighDateTime = value.HighPart;
    FileTimeToSystemTime(&file, &fake.now);
}
