// The programs are built with wide-character entry points; so are the tests.
#include <gtest/gtest.h>

#include <cstdio>

int wmain(int argc, wchar_t** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    const int nResult = RUN_ALL_TESTS();
    // CTest runs each test by name: a name the binary does not hold (a stale
    // binary, a test renamed in the source only) must fail, not pass empty.
    if (::testing::UnitTest::GetInstance()->test_to_run_count() == 0) {
        fprintf(stderr, "No test matched the filter.\n");
        return 1;
    }
    return nResult;
}
