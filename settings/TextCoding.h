#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace settings {

// The text is converted this many code units at a time when it is written,
// so that no conversion is ever handed more than its int-sized counts can
// hold, however large the text.
inline constexpr size_t kCodingPiece = size_t{1} << 16;

// Decodes the bytes of a settings file as they arrive, piece by piece, and
// never splits a character between pieces: UTF-16 LE or BE, or UTF-8, after
// their byte-order marks, else the ANSI code page. The text ends at its
// first NUL.
class TSettingsDecoder {
  public:
    // Appends the text of the next bytes. False once nothing that follows
    // can change the text: after its NUL, or after invalid UTF-8.
    bool Decode(std::string_view bytes, std::u16string& text);
    // The end of the bytes: appends what a character they cut off gives.
    void Finish(std::u16string& text);
    // False when the bytes after a UTF-8 mark are not all strict UTF-8: the
    // whole text is then empty, whatever was appended before that was known.
    [[nodiscard]] bool Valid() const { return valid_; }

  private:
    enum class TEncoding { Unknown, Ansi, Utf16Le, Utf16Be, Utf8 };

    // Settles the encoding from the first bytes; false while they may still
    // turn out to be a mark.
    bool DetectEncoding(bool final);
    void DecodeBody(std::string_view bytes, bool final, std::u16string& text);
    void DecodeAnsi(std::string_view bytes, bool final, std::u16string& text);
    void DecodeUtf16(std::string_view bytes, std::u16string& text);
    void DecodeUtf8(std::string_view bytes, bool final, std::u16string& text);

    TEncoding encoding_ = TEncoding::Unknown;
    std::string pending_; // a mark or a character that is not yet whole
    bool ended_ = false;  // the NUL came
    bool valid_ = true;
};

// The text in the ANSI code page, converted pieceSize code units at a time
// without splitting a surrogate pair.
std::string EncodeSettingsText(std::u16string_view text, size_t pieceSize = kCodingPiece);

} // namespace settings
