#include "Theme.h"

#include "win32/UniqueHandle.h"

namespace window {

namespace {

void ReleaseLibrary(HMODULE module) {
    ::FreeLibrary(module);
}

// uxtheme.dll is not among the libraries Windows always takes from its own
// folder, so it is loaded by hand from there, never from the game's folder.
class TUxTheme {
  public:
    TUxTheme()
        : module_(::LoadLibraryExW(L"uxtheme.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32)),
          isAppThemed_(Find<TIsAppThemed>("IsAppThemed")),
          drawParentBackground_(Find<TDrawParentBackground>("DrawThemeParentBackground")) {}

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

    template <typename T> T Find(const char* name) const {
        return module_ ? reinterpret_cast<T>(
                             reinterpret_cast<void*>(::GetProcAddress(module_.get(), name)))
                       : nullptr;
    }

    launch::win32::TUnique<HMODULE, ReleaseLibrary> module_;
    TIsAppThemed isAppThemed_;
    TDrawParentBackground drawParentBackground_;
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
