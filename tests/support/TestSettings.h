// A private registry root for one test: the shared key lives under
// HKCU\Software\VentaloTests\<process>-<n> instead of HKLM, so tests running in
// parallel never see each other's values.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

// The shared key's path as the setup and the other programs know it, written
// out here rather than taken from the product's names, so that a wrong name in
// the product fails the tests.
extern const wchar_t kVentaloKeyPath[];

class ScopedSettingsRoot {
public:
    // With bCreateKey FALSE the root exists but the product's key does not.
    explicit ScopedSettingsRoot(bool bCreateKey = true);
    ~ScopedSettingsRoot();
    ScopedSettingsRoot(const ScopedSettingsRoot&) = delete;
    ScopedSettingsRoot& operator=(const ScopedSettingsRoot&) = delete;

    void CreateKey();
    void DeleteKey();
    void SetDword(const wchar_t* name, DWORD value);
    void SetString(const wchar_t* name, const std::wstring& value);
    // Stores raw bytes with any type, e.g. a string without its terminator.
    void SetRaw(const wchar_t* name, DWORD type, const void* data, DWORD size);
    void DeleteValue(const wchar_t* name);
    // False when the value is missing or not a 4-byte value.
    bool GetDword(const wchar_t* name, DWORD* value) const;
    bool HasValue(const wchar_t* name) const;
    bool KeyExists() const;
    // The product's key under HKEY_CURRENT_USER.
    std::wstring KeyPath() const { return m_rootPath + L"\\" + kVentaloKeyPath; }

    // Values of the policy key below the same root, of any type.
    void SetPolicy(const wchar_t* name, DWORD type, const void* data, DWORD size);
    void SetPolicy(const wchar_t* name, DWORD value) { SetPolicy(name, REG_DWORD, &value, sizeof(value)); }
    void DeletePolicy(const wchar_t* name);

private:
    HKEY OpenKey() const;

    HKEY m_hPreviousRoot;
    HKEY m_hRoot;
    std::wstring m_rootPath;
};
