// The exit codes of VentaloSetupHelper.exe, which the setup script reads back.
// They are the helper's own and never reach an administrator directly: the
// setup turns them into its own documented exit codes.
#pragma once

enum HelperResult {
    HELPER_DONE = 0,
    HELPER_BAD_COMMAND = 1,
    HELPER_SERVICE_MISSING = 10,
    // Deleted while another program holds a handle to it: it goes when that
    // handle is closed, and until then it can neither run nor be re-created.
    HELPER_SERVICE_MARKED_FOR_DELETION = 11,
    HELPER_SERVICE_NOT_STOPPED = 12,
    HELPER_SERVICE_NOT_RUNNING = 13,
    HELPER_SERVICE_STILL_PRESENT = 14,
    HELPER_PROCESS_NOT_ENDED = 20,
    HELPER_ACCESS_NOT_SET = 30,
    // A folder or file on the way is a link, or belongs to someone else.
    HELPER_PATH_NOT_TRUSTED = 31,
    HELPER_LOG_NOT_WRITTEN = 32,
    // Never returned: the setup presets its result variable with it, so that
    // a helper that could not be started reads as a failure.
    HELPER_NOT_STARTED = 99,
};
