// The whole life of an installation: the installer registers the service, the
// service counts real minutes, the installer removes it again.
#include <gtest/gtest.h>

#include "InstallerFixture.h"
#include "InstallerProcess.h"
#include "ScmTestSupport.h"
#include "TestPaths.h"
#include "VentaloNames.h"

namespace {

// A minute is committed within a minute and one 10-second tick of the start.
const DWORD kMinuteMs = 60000;
const DWORD kTickMs = 10000;
const DWORD kSlackMs = 2500;

}  // namespace

TEST_F(InstallerTest, EndToEndInstallCountUninstall)
{
    settings.SetDword(VALUE_PASSED_HOURS, 5);
    settings.SetDword(VALUE_PASSED_MINUTES, 59);

    EXPECT_EQ(0u, RunInstaller(Installer(), L"-i"));
    DWORD processId = 0;
    ASSERT_TRUE(WaitUntil([&] { return (processId = RunningServiceProcessId()) != 0; }, 5000));
    HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, processId);
    ASSERT_NE(nullptr, process);

    auto passed = [&](DWORD hours, DWORD minutes) {
        DWORD storedHours = 0, storedMinutes = 0;
        return settings.GetDword(VALUE_PASSED_HOURS, &storedHours) &&
               settings.GetDword(VALUE_PASSED_MINUTES, &storedMinutes) && storedHours == hours &&
               storedMinutes == minutes;
    };
    EXPECT_TRUE(WaitUntil([&] { return passed(6, 0); }, kMinuteMs + kTickMs + kSlackMs)) << "one minute counted";

    EXPECT_EQ(0u, RunInstaller(Installer(), L"-u"));
    EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(process, 5000)) << "the service's process ended";
    CloseHandle(process);
    EXPECT_TRUE(WaitForServiceGone(5000));
    EXPECT_FALSE(ServiceKeyExists());
    EXPECT_TRUE(passed(6, 0)) << "the counted time stays stored";
}
