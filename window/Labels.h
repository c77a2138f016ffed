#pragma once

#include "GdiHandles.h"

#include <windows.h>

#include <string_view>

namespace window {

// Draws an owner-drawn label: its text in the window-text colour, or, while
// it is disabled, embossed (highlight one pixel right and down, shadow over
// it in place).
void DrawLabel(const DRAWITEMSTRUCT& item);

// Measures labels' texts for one layout of the window: the size of a
// label's text in its font is the label's size. One screen DC serves every
// label.
class TLabelMeasure {
  public:
    TLabelMeasure() : screen_(nullptr) {}
    [[nodiscard]] SIZE operator()(HFONT font, std::wstring_view text) const;

  private:
    TWindowDC screen_;
};

} // namespace window
