// The programs are built with wide-character entry points; so are the tests.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>

namespace {

// A crash on any thread is reported with its code and address, and the
// process ends failing, so that CTest shows what happened instead of an
// empty output (the output is unbuffered for the same reason: a process that
// dies keeps what it printed up to then).
LONG WINAPI ReportCrash(EXCEPTION_POINTERS* pInfo)
{
    fprintf(stderr, "Unhandled exception 0x%08lx at %p on thread %lu\n",
            pInfo->ExceptionRecord->ExceptionCode, pInfo->ExceptionRecord->ExceptionAddress,
            GetCurrentThreadId());
    fflush(stderr);
    ::TerminateProcess(::GetCurrentProcess(), 3);
    return EXCEPTION_CONTINUE_SEARCH;
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    setvbuf(stdout, nullptr, _IONBF, 0);
    setvbuf(stderr, nullptr, _IONBF, 0);
    ::SetUnhandledExceptionFilter(ReportCrash);
    ::testing::InitGoogleTest(&argc, argv);
    int nResult = RUN_ALL_TESTS();
    // CTest runs each test by name: a name the binary does not hold (a stale
    // binary, a test renamed in the source only) must fail, not pass empty.
    if (::testing::UnitTest::GetInstance()->test_to_run_count() == 0) {
        fprintf(stderr, "No test matched the filter.\n");
        nResult = 1;
    }
    // GoogleTest gives every thread that used an assertion a watcher thread
    // that cleans up after it when it ends. A test's thread that ends just
    // before the process does wakes its watcher while the runtime destroys
    // the statics the watcher uses: the process then crashes after every
    // test has passed, or hangs in Wine's crash handling. The tests are done,
    // so the process ends here, its output flushed, with no thread left to run.
    fflush(stdout);
    fflush(stderr);
    ::TerminateProcess(::GetCurrentProcess(), static_cast<UINT>(nResult));
    return nResult;
}
