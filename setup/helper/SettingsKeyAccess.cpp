#include "SettingsKeyAccess.h"

#include "ScopedHandles.h"
#include "TrustedPath.h"
#include "VentaloNames.h"

const wchar_t kSettingsKeySecurity[] = L"O:BAD:P(A;CI;KA;;;SY)(A;CI;KA;;;BA)(A;CI;KR;;;BU)";

namespace {

// The helper has the bitness of the programs it is carried with.
#ifdef _WIN64
const REGSAM kProgramsView = KEY_WOW64_64KEY;
#else
const REGSAM kProgramsView = KEY_WOW64_32KEY;
#endif

}  // namespace

HelperResult SecureSettingsKey()
{
    CLocalMemory descriptor = SecurityDescriptorFromSddl(kSettingsKeySecurity);
    if (!descriptor)
        return HELPER_ACCESS_NOT_SET;
    CRegistryKey key;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, VENTALO_KEY_PATH, 0, nullptr, 0,
                        WRITE_DAC | WRITE_OWNER | READ_CONTROL | kProgramsView, nullptr, key.receive(),
                        nullptr) != ERROR_SUCCESS) {
        key.release();
        return HELPER_ACCESS_NOT_SET;
    }
    SECURITY_DESCRIPTOR_CONTROL control = 0;
    DWORD dwRevision = 0;
    // The conversion marks the descriptor protected (P); RegSetKeySecurity
    // keeps that only when asked to set the DACL as such.
    if (!GetSecurityDescriptorControl(descriptor.get(), &control, &dwRevision) || !(control & SE_DACL_PROTECTED))
        return HELPER_ACCESS_NOT_SET;
    return RegSetKeySecurity(key.get(), OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION,
                             descriptor.get()) == ERROR_SUCCESS
               ? HELPER_DONE
               : HELPER_ACCESS_NOT_SET;
}
