#include "frontend/Frontend.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>

namespace
{
// Runs off the thread's stack; the volatile frame keeps the calls from being folded into a loop.
[[gnu::noinline]] int Recurse(int depth)
{
    volatile char room[1024];
    room[0] = char(depth);
    return depth > 0 ? Recurse(depth + 1) + room[0] : 0;
}

// Without a window there is no screen to show: one line on standard error and status 255, from the
// handler itself, whatever the fault.
TEST(FatalSignalDeathTest, WithoutAWindow)
{
    EXPECT_EXIT(OnFatalSignal(SIGFPE), testing::ExitedWithCode(255), "Fatal error: Floating point exception");
    EXPECT_EXIT(ShowFatalError(String("thrown")), testing::ExitedWithCode(255), "Fatal error: thrown");
    EXPECT_EXIT(
        {
            InstallFatalSignalHandlers();
            std::abort();
        },
        testing::ExitedWithCode(255), "Unexpected program abort");
    // A stack overflow: the handler runs on its own stack.
    EXPECT_EXIT(
        {
            InstallFatalSignalHandlers();
            std::exit(Recurse(1));
        },
        testing::ExitedWithCode(255), "Memory read/write error");
}

TEST(FatalSignalDeathTest, OtherSignalsReturn)
{
    OnFatalSignal(SIGUSR1);
    OnFatalSignal(SIGTERM);
    SUCCEED();
}
}
