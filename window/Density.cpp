// The density queries that only newer Windows have are looked up by name,
// so that the launcher still works on older Windows with what they offer.

#include "Density.h"

#include "GdiHandles.h"
#include "SystemLibrary.h"

namespace window {

namespace {

template <typename TFunction> TFunction User32Function(const char* name) {
    return os::ExportedBy<TFunction>(::GetModuleHandleW(L"user32.dll"), name);
}

} // namespace

int DensityOf(HWND window) {
    using TGetDpiForWindow = UINT(WINAPI*)(HWND);
    static const auto getDpiForWindow = User32Function<TGetDpiForWindow>("GetDpiForWindow");
    if (getDpiForWindow != nullptr) {
        if (const UINT dpi = getDpiForWindow(window); dpi != 0) {
            return static_cast<int>(dpi);
        }
    }
    return SystemDensity();
}

int SystemDensity() {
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
