// Paths of the build's programs as Wine sees them, and small waiting helpers.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

// "/a/b" becomes "Z:\a\b": Wine maps the Unix root to drive Z.
std::wstring WinePathFromUnix(const char* unixPath);

// The directory of the running test executable, with a trailing backslash.
std::wstring TestBinaryDirectory();

// Polls the condition every 50 ms until it holds or the time (stretched where
// the tests run slower, TestTiming.h) is up.
bool WaitUntil(const std::function<bool()>& condition, DWORD timeoutMs);

// A file's bytes, read with every sharing mode so that a writer may keep it
// open; empty when it cannot be opened.
std::string ReadFileBytes(const std::wstring& path);
// A file of UTF-16 text.
std::wstring ReadWholeFile(const std::wstring& path);
bool FileExists(const std::wstring& path);

// A fresh directory under %TEMP% (with a blank in its name), removed with
// everything in it at the end of the scope.
class ScopedTempDirectory {
public:
    ScopedTempDirectory();
    ~ScopedTempDirectory();
    ScopedTempDirectory(const ScopedTempDirectory&) = delete;
    ScopedTempDirectory& operator=(const ScopedTempDirectory&) = delete;

    // With a trailing backslash.
    const std::wstring& Path() const { return m_path; }
    // Creates an empty file of that name in the directory.
    void Touch(const wchar_t* name) const;

private:
    std::wstring m_path;
};

// Deletes a directory and everything below it.
void RemoveDirectoryTree(const std::wstring& path);
