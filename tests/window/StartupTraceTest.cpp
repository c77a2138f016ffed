// The benchmark's traced build of the launcher: once its window is idle it
// appends the steps of its start-up to startup-trace.txt in the game's
// folder, one "milliseconds step" line each in UTF-8 with the CR LF of a
// Windows text file, then a blank line, which tools/bench reads back.

#include "LauncherProcess.h"

#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace testing_support;

struct TTracedStep {
    double Milliseconds;
    std::string Name;
};

TEST(StartupTraceTest, TracedLauncherWritesItsStepsOnceIdle) {
    const TGameFolder folder;
    folder.Write("launcher.cfg", "/W800 /H600 /REFRESH:60\r\n");
    const auto before = std::chrono::steady_clock::now();
    TLauncher launcher(folder, LAUNCHER_TRACED_EXE);
    ASSERT_NE(launcher.WaitForForm(), nullptr);
    std::string trace;
    ASSERT_TRUE(WaitUntil([&] {
        trace = folder.Read("startup-trace.txt");
        return trace.ends_with("\r\n\r\n");
    })) << "the trace ended by a blank line; it holds: "
        << trace;
    const double elapsed =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - before)
            .count();

    std::vector<TTracedStep> steps;
    std::istringstream lines(trace.substr(0, trace.size() - 2));
    for (std::string line; std::getline(lines, line);) {
        ASSERT_TRUE(line.ends_with('\r')) << line;
        line.pop_back();
        const size_t space = line.find(' ');
        ASSERT_NE(space, std::string::npos) << line;
        steps.push_back({std::stod(line.substr(0, space)), line.substr(space + 1)});
    }
    ASSERT_GE(steps.size(), 3U) << trace;
    EXPECT_EQ(steps.front().Name, "wWinMain");
    EXPECT_EQ(steps.back().Name, "idle");
    for (size_t i = 1; i < steps.size(); ++i) {
        EXPECT_LE(steps[i - 1].Milliseconds, steps[i].Milliseconds) << steps[i].Name;
    }
    EXPECT_GE(steps.front().Milliseconds, 0.0);
    // Counted from the process's creation, which came after `before`; the
    // creation time may be a system tick early.
    EXPECT_LE(steps.back().Milliseconds, elapsed + 50.0);
    // The second page's name, in UTF-8.
    EXPECT_NE(trace.find(" Дополнительные: created\r\n"), std::string::npos) << trace;
}

} // namespace
