// Runs the installer as the product's setup does, or as a debuggee to read
// what it writes to the debug-output channel, and the service's registration
// as the tests inspect it.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

// Exit code returned when the program did not start or did not end in time.
const DWORD kNoExitCode = 0xDEADBEEF;

// Runs "<exe>" <args> and waits for it to end.
DWORD RunInstaller(const std::wstring& exe, const std::wstring& args);

// The same, under a debugger that collects every debug-output string the
// program writes, ANSI or wide, in order and exactly as written.
DWORD RunInstallerTraced(const std::wstring& exe, const std::wstring& args, std::vector<std::wstring>* traces);

// Neither Windows' CreateProcessW nor Wine's starts a program whose path is
// longer than MAX_PATH; Wine's own launcher does. Runs it through /bin/sh,
// whose status file tells when it has ended and with which exit code.
DWORD RunInstallerThroughWineLauncher(const std::wstring& exe, const std::wstring& args);

// HKLM\SYSTEM\CurrentControlSet\Services\VentaloService in the 64-bit view.
bool ServiceKeyExists();
void DeleteServiceKey();
// Creates the key if needed and stores a DWORD value in it.
bool SetServiceKeyValue(const wchar_t* name, DWORD value);
bool ServiceKeyHasValue(const wchar_t* name);

struct ServiceConfig {
    DWORD serviceType = 0;
    DWORD startType = 0;
    DWORD errorControl = 0;
    std::wstring binaryPath;
    std::wstring loadOrderGroup;
    std::wstring dependencies;
    std::wstring account;
    std::wstring displayName;
};

// False when VentaloService does not exist.
bool QueryVentaloConfig(ServiceConfig* config);

// The process id of the running service, 0 when it is not running.
DWORD RunningServiceProcessId();
