/*
 * Searches, replaces, formats, slices and parses the text held in m_str. Positions and lengths are
 * int, with -1 for a search that finds nothing, and Mid and ToInt clamp what is out of range
 * instead of failing.
 */
#include "WfxString.h"

#include <climits>
#include <cstdarg>
#include <cwctype>
#include <cwchar>
#include <vector>

int CString::Find(LPCWSTR pszSub, int nStart) const
{
    // A start equal to the length is allowed; only an empty pszSub is found there.
    if (!pszSub || nStart < 0 || nStart > GetLength())
        return -1;
    size_t pos = m_str.find(pszSub, static_cast<size_t>(nStart));
    return pos == std::wstring::npos ? -1 : static_cast<int>(pos);
}

int CString::Replace(LPCWSTR pszOld, LPCWSTR pszNew)
{
    if (!pszOld || !*pszOld)
        return 0;
    const size_t cchOld = wcslen(pszOld);
    const std::wstring strNew = pszNew ? pszNew : L"";
    std::wstring result;
    int nCount = 0;
    size_t start = 0;
    // Replacing "aa" by "b" in "aaa" matches at 0 and goes on at 2; nothing more matches, the tail
    // "a" is appended below, and the result is "ba".
    for (size_t pos; (pos = m_str.find(pszOld, start)) != std::wstring::npos; start = pos + cchOld) {
        result.append(m_str, start, pos - start);
        result += strNew;
        ++nCount;
    }
    if (nCount) {
        result.append(m_str, start, std::wstring::npos);
        m_str.swap(result);
    }
    return nCount;
}

void CString::Format(LPCWSTR pszFormat, ...)
{
    va_list args;
    va_start(args, pszFormat);
    // Measuring uses up an argument list, so it runs on a copy and leaves args for the real
    // formatting.
    va_list measure;
    va_copy(measure, args);
    int cch = _vscwprintf(pszFormat, measure);
    va_end(measure);
    if (cch < 0) {
        va_end(args);
        m_str.clear();
        return;
    }
    std::vector<WCHAR> buffer(static_cast<size_t>(cch) + 1);
    _vsnwprintf(buffer.data(), buffer.size(), pszFormat, args);
    va_end(args);
    m_str.assign(buffer.data(), static_cast<size_t>(cch));
}

int CString::Compare(LPCWSTR psz) const
{
    return wcscmp(m_str.c_str(), psz ? psz : L"");
}

CString CString::Mid(int nFirst, int nCount) const
{
    const int nLength = GetLength();
    if (nFirst < 0)
        nFirst = 0;
    if (nFirst >= nLength || nCount == 0)
        return CString();
    const int nAvailable = nLength - nFirst;
    const int nTaken = nCount < 0 || nCount > nAvailable ? nAvailable : nCount;
    return CString(m_str.c_str() + nFirst, nTaken);
}

int CString::ToInt() const
{
    const WCHAR* p = m_str.c_str();
    while (iswspace(*p))
        ++p;
    const bool bNegative = *p == L'-';
    if (*p == L'-' || *p == L'+')
        ++p;
    // Accumulated as a negative number, whose range includes INT_MIN.
    long long nValue = 0;
    for (; *p >= L'0' && *p <= L'9'; ++p) {
        nValue = nValue * 10 - (*p - L'0');
        // Checked after each digit, so nValue stays far from the limits of long long however long
        // the number is.
        if (nValue < -static_cast<long long>(INT_MAX) - 1) {
            return bNegative ? INT_MIN : INT_MAX;
        }
    }
    if (bNegative)
        return static_cast<int>(nValue);
    // An unsigned "2147483648" passes the check in the loop as INT_MIN, but its positive value
    // does not fit an int, so it becomes INT_MAX.
    return nValue < -static_cast<long long>(INT_MAX) ? INT_MAX : static_cast<int>(-nValue);
}
