#include "Utf.h"
#include "UnitBlocks.h"

#include <algorithm>
#include <array>

namespace settings {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

struct TCodePoint {
    char32_t Value;
    size_t Length;
};

// The strict UTF-8 sequence at the start of the bytes, if it is one.
std::optional<TCodePoint> NextCodePoint(std::string_view bytes) {
    const auto lead = static_cast<unsigned char>(bytes[0]);
    if (lead < 0x80) {
        return TCodePoint{lead, 1};
    }
    size_t length = 0;
    char32_t cp = 0;
    char32_t minimum = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        cp = lead & 0x1F;
        minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        cp = lead & 0x0F;
        minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        cp = lead & 0x07;
        minimum = 0x10000;
    } else {
        return std::nullopt;
    }
    if (bytes.size() < length) {
        return std::nullopt;
    }
    for (size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(bytes[k]);
        if (!IsUtf8Continuation(next)) {
            return std::nullopt;
        }
        cp = (cp << 6) | (next & 0x3F);
    }
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        return std::nullopt;
    }
    return TCodePoint{cp, length};
}

} // namespace

size_t Utf8WholeLength(std::string_view bytes) {
    // A sequence is at most four bytes long: its lead is among the last four.
    for (size_t back = 1; back <= std::min<size_t>(4, bytes.size()); ++back) {
        const auto byte = static_cast<unsigned char>(bytes[bytes.size() - back]);
        if (!IsUtf8Continuation(byte)) {
            const size_t length = byte >= 0xF0 && byte < 0xF8   ? 4
                                  : byte >= 0xE0 && byte < 0xF0 ? 3
                                  : byte >= 0xC0 && byte < 0xE0 ? 2
                                                                : 1;
            return length > back ? bytes.size() - back : bytes.size();
        }
    }
    return bytes.size();
}

bool IsStrictUtf8(std::string_view bytes) {
    while (!bytes.empty()) {
        const auto next = NextCodePoint(bytes);
        if (!next) {
            return false;
        }
        bytes.remove_prefix(next->Length);
    }
    return true;
}

bool AppendUtf8Strict(std::string_view bytes, std::u16string& text) {
    const size_t at = text.size();
    // The units gather in a buffer on the stack: growing the text first
    // would fill it with zeros, at a cost per unit as high as decoding it.
    std::array<char16_t, 1024> buffer;
    size_t used = 0;
    while (!bytes.empty()) {
        // Room for the two units of a character beyond U+FFFF.
        if (used + 2 > buffer.size()) {
            text.append(buffer.data(), used);
            used = 0;
        }
        // Most text is ASCII, which comes eight bytes at a time, and up to
        // the next character that is not (with room left for that one).
        if (bytes.size() >= kBlockUnits && used + kBlockUnits + 2 <= buffer.size()) {
            if (WidenAscii(bytes.data(), buffer.data() + used)) {
                used += kBlockUnits;
                bytes.remove_prefix(kBlockUnits);
                continue;
            }
            while (static_cast<unsigned char>(bytes[0]) < 0x80) {
                buffer[used++] = static_cast<char16_t>(bytes[0]);
                bytes.remove_prefix(1);
            }
        }
        const auto lead = static_cast<unsigned char>(bytes[0]);
        if (lead < 0x80) {
            buffer[used++] = lead;
            bytes.remove_prefix(1);
            continue;
        }
        // Two bytes, as Cyrillic and every other alphabet of Europe take;
        // C0 and C1 would begin overlong forms.
        if (lead >= 0xC2 && lead <= 0xDF && bytes.size() >= 2 &&
            IsUtf8Continuation(static_cast<unsigned char>(bytes[1]))) {
            buffer[used++] = static_cast<char16_t>((lead & 0x1FU) << 6U |
                                                   (static_cast<unsigned char>(bytes[1]) & 0x3FU));
            bytes.remove_prefix(2);
            continue;
        }
        const auto next = NextCodePoint(bytes);
        if (!next) {
            text.resize(at);
            return false;
        }
        if (next->Value < 0x10000) {
            buffer[used++] = static_cast<char16_t>(next->Value);
        } else {
            const char32_t above = next->Value - 0x10000;
            buffer[used++] = static_cast<char16_t>(0xD800 + (above >> 10));
            buffer[used++] = static_cast<char16_t>(0xDC00 + (above & 0x3FF));
        }
        bytes.remove_prefix(next->Length);
    }
    text.append(buffer.data(), used);
    return true;
}

std::optional<std::u16string> DecodeUtf8Strict(std::string_view bytes) {
    std::u16string out;
    if (!AppendUtf8Strict(bytes, out)) {
        return std::nullopt;
    }
    return out;
}

std::string EncodeUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t cp = text[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = kReplacement;
        }
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

} // namespace settings
