// CString: the wide-character string of the window framework, with the few
// operations the programs use (find, replace, format, compare).
#pragma once

#include <windows.h>

#include <string>

class CString {
public:
    CString() = default;
    CString(LPCWSTR psz) : m_str(psz ? psz : L"") {}
    CString(LPCWSTR psz, int nLength) : m_str(psz ? psz : L"", psz && nLength > 0 ? nLength : 0) {}

    int GetLength() const { return static_cast<int>(m_str.size()); }
    bool IsEmpty() const { return m_str.empty(); }
    void Empty() { m_str.clear(); }
    operator LPCWSTR() const { return m_str.c_str(); }
    LPCWSTR GetString() const { return m_str.c_str(); }
    WCHAR GetAt(int nIndex) const { return m_str[nIndex]; }

    CString& operator=(LPCWSTR psz)
    {
        m_str = psz ? psz : L"";
        return *this;
    }
    CString& operator+=(LPCWSTR psz)
    {
        if (psz)
            m_str += psz;
        return *this;
    }
    CString& operator+=(WCHAR ch)
    {
        m_str += ch;
        return *this;
    }
    friend CString operator+(const CString& a, LPCWSTR b)
    {
        CString result(a);
        result += b;
        return result;
    }

    // Position of the first occurrence at or after nStart, or -1.
    int Find(LPCWSTR pszSub, int nStart = 0) const;
    // Replaces every occurrence of pszOld, scanning left to right without
    // overlap and without searching the inserted text again; returns the
    // number of replacements. An empty or absent pszOld replaces nothing.
    int Replace(LPCWSTR pszOld, LPCWSTR pszNew);
    // printf-style formatting into this string.
    void Format(LPCWSTR pszFormat, ...);
    // nCount characters from nFirst (all the rest for a negative count),
    // clamped to the string.
    CString Mid(int nFirst, int nCount = -1) const;
    // The first nCount characters, clamped to the string.
    CString Left(int nCount) const { return Mid(0, nCount < 0 ? 0 : nCount); }
    // The decimal number at the start, read as the C library reads one
    // (leading white space, an optional sign, digits up to the first other
    // character; 0 when there are none), but an out-of-range number gives
    // INT_MAX or INT_MIN instead of undefined behaviour.
    int ToInt() const;

    // Exact, case-sensitive comparison: <0, 0 or >0.
    int Compare(LPCWSTR psz) const;

    friend bool operator==(const CString& a, LPCWSTR b) { return a.Compare(b) == 0; }
    friend bool operator!=(const CString& a, LPCWSTR b) { return a.Compare(b) != 0; }

private:
    std::wstring m_str;
};
