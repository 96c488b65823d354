/*
 * Copies a run's lines onto the end of the lasting log in blocks of 16 KB. The log's folders are
 * checked or made first, then the log itself is opened through the same checks, and only after
 * both is the first byte written. A write that fails midway leaves the earlier blocks in place.
 */
#include "SetupLog.h"

#include "ScopedHandles.h"
#include "TrustedPath.h"

namespace {

const WCHAR kByteOrderMark = 0xFEFF;

bool WriteAll(HANDLE hFile, const void* pData, DWORD cbData)
{
    DWORD cbWritten = 0;
    return WriteFile(hFile, pData, cbData, &cbWritten, nullptr) && cbWritten == cbData;
}

// The folder of a file path, a drive root with its backslash.
bool GetFolder(LPCWSTR pszPath, LPWSTR pszFolder)
{
    const wchar_t* pszName = wcsrchr(pszPath, L'\\');
    if (!pszName || pszName == pszPath || lstrlenW(pszPath) >= MAX_PATH)
        return false;
    // The count for lstrcpynW includes the terminator: "C:\a.log" gives 2 + 2 and keeps "C:\",
    // while "C:\Logs\a.log" gives 7 + 1 and keeps "C:\Logs".
    const bool bRoot = pszName == pszPath + 2 && pszPath[1] == L':';
    lstrcpynW(pszFolder, pszPath, static_cast<int>(pszName - pszPath) + (bRoot ? 2 : 1));
    return true;
}

}  // namespace

HelperResult AppendToLog(LPCWSTR pszRunLog, LPCWSTR pszLog)
{
    CFileHandle runLog(CreateFileW(pszRunLog, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    if (!runLog)
        return HELPER_LOG_NOT_WRITTEN;
    WCHAR szFolder[MAX_PATH];
    if (!GetFolder(pszLog, szFolder) || MakeTrustedDirectory(szFolder) != HELPER_DONE)
        return HELPER_PATH_NOT_TRUSTED;
    CFileHandle log(OpenTrusted(pszLog, FILE_APPEND_DATA, OPEN_ALWAYS));
    LARGE_INTEGER logSize;
    if (!log || !GetFileSizeEx(log.get(), &logSize))
        return HELPER_PATH_NOT_TRUSTED;

    BYTE buffer[16 * 1024];
    DWORD cbRead = 0;
    bool bFirst = true;
    while (ReadFile(runLog.get(), buffer, sizeof(buffer), &cbRead, nullptr) && cbRead != 0) {
        DWORD cbSkip = 0;
        if (bFirst) {
            // The run log's own mark goes; a new log gets one of its own.
            if (cbRead >= 2 && buffer[0] == 0xFF && buffer[1] == 0xFE)
                cbSkip = 2;
            // An empty run log never gets here, so a log just made stays empty and the next run
            // with lines adds the mark.
            if (logSize.QuadPart == 0 && !WriteAll(log.get(), &kByteOrderMark, sizeof(kByteOrderMark)))
                return HELPER_LOG_NOT_WRITTEN;
            bFirst = false;
        }
        if (!WriteAll(log.get(), buffer + cbSkip, cbRead - cbSkip))
            return HELPER_LOG_NOT_WRITTEN;
    }
    return HELPER_DONE;
}
