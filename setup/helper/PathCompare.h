// Paths as the system compares them: letters without regard to case.
#pragma once

#include <windows.h>

#include <string>

bool SamePath(const std::wstring& a, const std::wstring& b);

// The program a process runs, with its full path; empty when the process is
// gone or cannot be asked.
std::wstring ProcessImagePath(DWORD dwProcessId);
