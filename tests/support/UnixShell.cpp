/*
 * Runs shell scripts from a Windows process under Wine and builds symbolic links, pointer moves,
 * clicks, key presses and focus checks on that one call. A script's exit status travels through a
 * file in /tmp, which is polled until it holds a whole line. The link, pointer, key and focus
 * helpers take status 0 alone as success, so a timeout or a failed start counts as failure too.
 */
#include "UnixShell.h"

#include <cstdlib>

#include "TestPaths.h"

DWORD RunUnixShell(const std::wstring& script, DWORD dwTimeoutMs)
{
    static LONG s_nRun = 0;
    // The process id keeps test processes running side by side apart, the counter the calls within
    // one process.
    const std::string status = "/tmp/ventalo-shell-" + std::to_string(GetCurrentProcessId()) + "-" +
                               std::to_string(InterlockedIncrement(&s_nRun)) + ".status";
    const std::wstring statusFile = WinePathFromUnix(status.c_str());
    // A file left by an earlier process with the same id would otherwise be read as this run's
    // status.
    DeleteFileW(statusFile.c_str());
    // $? is the status of the script's last command. The shell gets the Unix form of the path,
    // while the polling below opens the same file by its Windows form.
    std::wstring line = L"Z:\\bin\\sh -c \"" + script + L"; echo $? > " + std::wstring(status.begin(), status.end()) +
                        L"\"";
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION info;
    // CreateProcessW may write into the command line, so it gets the string's own buffer and not a
    // constant.
    if (!CreateProcessW(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info))
        return kNoUnixStatus;
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
    DWORD dwStatus = kNoUnixStatus;
    WaitUntil(
        [&] {
            const std::string text = ReadFileBytes(statusFile);
            // The shell creates the file before echo fills it, so it can be seen empty. The
            // newline comes last and shows that the number is complete.
            if (text.find('\n') == std::string::npos)
                return false;
            dwStatus = static_cast<DWORD>(std::strtoul(text.c_str(), nullptr, 10));
            return true;
        },
        dwTimeoutMs);
    DeleteFileW(statusFile.c_str());
    return dwStatus;
}

std::string UnixPathOf(const std::wstring& windowsPath)
{
    // Wine's own export: where a path of its drives lies on the Unix side.
    typedef char*(CDECL * UnixFileName)(LPCWSTR);
    const UnixFileName pfnUnixFileName = reinterpret_cast<UnixFileName>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    char* pszUnix = pfnUnixFileName ? pfnUnixFileName(windowsPath.c_str()) : nullptr;
    if (!pszUnix)
        return std::string();
    std::string unixPath = pszUnix;
    // The string lies on the process heap and is the caller's to free, once it has been copied.
    HeapFree(GetProcessHeap(), 0, pszUnix);
    return unixPath;
}

namespace {

std::wstring Widen(const std::string& text)
{
    return std::wstring(text.begin(), text.end());
}

}  // namespace

ScopedUnixLink::ScopedUnixLink(const std::wstring& linkPath, const std::wstring& targetPath)
    : m_unixLink(UnixPathOf(linkPath))
{
    const std::string unixTarget = UnixPathOf(targetPath);
    // If either path has no Unix form, ln is not run at all. The single quotes keep blanks in a
    // path together; double quotes would end the sh -c argument.
    m_bMade = !m_unixLink.empty() && !unixTarget.empty() &&
              RunUnixShell(L"ln -s '" + Widen(unixTarget) + L"' '" + Widen(m_unixLink) + L"'", 10000) == 0;
}

ScopedUnixLink::~ScopedUnixLink()
{
    // Only a link made here is removed, so a file that already stood there and made ln fail is
    // kept. rm takes away the link and leaves its target.
    if (m_bMade)
        RunUnixShell(L"rm -f '" + Widen(m_unixLink) + L"'", 10000);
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
    // xdotool runs chained commands in order, so move, pause and click (button 1, the left one)
    // happen in one call.
    return RunUnixShell(MoveCommand(ptScreen) + L" click 1", 10000) == 0;
}

bool XdoKeys(const std::wstring& keys)
{
    // A pause between keys lets each one be handled, fades included, before
    // the next arrives.
    return RunUnixShell(L"xdotool key --delay 300 " + keys, 30000) == 0;
}

bool XdoFocusIsOn(const std::wstring& title)
{
    // A pipeline's status is that of its last command, here grep. It compares the whole line as
    // plain text, so "Settings" does not match "Settings - more".
    return RunUnixShell(L"xdotool getwindowfocus getwindowname | grep -qxF '" + title + L"'", 10000) == 0;
}
