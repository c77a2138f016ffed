#pragma once

// A process that a test started, its handles owned.

#include "KernelHandles.h"

#include <windows.h>

namespace testing_support {

struct TStartedProcess {
    TStartedProcess() = default;
    // Takes over the handles that CreateProcessW filled in.
    explicit TStartedProcess(const PROCESS_INFORMATION& started)
        : Process(started.hProcess), Thread(started.hThread), ProcessId(started.dwProcessId),
          ThreadId(started.dwThreadId) {}

    os::TUniqueProcess Process;
    os::TUniqueProcess Thread;
    DWORD ProcessId = 0;
    DWORD ThreadId = 0;
};

} // namespace testing_support
