#include "TestSettings.h"

#include <gtest/gtest.h>

#include <atomic>

#include "Policies.h"
#include "SettingsStore.h"
#include "VentaloNames.h"

const wchar_t kVentaloKeyPath[] = L"Software\\Norvik\\Norvik Ventalo\\";

namespace {

std::atomic<int> g_nextRoot{0};

}  // namespace

ScopedSettingsRoot::ScopedSettingsRoot(bool bCreateKey) : m_hPreviousRoot(g_hSettingsRoot), m_hRoot(NULL)
{
    m_rootPath = L"Software\\VentaloTests\\" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                 std::to_wstring(g_nextRoot++);
    RegDeleteTreeW(HKEY_CURRENT_USER, m_rootPath.c_str());
    LONG result = RegCreateKeyExW(HKEY_CURRENT_USER, m_rootPath.c_str(), 0, NULL, 0, KEY_ALL_ACCESS, NULL, &m_hRoot,
                                  NULL);
    EXPECT_EQ(ERROR_SUCCESS, result);
    g_hSettingsRoot = m_hRoot;
    if (bCreateKey)
        CreateKey();
}

ScopedSettingsRoot::~ScopedSettingsRoot()
{
    g_hSettingsRoot = m_hPreviousRoot;
    RegCloseKey(m_hRoot);
    RegDeleteTreeW(HKEY_CURRENT_USER, m_rootPath.c_str());
}

void ScopedSettingsRoot::SetPolicy(const wchar_t* name, DWORD type, const void* data, DWORD size)
{
    ASSERT_EQ(ERROR_SUCCESS, RegSetKeyValueW(m_hRoot, VENTALO_POLICY_KEY_PATH, name, type, data, size));
}

void ScopedSettingsRoot::DeletePolicy(const wchar_t* name)
{
    RegDeleteKeyValueW(m_hRoot, VENTALO_POLICY_KEY_PATH, name);
}

void ScopedSettingsRoot::CreateKey()
{
    HKEY hKey;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(m_hRoot, kVentaloKeyPath, 0, NULL, 0, KEY_ALL_ACCESS, NULL, &hKey, NULL));
    RegCloseKey(hKey);
}

void ScopedSettingsRoot::DeleteKey()
{
    RegDeleteTreeW(m_hRoot, L"Software");
}

HKEY ScopedSettingsRoot::OpenKey() const
{
    HKEY hKey = NULL;
    if (RegOpenKeyExW(m_hRoot, kVentaloKeyPath, 0, KEY_ALL_ACCESS, &hKey) != ERROR_SUCCESS)
        return NULL;
    return hKey;
}

void ScopedSettingsRoot::SetRaw(const wchar_t* name, DWORD type, const void* data, DWORD size)
{
    HKEY hKey = OpenKey();
    ASSERT_NE(nullptr, hKey);
    EXPECT_EQ(ERROR_SUCCESS, RegSetValueExW(hKey, name, 0, type, static_cast<const BYTE*>(data), size));
    RegCloseKey(hKey);
}

void ScopedSettingsRoot::SetDword(const wchar_t* name, DWORD value)
{
    SetRaw(name, REG_DWORD, &value, sizeof(value));
}

void ScopedSettingsRoot::SetString(const wchar_t* name, const std::wstring& value)
{
    SetRaw(name, REG_SZ, value.c_str(), static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
}

void ScopedSettingsRoot::DeleteValue(const wchar_t* name)
{
    HKEY hKey = OpenKey();
    if (hKey) {
        RegDeleteValueW(hKey, name);
        RegCloseKey(hKey);
    }
}

bool ScopedSettingsRoot::GetDword(const wchar_t* name, DWORD* value) const
{
    HKEY hKey = OpenKey();
    if (!hKey)
        return false;
    DWORD type = 0;
    DWORD size = sizeof(*value);
    LONG result = RegQueryValueExW(hKey, name, NULL, &type, reinterpret_cast<BYTE*>(value), &size);
    RegCloseKey(hKey);
    return result == ERROR_SUCCESS && type == REG_DWORD && size == sizeof(*value);
}

bool ScopedSettingsRoot::HasValue(const wchar_t* name) const
{
    HKEY hKey = OpenKey();
    if (!hKey)
        return false;
    LONG result = RegQueryValueExW(hKey, name, NULL, NULL, NULL, NULL);
    RegCloseKey(hKey);
    return result == ERROR_SUCCESS;
}

bool ScopedSettingsRoot::KeyExists() const
{
    HKEY hKey = OpenKey();
    if (!hKey)
        return false;
    RegCloseKey(hKey);
    return true;
}
