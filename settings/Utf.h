#pragma once

#include <string>
#include <string_view>

namespace settings {

// UTF-8 for texts that leave the program as bytes: file names on Linux,
// exception texts (what()) and test output. A surrogate without its other
// half becomes U+FFFD.
std::string EncodeUtf8(std::u16string_view text);

// The text of UTF-8 from outside (system messages, exception texts); bytes
// that make no character become U+FFFD.
std::u16string DecodeUtf8(std::string_view bytes);

} // namespace settings
