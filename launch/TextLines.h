#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace launch {

// Cuts a text into lines the way the settings file is written and read:
// CR, LF and CR LF each end a line, a final break adds no empty line, and a
// NUL ends the text.
std::vector<std::u16string> CutIntoLines(std::u16string_view text);

// The lines with CR LF between them and none after the last.
std::u16string JoinLines(const std::vector<std::u16string>& lines);

} // namespace launch
