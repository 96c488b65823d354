// Unix commands run from a Windows test under Wine: xdotool for real clicks
// on the X display, Wine's own launcher for what CreateProcessW cannot start.
#pragma once

#include <windows.h>

#include <string>

// Status returned when the command did not report back in time.
const DWORD kNoUnixStatus = 0xDEADBEEF;

// Runs the script with /bin/sh -c and waits for it. Wine starts Unix programs
// but gives no handle to wait on, so the script's exit status comes back
// through a file. The script must not contain double quotes; Wine splits the
// command line by the Windows rules, so backslashes stay as they are.
DWORD RunUnixShell(const std::wstring& script, DWORD dwTimeoutMs);

// The Unix path Wine keeps a Windows path at; empty when it has none.
std::string UnixPathOf(const std::wstring& windowsPath);

// A Unix symbolic link at linkPath to targetPath (both Windows paths), which
// Wine shows as a reparse point, as a junction or a symbolic link shows on
// Windows (Wine's CreateSymbolicLinkW reports success and makes nothing).
// The target need not exist. Removed at the end of the scope.
class ScopedUnixLink {
public:
    ScopedUnixLink(const std::wstring& linkPath, const std::wstring& targetPath);
    ~ScopedUnixLink();
    ScopedUnixLink(const ScopedUnixLink&) = delete;
    ScopedUnixLink& operator=(const ScopedUnixLink&) = delete;

    bool IsMade() const { return m_bMade; }

private:
    std::string m_unixLink;
    bool m_bMade = false;
};

// A real left click at a screen point, through the X server (Wine's screen
// coordinates are the X root window's).
bool XdoClick(POINT ptScreen);
// Moves the pointer there without clicking.
bool XdoMove(POINT ptScreen);
// Real key presses through the X server, to the window that has the X
// keyboard focus: xdotool key names separated by blanks ("Tab space").
bool XdoKeys(const std::wstring& keys);
// Whether the X server's keyboard focus is on a window of that title (Wine
// names its X windows after their Windows titles; no quotes in the title).
bool XdoFocusIsOn(const std::wstring& title);
