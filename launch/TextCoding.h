#pragma once

#include "TextLines.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace launch {

// The text and the bytes of the settings file are converted this many bytes
// (or code units) at a time, so that no conversion is ever handed more than
// its int-sized counts can hold, however large the file.
inline constexpr size_t kCodingPiece = size_t{1} << 16;

// The text of a settings file's bytes, handed to the sink in pieces of about
// pieceSize bytes that never split a character: UTF-16 LE or BE, or UTF-8,
// after their byte-order marks, else the ANSI code page. Invalid UTF-8 after
// its mark gives an empty text rather than a failure.
void DecodeSettingsBytes(std::string_view bytes, const TTextSink& sink,
                         size_t pieceSize = kCodingPiece);

// The text in the ANSI code page, converted pieceSize code units at a time
// without splitting a surrogate pair.
std::string EncodeSettingsText(std::u16string_view text, size_t pieceSize = kCodingPiece);

} // namespace launch
