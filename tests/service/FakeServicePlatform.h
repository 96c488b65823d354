// Drives the service's platform seams from a test: a settable clock, console
// session and user token, and records of process starts and status reports.
#pragma once

#include <windows.h>
#include <wtsapi32.h>

#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "ScopedHandles.h"
#include "ServiceEvents.h"
#include "ServicePlatform.h"

// One entry the service wrote to the Application log.
struct LoggedEvent {
    DWORD id;
    WORD type;
    std::vector<std::wstring> strings;
};

struct FakePlatformState {
    SYSTEMTIME now{};
    DWORD consoleSession = 1;
    bool queryFails = false;
    DWORD connectState = WTSActive;
    bool tokenAvailable = true;
    bool processStartFails = false;
    bool environmentFails = false;
    bool registerFails = false;
    // What a started manager's process handle is a duplicate of: the test's
    // own process unless a test gives an event it sets when "the manager ends".
    HANDLE managerProcess = nullptr;
    // Time spent inside the session query, to widen race windows.
    DWORD querySleepMs = 0;
    // Runs inside the session query, on the querying thread.
    std::function<void()> onSessionQuery;
    // Runs before an event is set, with the event's handle.
    std::function<void(HANDLE)> onSetEvent;

    // Names whose creation fails as when another program holds an object of
    // that name; every other name gets a fresh unnamed event, so that tests
    // running side by side never meet in the machine-wide namespace.
    std::set<std::wstring> refusedEventNames;
    std::vector<std::wstring> eventCreations;  // every name asked for, in order
    std::vector<DWORD> eventCreationAccess;

    // The service's own registration: what it asked for and what it set.
    bool serviceOpenFails = false;
    DWORD managerAccess = 0;
    std::wstring openedServiceName;
    DWORD serviceAccess = 0;
    std::vector<DWORD> configLevels;
    DWORD failureResetPeriod = 0;
    std::vector<SC_ACTION> failureActions;
    bool failureCommandOrRebootMessage = false;
    BOOL failureActionsOnErrors = FALSE;
    int openServiceHandles = 0;

    // The Application log: the source asked for, and the entries written.
    bool eventSourceFails = false;
    std::vector<std::wstring> eventSourceNames;
    int openEventSources = 0;
    std::vector<LoggedEvent> loggedEvents;

    std::mutex mutex;
    std::vector<std::wstring> startedCommandLines;
    std::vector<DWORD> startedEnvironmentFlags;
    std::vector<LPVOID> startedEnvironments;
    std::vector<LPVOID> createdEnvironments;
    std::vector<LPVOID> destroyedEnvironments;
    std::vector<SERVICE_STATUS> reportedStatuses;
    std::vector<DWORD> tokenSessions;      // sessions whose user token was asked for
    std::vector<TOKEN_TYPE> startedTokenTypes;
    // Status reports and event sets in the order they happened: "status N"
    // (the reported state) or "set".
    std::vector<std::string> hostLog;
    LPHANDLER_FUNCTION_EX registeredHandler = nullptr;
    int sessionQueries = 0;

    std::vector<std::wstring> StartedCommandLines();
    std::vector<std::wstring> EventCreations();
    std::vector<SERVICE_STATUS> ReportedStatuses();
    std::vector<std::string> HostLog();
    std::vector<LoggedEvent> LoggedEvents();
    // The ids of the entries written, in order.
    std::vector<DWORD> LoggedIds();
    void LogHostStep(const std::string& step);
};

extern FakePlatformState* g_fake;

// Base fixture: installs the fakes and clears the reminder flags; restores the
// system bindings afterwards.
class FakePlatformTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Sets the fake clock to hh:mm:ss.mmm (UTC fields only matter).
    void SetClock(WORD hour, WORD minute, WORD second, WORD millisecond = 0);
    void AdvanceClock(DWORD milliseconds);

    FakePlatformState fake;
};

// The worker's own events, made and closed by the test around one clock.
class ClockEvents {
public:
    ClockEvents()
    {
        for (HANDLE* handle : Slots())
            *handle = CreateEventW(NULL, FALSE, FALSE, NULL);
    }
    ~ClockEvents() { CloseServiceEvents(&events); }
    ClockEvents(const ClockEvents&) = delete;
    ClockEvents& operator=(const ClockEvents&) = delete;

    ServiceEvents events{};
    CKernelHandle stop{CreateEventW(NULL, TRUE, FALSE, NULL)};

private:
    std::vector<HANDLE*> Slots()
    {
        return {&events.hFuncEnable, &events.hFuncDisable, &events.hRemindLater,
                &events.hTimeReset,  &events.hTimeUpdate,  &events.hConfigUpdate};
    }
};

SYSTEMTIME MakeTime(WORD hour, WORD minute, WORD second, WORD millisecond = 0);
