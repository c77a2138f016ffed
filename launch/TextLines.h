#pragma once

#include <string>
#include <string_view>

namespace launch {

enum class TFinalBreak { Without, With };

// The text's lines with CR LF between them, and after the last one too when
// asked. Lines are cut the way the settings file is written and read: CR, LF
// and CR LF each end a line, a final break adds no empty line, and a NUL ends
// the text. An empty text has no lines at all.
std::u16string NormalizeLineBreaks(std::u16string_view text, TFinalBreak finalBreak);

} // namespace launch
