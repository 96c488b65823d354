/*
 * Reduces the command line to one number, from which the other functions decide who started the
 * manager, what happens to a running one and what to post to the frame.
 */
#include "StartMode.h"

#include "WfxString.h"

StartMode ParseStartMode(LPCWSTR pszArguments)
{
    CString strArguments(pszArguments ? pszArguments : L"");
    StartMode nStartMode = kStartModeNone;
    if (strArguments.Replace(L"-remind", L"") > 0)
        nStartMode = kStartModeRemind;
    // "-page=3" leaves "3" and gives 5, which MakeStartRequest turns back into {1, 3}. "-page=-1"
    // wraps around to 1, the same as -remind.
    if (strArguments.Replace(L"-page=", L"") > 0)
        nStartMode = static_cast<StartMode>(strArguments.ToInt()) + 2;
    return nStartMode;
}

bool IsUserStart(StartMode nStartMode)
{
    return nStartMode != 1 && nStartMode != 3 && nStartMode != 6;
}

RunningManagerAction DecideRunningManagerAction(StartMode nStartMode, bool bRunningUserStarted)
{
    if (nStartMode >= 2)
        return RunningManagerAction::CloseAndStart;
    if (nStartMode == kStartModeRemind)
        return bRunningUserStarted ? RunningManagerAction::Quit : RunningManagerAction::BringToFront;
    return bRunningUserStarted ? RunningManagerAction::BringToFront : RunningManagerAction::CloseAndStart;
}

StartRequest MakeStartRequest(StartMode nStartMode)
{
    if (nStartMode >= 2)
        return {1, static_cast<LPARAM>(nStartMode - 2)};
    return {0, static_cast<LPARAM>(nStartMode)};
}
