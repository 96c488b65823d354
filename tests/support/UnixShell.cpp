#include "UnixShell.h"

#include <cstdlib>

#include "TestPaths.h"

DWORD RunUnixShell(const std::wstring& script, DWORD dwTimeoutMs)
{
    static LONG s_nRun = 0;
    const std::string status = "/tmp/ventalo-shell-" + std::to_string(GetCurrentProcessId()) + "-" +
                               std::to_string(InterlockedIncrement(&s_nRun)) + ".status";
    const std::wstring statusFile = WinePathFromUnix(status.c_str());
    DeleteFileW(statusFile.c_str());
    std::wstring line = L"Z:\\bin\\sh -c \"" + script + L"; echo $? > " + std::wstring(status.begin(), status.end()) +
                        L"\"";
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION info;
    if (!CreateProcessW(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info))
        return kNoUnixStatus;
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
    DWORD dwStatus = kNoUnixStatus;
    WaitUntil(
        [&] {
            const std::string text = ReadFileBytes(statusFile);
            if (text.find('\n') == std::string::npos)
                return false;
            dwStatus = static_cast<DWORD>(std::strtoul(text.c_str(), nullptr, 10));
            return true;
        },
        dwTimeoutMs);
    DeleteFileW(statusFile.c_str());
    return dwStatus;
}

namespace {

// mousemove --sync would wait for ever when the pointer is there already; a
// short pause lets the window see the move before the click instead.
std::wstring MoveCommand(POINT ptScreen)
{
    return L"xdotool mousemove " + std::to_wstring(ptScreen.x) + L" " + std::to_wstring(ptScreen.y) + L" sleep 0.1";
}

}  // namespace

bool XdoMove(POINT ptScreen)
{
    return RunUnixShell(MoveCommand(ptScreen), 10000) == 0;
}

bool XdoClick(POINT ptScreen)
{
    return RunUnixShell(MoveCommand(ptScreen) + L" click 1", 10000) == 0;
}

bool XdoKeys(const std::wstring& keys)
{
    // A pause between keys lets each one be handled, fades included, before
    // the next arrives.
    return RunUnixShell(L"xdotool key --delay 300 " + keys, 30000) == 0;
}
