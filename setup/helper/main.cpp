// VentaloSetupHelper.exe: what the setup and the uninstaller cannot do well in
// their own script, each as one verb. Both carry it in their private temporary
// folder and run it from there, never from the installation directory, whose
// programs are not yet the setup's own when the helper runs.
//
//   stop-service                 stop the service and wait for its process
//   start-service <directory>    point the service there, start it, check it
//   check-service-removed        whether the service is gone or going
//   end-processes <program>      end every process that runs the program
//   secure-directory <directory> make the directory, trusted, with its own
//                                access rights
//   make-private-directory <directory>
//                                make a new directory only administrators
//                                can write, failing where the name is taken
//   secure-settings-key          give the shared registry key its own rights
//   append-log <run log> <log>   append a run's lines to the log, checking
//                                every folder on the way and the log itself
//
// Directories come without a trailing backslash. The exit code is a
// HelperResult.
#include <windows.h>

#include "CommandLineArgs.h"
#include "DirectoryAccess.h"
#include "DllSearch.h"
#include "HelperResult.h"
#include "ManagerProcesses.h"
#include "ScopedHandles.h"
#include "ServiceControl.h"
#include "SettingsKeyAccess.h"
#include "SetupLog.h"
#include "TrustedPath.h"

namespace {

// An administrator has no access to another user's processes without it.
void EnableDebugPrivilege()
{
    CKernelHandle token;
    TOKEN_PRIVILEGES privileges = {};
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES, token.receive()) ||
        !LookupPrivilegeValueW(nullptr, SE_DEBUG_NAME, &privileges.Privileges[0].Luid))
        return;
    privileges.PrivilegeCount = 1;
    privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
    AdjustTokenPrivileges(token.get(), FALSE, &privileges, 0, nullptr, nullptr);
}

HelperResult Run(const CCommandLineArgs& args)
{
    const int nArgs = args.Count();
    if (nArgs == 2 && args.Is(1, L"stop-service"))
        return StopProductService();
    if (nArgs == 3 && args.Is(1, L"start-service"))
        return StartProductService(args[2]);
    if (nArgs == 3 && args.Is(1, L"end-processes")) {
        EnableDebugPrivilege();
        return EndProcessesRunning(args[2]);
    }
    if (nArgs == 2 && args.Is(1, L"check-service-removed"))
        return CheckProductServiceRemoved();
    if (nArgs == 3 && args.Is(1, L"secure-directory"))
        return SecureDirectory(args[2]);
    if (nArgs == 3 && args.Is(1, L"make-private-directory"))
        return MakePrivateDirectory(args[2]);
    if (nArgs == 2 && args.Is(1, L"secure-settings-key"))
        return SecureSettingsKey();
    if (nArgs == 4 && args.Is(1, L"append-log"))
        return AppendToLog(args[2], args[3]);
    return HELPER_BAD_COMMAND;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR, int)
{
    SearchSystemDirectoryForDlls();
    return Run(CCommandLineArgs());
}
