#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace settings {

inline bool IsUtf8Continuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// How many of the bytes make whole sequences; the rest begin one that the
// bytes after them complete. Bytes that can begin no sequence count as whole.
size_t Utf8WholeLength(std::string_view bytes);

// Whether the bytes are strict UTF-8, as DecodeUtf8Strict takes it.
bool IsStrictUtf8(std::string_view bytes);

// Appends the text of strict UTF-8 bytes, as DecodeUtf8Strict takes them;
// false, and nothing appended, when they are not.
bool AppendUtf8Strict(std::string_view bytes, std::u16string& text);

// Strict UTF-8: overlong forms, surrogates, code points past U+10FFFF and cut
// sequences make the whole input invalid.
std::optional<std::u16string> DecodeUtf8Strict(std::string_view bytes);

// Unpaired surrogates become U+FFFD: for file names on Linux, exception
// texts (what()) and test output.
std::string EncodeUtf8(std::u16string_view text);

} // namespace settings
