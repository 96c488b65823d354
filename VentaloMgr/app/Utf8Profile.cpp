#include "Utf8Profile.h"

#include <string>

#include "ScopedHandles.h"

namespace {

// A universe.ini holds some tens of kilobytes; anything far larger is left to
// the system's reader rather than read whole into memory for every text.
const LONGLONG kMaxFileBytes = 4 * 1024 * 1024;
const BYTE kUtf8Mark[] = {0xEF, 0xBB, 0xBF};
const DWORD kHeadBytes = sizeof(kUtf8Mark);

bool IsUtf16Mark(const BYTE* pHead, DWORD cbHead)
{
    return cbHead >= 2 && ((pHead[0] == 0xFF && pHead[1] == 0xFE) || (pHead[0] == 0xFE && pHead[1] == 0xFF));
}

bool IsUtf8Mark(const BYTE* pHead, DWORD cbHead)
{
    return cbHead == kHeadBytes && pHead[0] == kUtf8Mark[0] && pHead[1] == kUtf8Mark[1] && pHead[2] == kUtf8Mark[2];
}

bool HasNonAscii(const std::vector<BYTE>& bytes)
{
    for (BYTE b : bytes) {
        if (b >= 0x80)
            return true;
    }
    return false;
}

// With bStrict a sequence that is not UTF-8 fails the conversion; without,
// it becomes a replacement character.
bool ConvertUtf8(const BYTE* pBytes, size_t cbBytes, bool bStrict, std::vector<WCHAR>* pText)
{
    pText->clear();
    if (cbBytes == 0)
        return true;
    const DWORD dwFlags = bStrict ? MB_ERR_INVALID_CHARS : 0;
    const LPCSTR psz = reinterpret_cast<LPCSTR>(pBytes);
    const int cb = static_cast<int>(cbBytes);
    const int cch = MultiByteToWideChar(CP_UTF8, dwFlags, psz, cb, nullptr, 0);
    if (cch <= 0)
        return false;
    pText->resize(static_cast<size_t>(cch));
    return MultiByteToWideChar(CP_UTF8, dwFlags, psz, cb, pText->data(), cch) == cch;
}

// The blanks the system's reader drops around names and values.
bool IsBlank(WCHAR ch)
{
    return ch == L' ' || ch == L'\t' || ch == L'\v' || ch == L'\f' || ch == 0x1A;
}

bool IsLineEnd(WCHAR ch)
{
    return ch == L'\r' || ch == L'\n';
}

bool NameEquals(LPCWSTR pName, size_t cchName, LPCWSTR pszWanted)
{
    return CompareStringOrdinal(pName, static_cast<int>(cchName), pszWanted, -1, TRUE) == CSTR_EQUAL;
}

// One line of the file without its line end, blanks at both ends dropped.
struct Line {
    LPCWSTR pBegin;
    LPCWSTR pEnd;
};

Line TrimLine(LPCWSTR pBegin, LPCWSTR pEnd)
{
    while (pBegin < pEnd && IsBlank(*pBegin))
        ++pBegin;
    while (pEnd > pBegin && IsBlank(pEnd[-1]))
        --pEnd;
    return {pBegin, pEnd};
}

// The name of a section header "[name]", up to its last closing bracket;
// FALSE for any other line.
BOOL SectionName(const Line& line, LPCWSTR* ppName, size_t* pcchName)
{
    if (line.pBegin == line.pEnd || *line.pBegin != L'[')
        return FALSE;
    for (LPCWSTR p = line.pEnd; p > line.pBegin + 1; --p) {
        if (p[-1] == L']') {
            *ppName = line.pBegin + 1;
            *pcchName = static_cast<size_t>(p - 1 - *ppName);
            return TRUE;
        }
    }
    return FALSE;
}

// The file last found to be the system reader's, by its name, size and time
// of last write: while it stays so, each lookup costs one query of its
// attributes instead of opening it twice. A UTF-8 file is read afresh each
// time, so that one which can no longer be opened gives the defaults.
struct SystemFileMemo {
    SRWLOCK lock = SRWLOCK_INIT;
    std::wstring path;
    WIN32_FILE_ATTRIBUTE_DATA data = {};
};

SystemFileMemo g_systemFile;

bool SameFile(const WIN32_FILE_ATTRIBUTE_DATA& a, const WIN32_FILE_ATTRIBUTE_DATA& b)
{
    return a.nFileSizeLow == b.nFileSizeLow && a.nFileSizeHigh == b.nFileSizeHigh &&
           CompareFileTime(&a.ftLastWriteTime, &b.ftLastWriteTime) == 0;
}

bool IsKnownSystemFile(LPCWSTR pszFile, const WIN32_FILE_ATTRIBUTE_DATA& data)
{
    AcquireSRWLockShared(&g_systemFile.lock);
    const bool bKnown = g_systemFile.path == pszFile && SameFile(g_systemFile.data, data);
    ReleaseSRWLockShared(&g_systemFile.lock);
    return bKnown;
}

void RememberSystemFile(LPCWSTR pszFile, const WIN32_FILE_ATTRIBUTE_DATA& data)
{
    AcquireSRWLockExclusive(&g_systemFile.lock);
    g_systemFile.path = pszFile;
    g_systemFile.data = data;
    ReleaseSRWLockExclusive(&g_systemFile.lock);
}

// Reads the file and decides; *pbSystem is set when the file's content shows
// it to be the system reader's (not when it cannot be read).
BOOL ReadIfUtf8(LPCWSTR pszFile, std::vector<WCHAR>* pText, bool* pbSystem)
{
    *pbSystem = false;
    CFileHandle file(CreateFileW(pszFile, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                 nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file)
        return FALSE;
    // The head alone decides for a UTF-16 file, the build's own format.
    BYTE head[kHeadBytes];
    DWORD cbHead = 0;
    if (!ReadFile(file.get(), head, kHeadBytes, &cbHead, nullptr))
        return FALSE;
    if (IsUtf16Mark(head, cbHead)) {
        *pbSystem = true;
        return FALSE;
    }
    LARGE_INTEGER size;
    if (!GetFileSizeEx(file.get(), &size) || size.QuadPart < cbHead)
        return FALSE;
    if (size.QuadPart > kMaxFileBytes) {
        *pbSystem = true;
        return FALSE;
    }
    std::vector<BYTE> bytes(head, head + cbHead);
    const DWORD cbRest = static_cast<DWORD>(size.QuadPart - cbHead);
    if (cbRest > 0) {
        bytes.resize(cbHead + cbRest);
        DWORD cbRead = 0;
        if (!ReadFile(file.get(), bytes.data() + cbHead, cbRest, &cbRead, nullptr))
            return FALSE;
        bytes.resize(cbHead + cbRead);
    }
    if (IsUtf8Mark(head, cbHead))
        return ConvertUtf8(bytes.data() + kHeadBytes, bytes.size() - kHeadBytes, false, pText);
    // Without a mark: plain ASCII reads alike either way, and bytes that are
    // not UTF-8 can only be the ANSI text the system's reader expects.
    if (HasNonAscii(bytes) && ConvertUtf8(bytes.data(), bytes.size(), true, pText))
        return TRUE;
    *pbSystem = true;
    return FALSE;
}

}  // namespace

BOOL ReadUtf8ProfileFile(LPCWSTR pszFile, std::vector<WCHAR>* pText)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(pszFile, GetFileExInfoStandard, &data) ||
        (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return FALSE;
    if (IsKnownSystemFile(pszFile, data))
        return FALSE;
    bool bSystem = false;
    if (ReadIfUtf8(pszFile, pText, &bSystem))
        return TRUE;
    if (bSystem)
        RememberSystemFile(pszFile, data);
    return FALSE;
}

BOOL FindProfileValue(const std::vector<WCHAR>& text, LPCWSTR pszSection, LPCWSTR pszKey, LPCWSTR* ppValue,
                      size_t* pcchValue)
{
    LPCWSTR p = text.data();
    const LPCWSTR pTextEnd = p + text.size();
    bool bSeenSection = false;  // only the first section of that name counts
    bool bInSection = false;
    while (p < pTextEnd) {
        LPCWSTR pLineEnd = p;
        while (pLineEnd < pTextEnd && !IsLineEnd(*pLineEnd))
            ++pLineEnd;
        const Line line = TrimLine(p, pLineEnd);
        p = pLineEnd < pTextEnd ? pLineEnd + 1 : pLineEnd;

        LPCWSTR pName = nullptr;
        size_t cchName = 0;
        if (SectionName(line, &pName, &cchName)) {
            if (bInSection)
                return FALSE;
            bInSection = !bSeenSection && NameEquals(pName, cchName, pszSection);
            bSeenSection = bSeenSection || bInSection;
            continue;
        }
        if (!bInSection || line.pBegin == line.pEnd)
            continue;
        // A line without an equals sign names no value at all.
        LPCWSTR pEquals = line.pBegin;
        while (pEquals < line.pEnd && *pEquals != L'=')
            ++pEquals;
        if (pEquals == line.pEnd)
            continue;
        const Line name = TrimLine(line.pBegin, pEquals);
        if (!NameEquals(name.pBegin, static_cast<size_t>(name.pEnd - name.pBegin), pszKey))
            continue;
        Line value = TrimLine(pEquals + 1, line.pEnd);
        for (LPCWSTR q = value.pBegin; q < value.pEnd; ++q) {
            if (*q == L'\0') {
                value.pEnd = q;
                break;
            }
        }
        const size_t cchValue = static_cast<size_t>(value.pEnd - value.pBegin);
        if (cchValue >= 2 && (*value.pBegin == L'"' || *value.pBegin == L'\'') && value.pEnd[-1] == *value.pBegin) {
            ++value.pBegin;
            --value.pEnd;
        }
        *ppValue = value.pBegin;
        *pcchValue = static_cast<size_t>(value.pEnd - value.pBegin);
        return TRUE;
    }
    return FALSE;
}
