// The installer's optional trace through the system's debug-output channel.
#pragma once

#include <windows.h>

// Set by -debug; without it nothing is traced.
extern BOOL g_bDebug;

// "[InstVentaloSrv]: <step>"
void LogStep(LPCWSTR pszStep);

// "[InstVentaloSrv]: <failure> with Error=0x<last error>", the calling thread's
// last error taken before anything else can change it.
void LogFailure(LPCWSTR pszFailure);
