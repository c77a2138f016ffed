// The density requests and queries that only newer Windows have are looked
// up by name, so that the launcher still starts on older Windows and falls
// back to what they offer. user32 is imported anyway; shcore is loaded from
// the system folder.

#include "Density.h"

#include "GdiHandles.h"
#include "SystemLibrary.h"

namespace window {

namespace {

template <typename TFunction> TFunction User32Function(const char* name) {
    return ExportedBy<TFunction>(::GetModuleHandleW(L"user32.dll"), name);
}

// DPI_AWARENESS_CONTEXT values, which MinGW-w64 declares only for a newer
// _WIN32_WINNT than the launcher's.
const auto kPerMonitorV2 = reinterpret_cast<HANDLE>(static_cast<INT_PTR>(-4));
const auto kPerMonitor = reinterpret_cast<HANDLE>(static_cast<INT_PTR>(-3));
constexpr int kProcessPerMonitorDpiAware = 2;

} // namespace

void AskForPerMonitorDensity() {
    using TSetContext = BOOL(WINAPI*)(HANDLE);
    if (const auto setContext = User32Function<TSetContext>("SetProcessDpiAwarenessContext")) {
        // Wine 8 refuses v2 and makes every process per-monitor (v1) anyway.
        if (setContext(kPerMonitorV2) != FALSE || setContext(kPerMonitor) != FALSE) {
            return;
        }
    }
    using TSetAwareness = HRESULT(WINAPI*)(int);
    const TSystemLibrary shcore(L"shcore.dll");
    if (const auto setAwareness = shcore.Find<TSetAwareness>("SetProcessDpiAwareness")) {
        if (SUCCEEDED(setAwareness(kProcessPerMonitorDpiAware))) {
            return;
        }
    }
    ::SetProcessDPIAware();
}

int DensityOf(HWND window) {
    using TGetDpiForWindow = UINT(WINAPI*)(HWND);
    static const auto getDpiForWindow = User32Function<TGetDpiForWindow>("GetDpiForWindow");
    if (getDpiForWindow != nullptr) {
        if (const UINT dpi = getDpiForWindow(window); dpi != 0) {
            return static_cast<int>(dpi);
        }
    }
    const TWindowDC screen(nullptr);
    return ::GetDeviceCaps(screen.get(), LOGPIXELSY);
}

SIZE OuterSizeFor(SIZE client, DWORD style, DWORD exStyle, int dpi) {
    using TAdjust = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
    static const auto adjustForDpi = User32Function<TAdjust>("AdjustWindowRectExForDpi");
    RECT outer{0, 0, client.cx, client.cy};
    if (adjustForDpi == nullptr ||
        adjustForDpi(&outer, style, FALSE, exStyle, static_cast<UINT>(dpi)) == FALSE) {
        ::AdjustWindowRectEx(&outer, style, FALSE, exStyle);
    }
    return {outer.right - outer.left, outer.bottom - outer.top};
}

} // namespace window
