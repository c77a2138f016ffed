#pragma once

#include "UniqueHandle.h"

#include <windows.h>

namespace window {

using os::TUnique;
using TUniqueFont = TUnique<HFONT, ::DeleteObject>;
using TUniqueBitmap = TUnique<HBITMAP, ::DeleteObject>;
using TUniqueIcon = TUnique<HICON, ::DestroyIcon>;

// A device context borrowed from a window (GetDC, GetWindowDC) and given
// back to that window.
class TWindowDC {
  public:
    enum class TArea { Client, Whole };
    explicit TWindowDC(HWND hwnd, TArea area = TArea::Client)
        : hwnd_(hwnd), dc_(area == TArea::Client ? ::GetDC(hwnd) : ::GetWindowDC(hwnd)) {}
    TWindowDC(const TWindowDC&) = delete;
    TWindowDC& operator=(const TWindowDC&) = delete;
    ~TWindowDC() {
        if (dc_ != nullptr) {
            ::ReleaseDC(hwnd_, dc_);
        }
    }
    [[nodiscard]] HDC get() const { return dc_; }

  private:
    HWND hwnd_;
    HDC dc_;
};

} // namespace window
