// The density requests that only newer Windows have are looked up by name,
// so that the launcher still starts on older Windows and falls back to what
// they offer. user32 is imported anyway; shcore is loaded from the system
// folder.

#include "DensityAwareness.h"

#include "SystemLibrary.h"

#include <windows.h>

namespace program {

namespace {

// DPI_AWARENESS_CONTEXT values, which MinGW-w64 declares only for a newer
// _WIN32_WINNT than the launcher's.
const auto kPerMonitorV2 = reinterpret_cast<HANDLE>(static_cast<INT_PTR>(-4));
const auto kPerMonitor = reinterpret_cast<HANDLE>(static_cast<INT_PTR>(-3));
constexpr int kProcessPerMonitorDpiAware = 2;

} // namespace

void AskForPerMonitorDensity() {
    using TSetContext = BOOL(WINAPI*)(HANDLE);
    if (const auto setContext = os::ExportedBy<TSetContext>(::GetModuleHandleW(L"user32.dll"),
                                                            "SetProcessDpiAwarenessContext")) {
        // A refusal because the awareness is already settled is final: the
        // older requests below would be refused in turn, and loading shcore
        // for them costs start-up time. Wine 8 refuses v2 as unknown and v1
        // as settled, for it makes every process per-monitor (v1) anyway.
        if (setContext(kPerMonitorV2) != FALSE || setContext(kPerMonitor) != FALSE ||
            ::GetLastError() == ERROR_ACCESS_DENIED) {
            return;
        }
    }
    using TSetAwareness = HRESULT(WINAPI*)(int);
    const os::TSystemLibrary shcore(L"shcore.dll");
    if (const auto setAwareness = shcore.Find<TSetAwareness>("SetProcessDpiAwareness")) {
        if (SUCCEEDED(setAwareness(kProcessPerMonitorDpiAware))) {
            return;
        }
    }
    ::SetProcessDPIAware();
}

} // namespace program
