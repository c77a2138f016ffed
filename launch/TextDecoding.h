#pragma once

#include <string>
#include <string_view>

namespace launch {

// The text of a settings file's bytes: UTF-16 LE or BE, or UTF-8, after their
// byte-order marks, else the ANSI code page. Invalid UTF-8 after its mark
// gives an empty text rather than a failure.
std::u16string DecodeSettingsBytes(std::string_view bytes);

} // namespace launch
