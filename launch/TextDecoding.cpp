/*
 * Picks a decoder by the byte-order mark at the front, strips the mark and returns the whole text
 * as one string.
 */
#include "TextDecoding.h"

#include "Platform.h"
#include "Utf.h"

namespace launch {

namespace {

std::u16string DecodeUtf16(std::string_view bytes, bool bigEndian) {
    std::u16string text;
    text.reserve(bytes.size() / 2);
    // An odd last byte cannot be a whole code unit and is left out.
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto first = static_cast<unsigned char>(bytes[i]);
        const auto second = static_cast<unsigned char>(bytes[i + 1]);
        // Little-endian bytes 41 00 and big-endian bytes 00 41 both give 0x0041.
        text += static_cast<char16_t>(bigEndian ? (first << 8) | second : (second << 8) | first);
    }
    return text;
}

bool StartsWith(std::string_view bytes, std::string_view mark) {
    // substr stops at the end of the bytes, so input shorter than the mark compares unequal.
    return bytes.substr(0, mark.size()) == mark;
}

} // namespace

std::u16string DecodeSettingsBytes(std::string_view bytes) {
    if (StartsWith(bytes, "\xFF\xFE")) {
        return DecodeUtf16(bytes.substr(2), false);
    }
    if (StartsWith(bytes, "\xFE\xFF")) {
        return DecodeUtf16(bytes.substr(2), true);
    }
    if (StartsWith(bytes, "\xEF\xBB\xBF")) {
        return DecodeUtf8Strict(bytes.substr(3)).value_or(std::u16string{});
    }
    return platform::DecodeAnsi(bytes);
}

} // namespace launch
