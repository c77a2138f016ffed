#include "OtherProcesses.h"

#include <stdexcept>
#include <string>
#include <utility>

#ifdef _WIN32
#include "StartedProcess.h"

#include <windows.h>
#else
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace testing_support {

#ifdef _WIN32

std::uint32_t ThisProcessId() {
    return ::GetCurrentProcessId();
}

namespace {

// This test program again, started suspended, so that it does nothing.
TStartedProcess StartSuspended() {
    wchar_t self[MAX_PATH]{};
    ::GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring commandLine = L"\"" + std::wstring(self) + L"\"";
    STARTUPINFOW startup{sizeof startup};
    PROCESS_INFORMATION started{};
    if (!::CreateProcessW(self, commandLine.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED,
                          nullptr, nullptr, &startup, &started)) {
        throw std::runtime_error("cannot start a process");
    }
    return TStartedProcess(started);
}

} // namespace

TOtherProcesses::TOtherProcesses() {
    TStartedProcess ended = StartSuspended();
    ::TerminateProcess(ended.Process.get(), 0);
    ::WaitForSingleObject(ended.Process.get(), INFINITE);
    ended_ = ended.ProcessId;
    endedProcess_ = std::move(ended.Process);
    TStartedProcess running = StartSuspended();
    running_ = running.ProcessId;
    runningProcess_ = std::move(running.Process);
}

TOtherProcesses::~TOtherProcesses() {
    ::TerminateProcess(runningProcess_.get(), 0);
}

#else

std::uint32_t ThisProcessId() {
    return static_cast<std::uint32_t>(::getpid());
}

namespace {

// A child that ends at once, reaped, or one that waits until it is killed.
pid_t StartChild(bool end) {
    const pid_t child = ::fork();
    if (child < 0) {
        throw std::runtime_error("cannot start a process");
    }
    if (child == 0) {
        if (!end) {
            ::pause();
        }
        ::_exit(0);
    }
    if (end) {
        ::waitpid(child, nullptr, 0);
    }
    return child;
}

} // namespace

// Linux gives out ids in turn, so the ended child's is not taken again
// while the test runs.
TOtherProcesses::TOtherProcesses()
    : ended_(static_cast<std::uint32_t>(StartChild(true))),
      running_(static_cast<std::uint32_t>(StartChild(false))) {}

TOtherProcesses::~TOtherProcesses() {
    ::kill(static_cast<pid_t>(running_), SIGKILL);
    ::waitpid(static_cast<pid_t>(running_), nullptr, 0);
}

#endif

} // namespace testing_support
