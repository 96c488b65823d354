/*
 * Runs an installer program under a time limit and inspects the service registration in the
 * registry and the service manager. A run can be plain, under a debugger loop that collects its
 * debug strings, or through a Unix shell with Wine's loader; each gives the exit code, or
 * kNoExitCode if none was obtained. The registry helpers work directly on the service's key under
 * Services, while the configuration and process queries ask the service manager. Handles are
 * opened and closed within each call, so no state is kept between them.
 */
#include "InstallerProcess.h"

#include "ScmTestSupport.h"
#include "TestPaths.h"
#include "TestTiming.h"
#include "UnixShell.h"
#include "VentaloNames.h"

namespace {

const wchar_t kServicesKey[] = L"SYSTEM\\CurrentControlSet\\Services";
// A run's limit (stretched where the programs run slower).
const DWORD kRunLimitMs = 30000;

DWORD RunTimeoutMs()
{
    return Stretched(kRunLimitMs);
}

std::wstring CommandLine(const std::wstring& exe, const std::wstring& args)
{
    // The quotes keep a path with blanks together as the first argument: C:\A B\x.exe with -i
    // becomes "C:\A B\x.exe" -i. The arguments are added as given, so callers quote them where
    // needed.
    std::wstring line = L"\"" + exe + L"\"";
    if (!args.empty())
        line += L" " + args;
    return line;
}

bool StartProcess(const std::wstring& exe, const std::wstring& args, DWORD flags, PROCESS_INFORMATION* info)
{
    std::wstring line = CommandLine(exe, args);
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    // CreateProcessW may write to its command line, hence the local, modifiable string. On success
    // the caller owns both handles in info.
    return CreateProcessW(exe.c_str(), &line[0], NULL, NULL, FALSE, flags, NULL, NULL, &startup, info) != FALSE;
}

// The string is nDebugStringLength units long with its terminator: bytes in the
// ANSI form, wide characters in the wide form.
std::wstring ReadDebugString(HANDLE process, const OUTPUT_DEBUG_STRING_INFO& info)
{
    SIZE_T unit = info.fUnicode ? sizeof(wchar_t) : 1;
    // For example, a wide "hello" has 6 units with its terminator and needs 12 bytes.
    std::vector<char> bytes(info.nDebugStringLength * unit);
    SIZE_T read = 0;
    if (bytes.empty() || !ReadProcessMemory(process, info.lpDebugStringData, bytes.data(), bytes.size(), &read))
        return L"<unreadable>";
    std::wstring text;
    if (info.fUnicode) {
        text.assign(reinterpret_cast<const wchar_t*>(bytes.data()), read / sizeof(wchar_t));
    } else {
        // The first call only measures, the second converts. As the byte count is explicit, the
        // terminator is converted too, and the loop below strips it.
        int length = MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(read), NULL, 0);
        text.resize(length);
        MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(read), &text[0], length);
    }
    while (!text.empty() && text.back() == L'\0')
        text.pop_back();
    return text;
}

HKEY OpenServicesKey()
{
    HKEY key = NULL;
    // KEY_WOW64_64KEY picks the 64-bit view of the registry whatever this program's own bitness. A
    // failed open leaves key NULL, which callers test; otherwise they must close it.
    RegOpenKeyExW(HKEY_LOCAL_MACHINE, kServicesKey, 0, KEY_ALL_ACCESS | KEY_WOW64_64KEY, &key);
    return key;
}

}  // namespace

DWORD RunInstaller(const std::wstring& exe, const std::wstring& args)
{
    PROCESS_INFORMATION info;
    if (!StartProcess(exe, args, 0, &info))
        return kNoExitCode;
    DWORD exitCode = kNoExitCode;
    // After a time-out the process is ended and exitCode keeps kNoExitCode.
    if (WaitForSingleObject(info.hProcess, RunTimeoutMs()) == WAIT_OBJECT_0)
        GetExitCodeProcess(info.hProcess, &exitCode);
    else
        TerminateProcess(info.hProcess, kNoExitCode);
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
    return exitCode;
}

// Acts as the program's debugger: each event halts it until ContinueDebugEvent, so strings are
// read while their memory still stands. New strings are added to traces without clearing it.
DWORD RunInstallerTraced(const std::wstring& exe, const std::wstring& args, std::vector<std::wstring>* traces)
{
    PROCESS_INFORMATION info;
    if (!StartProcess(exe, args, DEBUG_ONLY_THIS_PROCESS, &info))
        return kNoExitCode;
    DWORD exitCode = kNoExitCode;
    const DWORD dwTimeoutMs = RunTimeoutMs();
    DWORD start = GetTickCount();
    for (bool ended = false; !ended;) {
        // The limit covers the whole run: after 12000 of 30000 ms, the next wait lasts at most
        // 18000. Unsigned subtraction survives a wrap of the tick count, and testing elapsed first
        // keeps the remainder from going below zero.
        DWORD elapsed = GetTickCount() - start;
        DEBUG_EVENT event;
        if (elapsed >= dwTimeoutMs || !WaitForDebugEvent(&event, dwTimeoutMs - elapsed)) {
            TerminateProcess(info.hProcess, kNoExitCode);
            break;
        }
        DWORD continueStatus = DBG_CONTINUE;
        switch (event.dwDebugEventCode) {
        case CREATE_PROCESS_DEBUG_EVENT:
            // The debugger owns this file handle. Left open, it would keep the program's file in
            // use after the run.
            if (event.u.CreateProcessInfo.hFile)
                CloseHandle(event.u.CreateProcessInfo.hFile);
            break;
        case LOAD_DLL_DEBUG_EVENT:
            if (event.u.LoadDll.hFile)
                CloseHandle(event.u.LoadDll.hFile);
            break;
        case OUTPUT_DEBUG_STRING_EVENT:
            traces->push_back(ReadDebugString(info.hProcess, event.u.DebugString));
            break;
        // Other exceptions go back as not handled, so that the program's own handlers get their
        // turn.
        case EXCEPTION_DEBUG_EVENT:
            // Only the loader's initial breakpoint is ours to swallow.
            if (event.u.Exception.ExceptionRecord.ExceptionCode != EXCEPTION_BREAKPOINT)
                continueStatus = DBG_EXCEPTION_NOT_HANDLED;
            break;
        case EXIT_PROCESS_DEBUG_EVENT:
            exitCode = event.u.ExitProcess.dwExitCode;
            ended = true;
            break;
        default:
            break;
        }
        // The exit event needs this as well, or the process could not finish ending.
        ContinueDebugEvent(event.dwProcessId, event.dwThreadId, continueStatus);
    }
    // The exit event comes before the process is fully gone, so its end is awaited here.
    WaitForSingleObject(info.hProcess, Stretched(5000));
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
    return exitCode;
}

DWORD RunInstallerThroughWineLauncher(const std::wstring& exe, const std::wstring& args)
{
    // The harness's own Wine command picks the loader of this build's
    // architecture (Debian's wrapper would always take the 32-bit one).
    const std::wstring loader = L"" VENTALO_WINE_RUN;
    const DWORD dwStatus = RunUnixShell(L"'" + loader + L"' '" + exe + L"' " + args, kRunLimitMs);  // stretched by WaitUntil
    // Translates the shell helper's failure value into the one the other two ways of running use.
    return dwStatus == kNoUnixStatus ? kNoExitCode : dwStatus;
}

bool ServiceKeyExists()
{
    HKEY services = OpenServicesKey();
    // False also covers a Services key that could not be opened.
    if (!services)
        return false;
    HKEY key = NULL;
    LONG result = RegOpenKeyExW(services, VENTALO_SERVICE_NAME, 0, KEY_READ | KEY_WOW64_64KEY, &key);
    if (result == ERROR_SUCCESS)
        RegCloseKey(key);
    RegCloseKey(services);
    return result == ERROR_SUCCESS;
}

void DeleteServiceKey()
{
    HKEY services = OpenServicesKey();
    if (!services)
        return;
    // Removes the key with its subkeys. The result is ignored, so a key that isn't there is no
    // error.
    RegDeleteTreeW(services, VENTALO_SERVICE_NAME);
    RegCloseKey(services);
}

bool SetServiceKeyValue(const wchar_t* name, DWORD value)
{
    HKEY services = OpenServicesKey();
    if (!services)
        return false;
    HKEY key = NULL;
    // Creates the key if it is missing, so a value can be set without a registered service.
    LONG result = RegCreateKeyExW(services, VENTALO_SERVICE_NAME, 0, NULL, 0, KEY_ALL_ACCESS | KEY_WOW64_64KEY, NULL,
                                  &key, NULL);
    RegCloseKey(services);
    if (result != ERROR_SUCCESS)
        return false;
    result = RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value));
    RegCloseKey(key);
    return result == ERROR_SUCCESS;
}

bool ServiceKeyHasValue(const wchar_t* name)
{
    HKEY services = OpenServicesKey();
    if (!services)
        return false;
    HKEY key = NULL;
    LONG result = RegOpenKeyExW(services, VENTALO_SERVICE_NAME, 0, KEY_READ | KEY_WOW64_64KEY, &key);
    RegCloseKey(services);
    if (result != ERROR_SUCCESS)
        return false;
    // With no buffers given, this asks only whether the value exists, not its type or data.
    result = RegQueryValueExW(key, name, NULL, NULL, NULL, NULL);
    RegCloseKey(key);
    return result == ERROR_SUCCESS;
}

bool QueryVentaloConfig(ServiceConfig* config)
{
    SC_HANDLE service = OpenVentaloService(SERVICE_QUERY_CONFIG);
    if (!service)
        return false;
    DWORD needed = 0;
    // This call is meant to fail: it reports the size needed for the structure and the strings
    // behind it.
    QueryServiceConfigW(service, NULL, 0, &needed);
    std::vector<BYTE> buffer(needed ? needed : 1);
    auto* raw = reinterpret_cast<QUERY_SERVICE_CONFIGW*>(buffer.data());
    bool ok = needed && QueryServiceConfigW(service, raw, needed, &needed);
    CloseServiceHandle(service);
    if (!ok)
        return false;
    // The strings point into buffer, so they are copied before it goes; a null one becomes empty.
    // On failure config is left untouched.
    auto text = [](const wchar_t* s) { return std::wstring(s ? s : L""); };
    config->serviceType = raw->dwServiceType;
    config->startType = raw->dwStartType;
    config->errorControl = raw->dwErrorControl;
    config->binaryPath = text(raw->lpBinaryPathName);
    config->loadOrderGroup = text(raw->lpLoadOrderGroup);
    config->dependencies = text(raw->lpDependencies);
    config->account = text(raw->lpServiceStartName);
    config->displayName = text(raw->lpDisplayName);
    return true;
}

DWORD RunningServiceProcessId()
{
    SC_HANDLE service = OpenVentaloService(SERVICE_QUERY_STATUS);
    if (!service)
        return 0;
    SERVICE_STATUS_PROCESS status;
    bool ok = QueryServiceProcessStatus(service, &status);
    CloseServiceHandle(service);
    // A service still starting or stopping gives 0, so callers can poll until the result is
    // non-zero. Testing ok first avoids reading an unfilled status.
    return ok && status.dwCurrentState == SERVICE_RUNNING ? status.dwProcessId : 0;
}
