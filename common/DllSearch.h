// Where the programs' later DLL loads may come from.
#pragma once

#include <windows.h>

// Makes every later DLL load of this process that names no path search the
// system directory only, so a DLL planted beside the program or in the
// current directory is never taken. Called first thing in every program;
// the programs' static imports are system DLLs the loader has already found.
// Where the loader lacks the call (Windows 7 without its loader update), at
// least the current directory is dropped from the search; FALSE then.
BOOL SearchSystemDirectoryForDlls();

// Loads the DLL of that name from the system directory by its full path, so
// that no other directory is ever searched for it; null when it is not there.
HMODULE LoadSystemDll(LPCWSTR pszDll);
