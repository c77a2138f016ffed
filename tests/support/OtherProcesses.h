#pragma once

#include <cstdint>

#ifdef _WIN32
#include "KernelHandles.h"
#endif

namespace testing_support {

std::uint32_t ThisProcessId();

// Two process ids other than this test's, for as long as this lives: one
// of a process that has ended, one of a process that runs and does nothing.
class TOtherProcesses {
  public:
    TOtherProcesses();
    TOtherProcesses(const TOtherProcesses&) = delete;
    TOtherProcesses& operator=(const TOtherProcesses&) = delete;
    ~TOtherProcesses();

    [[nodiscard]] std::uint32_t Ended() const { return ended_; }
    [[nodiscard]] std::uint32_t Running() const { return running_; }

  private:
    std::uint32_t ended_ = 0;
    std::uint32_t running_ = 0;
#ifdef _WIN32
    // Held open, so that Windows gives neither id to another process.
    os::TUniqueProcess endedProcess_;
    os::TUniqueProcess runningProcess_;
#endif
};

} // namespace testing_support
