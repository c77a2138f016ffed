#include "Theme.h"

#include "SystemLibrary.h"

namespace window {

namespace {

// uxtheme.dll is not among the DLLs Windows always takes from its own folder.
class TUxTheme {
  public:
    [[nodiscard]] bool IsAppThemed() const {
        return isAppThemed_ != nullptr && drawParentBackground_ != nullptr &&
               isAppThemed_() != FALSE;
    }
    void DrawParentBackground(HWND hwnd, HDC dc, const RECT* area) const {
        if (drawParentBackground_ != nullptr) {
            drawParentBackground_(hwnd, dc, area);
        }
    }

  private:
    using TIsAppThemed = BOOL(WINAPI*)();
    using TDrawParentBackground = HRESULT(WINAPI*)(HWND, HDC, const RECT*);

    os::TSystemLibrary library_{L"uxtheme.dll"};
    TIsAppThemed isAppThemed_ = library_.Find<TIsAppThemed>("IsAppThemed");
    TDrawParentBackground drawParentBackground_ =
        library_.Find<TDrawParentBackground>("DrawThemeParentBackground");
};

const TUxTheme& UxTheme() {
    static const TUxTheme theme;
    return theme;
}

} // namespace

bool IsAppThemed() {
    return UxTheme().IsAppThemed();
}

void DrawThemeParentBackground(HWND hwnd, HDC dc, const RECT* area) {
    UxTheme().DrawParentBackground(hwnd, dc, area);
}

} // namespace window
