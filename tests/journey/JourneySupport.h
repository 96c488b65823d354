// The whole system under Wine for end-to-end tests: the real service
// installed with the real installer into a directory of its own, the real
// manager started by the service or by the test, found by the names a second
// manager finds it by, and clicked through the X server.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ManagerProcess.h"
#include "ScmTestSupport.h"
#include "ScopedHandles.h"

extern const wchar_t kJourneyDir[];

enum class ManagerPage { None, Reminder, Settings, Message };
const char* PageName(ManagerPage page);

ManagerPage PageOf(HWND hDialog);

// A real click on a control of the dialog, or on a client point of it.
bool XdoClickControl(HWND hDialog, int nId);
bool XdoClickClient(HWND hDialog, POINT ptClient);
// Whether the dialog comes to the front within the time, where real keys
// go: the foreground window, and the X server's keyboard focus on it (which
// follows a moment later, far later where the programs are emulated).
bool WaitForKeysToReach(HWND hDialog, DWORD dwTimeoutMs);
// Opens the settings page's choice list with a click on its face and clicks
// its first row.
bool ChooseFirstComboRow(HWND hDialog);

// A top-level window of the test that takes the foreground, so that a test
// can see another window come in front of it.
class CForegroundDecoy {
public:
    CForegroundDecoy();
    ~CForegroundDecoy();
    CForegroundDecoy(const CForegroundDecoy&) = delete;
    CForegroundDecoy& operator=(const CForegroundDecoy&) = delete;
    HWND Window() const { return m_hWnd; }

private:
    HWND m_hWnd = nullptr;
};

// The programs and universe.ini in kJourneyDir, with the stand-in session
// library beside the service; the product's key with the setup's values
// (InstalledDir kJourneyDir, threshold 1500:00, postponement 5:00); an active
// console session with a user; no service and no manager before or after.
class JourneyTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Stores the switch and the usage, with the reminder point at the
    // threshold (1500:00), then registers and starts the service with the
    // real installer, which counts on from there.
    void InstallServiceCountingFrom(DWORD dwAllowReminding, DWORD dwUsageHours, DWORD dwUsageMinutes);
    DWORD Value(const wchar_t* pszName) const;

    ScopedMachineSettings m_settings;
};
