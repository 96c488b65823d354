// Hosting the manager's dialogs in a test as the manager's dialog thread
// will: the page state set, CWelcomeDlg run modally on a thread of its own,
// then the result message when the state asks for one.
#pragma once

#include <windows.h>

#include <atomic>
#include <string>

// The dialogs of one run, on their own thread.
class CDialogRun {
public:
    // nState: the page (1 to 3) or, from the start, a result message (4 to 7).
    explicit CDialogRun(int nState);
    // Closes whatever is still open (WM_CLOSE) and waits for the thread.
    ~CDialogRun();
    CDialogRun(const CDialogRun&) = delete;
    CDialogRun& operator=(const CDialogRun&) = delete;

    // The open dialog's window once it has faded in and takes input; null
    // after the timeout.
    HWND WaitForWelcome(DWORD dwTimeoutMs = 10000) const;
    HWND WaitForMessage(DWORD dwTimeoutMs = 10000) const;
    // Waits for the thread to end; FALSE after the timeout.
    BOOL WaitForEnd(DWORD dwTimeoutMs = 10000) const;
    bool MessageShown() const { return m_bMessageShown; }
    // g_nDialogState when CWelcomeDlg's DoModal returned.
    int StateAfterWelcome() const { return m_nStateAfterWelcome; }

private:
    static DWORD WINAPI ThreadProc(LPVOID pParam);

    int m_nState;
    std::atomic<bool> m_bMessageShown{false};
    std::atomic<int> m_nStateAfterWelcome{-1};
    HANDLE m_hThread = nullptr;
};

// Starts GDI+-independent manager state for a test: texts from the
// directory (ending in a backslash; empty for the English defaults) and the
// display scale.
void InitDialogTexts(const std::wstring& directory);
void SetDialogScale(float fScale);
// A number of dots per inch that gives the display scale fScale.
int DpiForScale(float fScale);
