#include "OtherProcesses.h"

#include <stdexcept>
#include <string>

#ifdef _WIN32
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
PROCESS_INFORMATION StartSuspended() {
    wchar_t self[MAX_PATH]{};
    ::GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring commandLine = L"\"" + std::wstring(self) + L"\"";
    STARTUPINFOW startup{sizeof startup};
    PROCESS_INFORMATION started{};
    if (!::CreateProcessW(self, commandLine.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED,
                          nullptr, nullptr, &startup, &started)) {
        throw std::runtime_error("cannot start a process");
    }
    ::CloseHandle(started.hThread);
    return started;
}

} // namespace

TOtherProcesses::TOtherProcesses() {
    const PROCESS_INFORMATION ended = StartSuspended();
    ::TerminateProcess(ended.hProcess, 0);
    ::WaitForSingleObject(ended.hProcess, INFINITE);
    ended_ = ended.dwProcessId;
    endedProcess_ = ended.hProcess;
    const PROCESS_INFORMATION running = StartSuspended();
    running_ = running.dwProcessId;
    runningProcess_ = running.hProcess;
}

TOtherProcesses::~TOtherProcesses() {
    ::TerminateProcess(runningProcess_, 0);
    ::CloseHandle(runningProcess_);
    ::CloseHandle(endedProcess_);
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
