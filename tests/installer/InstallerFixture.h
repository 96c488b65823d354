// A test directory with a blank in its path holding the installer and the
// service, and no VentaloService registered before and after each test.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "InstallerProcess.h"
#include "ScmTestSupport.h"
#include "TestPaths.h"

const wchar_t kInstallDir[] = L"C:\\Program Files\\Ventalo Installer Test\\";
const wchar_t kInstallerName[] = L"InstVentaloSrv.exe";
const wchar_t kMarkerValue[] = L"VentaloInstallerTestMarker";

class InstallerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RemoveVentaloService();
        DeleteServiceKey();
        RemoveDirectoryTree(LongPath(kInstallDir));
        ASSERT_TRUE(CreateDirectoryW(kInstallDir, NULL));
        ASSERT_TRUE(CopyProgramsTo(kInstallDir));
    }

    void TearDown() override
    {
        RemoveVentaloService();
        DeleteServiceKey();
        RemoveDirectoryTree(LongPath(kInstallDir));
    }

    // Paths of more than MAX_PATH characters need the \\?\ form for files.
    static std::wstring LongPath(const std::wstring& path) { return L"\\\\?\\" + path; }

    static bool CopyTo(const char* unixPath, const std::wstring& directory, const wchar_t* name)
    {
        return CopyFileW(WinePathFromUnix(unixPath).c_str(), LongPath(directory + name).c_str(), FALSE) != FALSE;
    }

    static bool CopyProgramsTo(const std::wstring& directory, const wchar_t* installerName = kInstallerName)
    {
        return CopyTo(INST_VENTALO_SRV_EXE, directory, installerName) &&
               CopyTo(VENTALO_SRV_EXE, directory, L"VentaloSrv.exe");
    }

    static std::wstring Installer() { return std::wstring(kInstallDir) + kInstallerName; }

    static std::wstring ServicePathIn(const std::wstring& directory) { return L"\"" + directory + L"VentaloSrv.exe\""; }

    // Installs with the real installer and returns the running service's process id.
    static DWORD Install()
    {
        EXPECT_EQ(0u, RunInstaller(Installer(), L"-i"));
        DWORD processId = 0;
        WaitUntil([&] { return (processId = RunningServiceProcessId()) != 0; }, 5000);
        EXPECT_NE(0u, processId) << "the installed service runs";
        return processId;
    }

    ScopedMachineSettings settings;
};
