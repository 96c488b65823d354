// The setup's log. The script writes each run's lines into its own private
// folder; at the end of the run they are appended to the log the
// administrator reads, here, where every folder on the way and the file
// itself can be checked first: that log lies in folders ordinary users may
// have made, and a link there would have the elevated setup write into a
// file of the link maker's choosing.
#pragma once

#include <windows.h>

#include "HelperResult.h"

// Appends the lines of pszRunLog (UTF-16 with its byte-order mark) to
// pszLog, made with its folders where missing, the mark written first into
// a new file. HELPER_PATH_NOT_TRUSTED, and nothing written, when a folder on
// the way or the log is a link, has a second name or belongs to someone else.
HelperResult AppendToLog(LPCWSTR pszRunLog, LPCWSTR pszLog);
