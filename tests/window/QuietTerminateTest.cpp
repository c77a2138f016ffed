// An exception that leaves every catch ends the launcher as abort does, and
// prints nothing on the way: a windowed program has no console to print to,
// and the library's own handler would bring its printing code along.

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <exception>
#include <stdexcept>

namespace {

// Neither 3, abort's own exit code, nor one a crash gives.
constexpr int kAbortRaised = 71;

// abort raises SIGABRT before it ends the process. Ending here tells the
// test it was abort, and by exit, so the child's coverage counters are
// written as well.
// NOLINTNEXTLINE(bugprone-signal-handler, cert-msc54-cpp): the child ends here
void ReportAbort(int /*signal*/) {
    std::exit(kAbortRaised);
}

void LetEscape(const std::exception_ptr& failure) noexcept {
    std::rethrow_exception(failure);
}

TEST(QuietTerminateDeathTest, UncaughtExceptionAbortsAndPrintsNothing) {
    EXPECT_EXIT(
        {
            std::signal(SIGABRT, ReportAbort);
            LetEscape(std::make_exception_ptr(std::runtime_error("nobody catches this")));
        },
        testing::ExitedWithCode(kAbortRaised), "^$");
}

} // namespace
