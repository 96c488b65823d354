// The program's own command line split into arguments the way the C runtime
// splits it (CommandLineToArgvW), and the one way arguments are compared.
#pragma once

#include <windows.h>
#include <shellapi.h>

#include "ScopedHandles.h"

class CCommandLineArgs {
public:
    CCommandLineArgs()
        : m_ppszArgs(CommandLineToArgvW(GetCommandLineW(), &m_nCount)), m_memory(m_ppszArgs)
    {
        if (!m_ppszArgs)
            m_nCount = 0;
    }

    // 0 when the command line could not be split; the program's own name
    // counts as the first.
    int Count() const { return m_nCount; }
    LPCWSTR operator[](int i) const { return m_ppszArgs[i]; }

    // Whether argument i is pszWord, letters in any case and nothing else
    // ignored (ordinal, so no locale can make two different words match).
    bool Is(int i, LPCWSTR pszWord) const
    {
        return i < m_nCount && CompareStringOrdinal(m_ppszArgs[i], -1, pszWord, -1, TRUE) == CSTR_EQUAL;
    }

private:
    int m_nCount = 0;
    LPWSTR* m_ppszArgs;
    CLocalMemory m_memory;
};
