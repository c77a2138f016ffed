/*
 * Converts between UTF-16 and UTF-8 without failing on malformed text: what makes no character is
 * replaced by U+FFFD before the strict library calls see it.
 */
#include "Utf.h"

#include <utf8.h>

#include <iterator>

namespace settings {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsHighSurrogate(char32_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool IsLowSurrogate(char32_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

} // namespace

std::string EncodeUtf8(std::u16string_view text) {
    std::string bytes;
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t point = text[i];
        // The pair D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600; the ++i below skips its
        // second half.
        if (IsHighSurrogate(point) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
            point = 0x10000 + ((point - 0xD800) << 10) + (text[++i] - 0xDC00);
        } else if (IsHighSurrogate(point) || IsLowSurrogate(point)) {
            point = kReplacement;
        }
        utf8::append(point, std::back_inserter(bytes));
    }
    return bytes;
}

std::u16string DecodeUtf8(std::string_view bytes) {
    std::string valid;
    // The replacement must come first, as utf8to16 throws on invalid bytes.
    utf8::replace_invalid(bytes.begin(), bytes.end(), std::back_inserter(valid), kReplacement);
    std::u16string text;
    utf8::utf8to16(valid.begin(), valid.end(), std::back_inserter(text));
    return text;
}

} // namespace settings
