/*
 * Reaches uxtheme.dll through functions looked up at run time, each held in a static from its
 * first use on, so that a missing one shows as a null pointer.
 */
#include "Theme.h"

#include "SystemLibrary.h"

namespace window {

namespace {

// uxtheme.dll is not among the DLLs Windows always takes from its own folder.
constexpr wchar_t kUxTheme[] = L"uxtheme.dll";

using TDrawParentBackground = HRESULT(WINAPI*)(HWND, HDC, const RECT*);

TDrawParentBackground DrawParentBackground() {
    static const os::TSystemFunction<TDrawParentBackground> function(kUxTheme,
                                                                     "DrawThemeParentBackground");
    return function.get();
}

} // namespace

bool IsAppThemed() {
    static const os::TSystemFunction<BOOL(WINAPI*)()> isAppThemed(kUxTheme, "IsAppThemed");
    // True also promises that the parent-background function was found; the null tests must come
    // before the call.
    return isAppThemed.get() != nullptr && DrawParentBackground() != nullptr &&
           isAppThemed.get()() != FALSE;
}

void DrawThemeParentBackground(HWND hwnd, HDC dc, const RECT* area) {
    if (const auto draw = DrawParentBackground()) {
        draw(hwnd, dc, area);
    }
}

} // namespace window
