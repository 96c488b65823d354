#include "PathCompare.h"

#include "ScopedHandles.h"

bool SamePath(const std::wstring& a, const std::wstring& b)
{
    return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(), static_cast<int>(b.size()),
                                TRUE) == CSTR_EQUAL;
}

std::wstring ProcessImagePath(DWORD dwProcessId)
{
    CKernelHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, dwProcessId));
    if (!process)
        return std::wstring();
    // Long enough for the longest path the system gives a process.
    std::wstring path(32768, L'\0');
    DWORD cch = static_cast<DWORD>(path.size());
    if (!QueryFullProcessImageNameW(process.get(), 0, &path[0], &cch))
        return std::wstring();
    path.resize(cch);
    return path;
}
