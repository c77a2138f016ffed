#include "TextCoding.h"

#include "Platform.h"
#include "Utf.h"

#include <algorithm>

namespace launch {

namespace {

void DecodeUtf16(std::string_view bytes, bool bigEndian, const TTextSink& sink,
                 size_t pieceSize) {
    // An odd last byte cannot be a whole code unit and is left out.
    bytes.remove_suffix(bytes.size() % 2);
    const size_t step = std::max<size_t>(2, pieceSize - pieceSize % 2);
    std::u16string text;
    while (!bytes.empty()) {
        const std::string_view piece = bytes.substr(0, step);
        text.clear();
        for (size_t i = 0; i < piece.size(); i += 2) {
            const auto first = static_cast<unsigned char>(piece[i]);
            const auto second = static_cast<unsigned char>(piece[i + 1]);
            text += static_cast<char16_t>(bigEndian ? (first << 8) | second : (second << 8) | first);
        }
        sink(text);
        bytes.remove_prefix(piece.size());
    }
}

void DecodeUtf8(std::string_view bytes, const TTextSink& sink, size_t pieceSize) {
    // One bad sequence anywhere empties the whole text, so nothing is handed
    // on before all of it is known to be good.
    if (!IsStrictUtf8(bytes)) {
        return;
    }
    while (!bytes.empty()) {
        size_t end = std::min(std::max<size_t>(pieceSize, 1), bytes.size());
        // Back to the start of the character the cut falls into, or on past
        // it when the piece would otherwise be empty.
        while (end < bytes.size() && IsUtf8Continuation(static_cast<unsigned char>(bytes[end]))) {
            --end;
        }
        if (end == 0) {
            end = 1;
            while (end < bytes.size() &&
                   IsUtf8Continuation(static_cast<unsigned char>(bytes[end]))) {
                ++end;
            }
        }
        sink(*DecodeUtf8Strict(bytes.substr(0, end)));
        bytes.remove_prefix(end);
    }
}

void DecodeAnsi(std::string_view bytes, const TTextSink& sink, size_t pieceSize) {
    while (!bytes.empty()) {
        const size_t length = platform::AnsiPieceLength(bytes, std::max<size_t>(pieceSize, 1));
        sink(platform::DecodeAnsi(bytes.substr(0, length)));
        bytes.remove_prefix(length);
    }
}

bool StartsWith(std::string_view bytes, std::string_view mark) {
    return bytes.substr(0, mark.size()) == mark;
}

bool IsHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

} // namespace

void DecodeSettingsBytes(std::string_view bytes, const TTextSink& sink, size_t pieceSize) {
    if (StartsWith(bytes, "\xFF\xFE")) {
        DecodeUtf16(bytes.substr(2), false, sink, pieceSize);
    } else if (StartsWith(bytes, "\xFE\xFF")) {
        DecodeUtf16(bytes.substr(2), true, sink, pieceSize);
    } else if (StartsWith(bytes, "\xEF\xBB\xBF")) {
        DecodeUtf8(bytes.substr(3), sink, pieceSize);
    } else {
        DecodeAnsi(bytes, sink, pieceSize);
    }
}

std::string EncodeSettingsText(std::u16string_view text, size_t pieceSize) {
    std::string bytes;
    while (!text.empty()) {
        size_t end = std::min(std::max<size_t>(pieceSize, 2), text.size());
        if (end < text.size() && IsHighSurrogate(text[end - 1])) {
            --end;
        }
        bytes += platform::EncodeAnsi(text.substr(0, end));
        text.remove_prefix(end);
    }
    return bytes;
}

} // namespace launch
