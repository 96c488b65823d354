// The exit codes of InstVentaloSrv.exe, which the setup reads back. One
// per failure, so that the setup can tell what went wrong; the debug trace
// says more.
#pragma once

enum InstallerExitCode {
    INSTALLER_DONE = 0,
    // No verb, or one the installer does not know.
    INSTALLER_BAD_COMMAND = 1,
    // -i: no VentaloSrv.exe beside the installer; nothing was touched.
    INSTALLER_SERVICE_PROGRAM_MISSING = 2,
    // -i: the installer's directory is too long for the service's full path;
    // nothing was touched.
    INSTALLER_PATH_TOO_LONG = 3,
    INSTALLER_SCM_NOT_OPENED = 10,
    // The service exists but could not be opened to stop and delete it.
    INSTALLER_SERVICE_NOT_OPENED = 11,
    INSTALLER_SERVICE_NOT_DELETED = 12,
    // Deleted while another program holds a handle to it, or while it still
    // runs: it goes when both are over, and until then it cannot be
    // registered again.
    INSTALLER_SERVICE_MARKED_FOR_DELETION = 13,
    // -u: the service is gone, but its Application log source is left.
    INSTALLER_EVENT_SOURCE_NOT_REMOVED = 14,
    INSTALLER_CREATE_FAILED = 20,
    INSTALLER_START_FAILED = 21,
    // -i: the service's Application log source could not be registered;
    // nothing else was touched.
    INSTALLER_EVENT_SOURCE_NOT_REGISTERED = 22,
};
