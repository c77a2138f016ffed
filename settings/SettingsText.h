#pragma once

// The text of launcher.cfg: its bytes read, decoded and cut into lines a
// piece at a time, and the lines as they are written.

#include "SafeFile.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace settings {

// The settings file is read this many bytes at a time: under Wine each read
// costs about as much as decoding 64 KiB, so they are few and large.
inline constexpr size_t kReadPiece = size_t{1} << 20;

// The bytes are decoded this many at a time, so that the text in hand stays
// small.
inline constexpr size_t kDecodePiece = size_t{1} << 16;

// Cuts a text into lines the way the settings file is written and read: CR,
// LF and CR LF each end a line, and a break at the very end adds no empty
// line.
class TLineCutter {
  public:
    // Appends what the character adds to the lines, joined by CR LF.
    void Put(char16_t c, std::u16string& lines);
    // Whether any line began: an empty text has no lines at all.
    [[nodiscard]] bool HasLines() const { return hasLines_; }

  private:
    bool hasLines_ = false;
    bool pendingBreak_ = false; // a line ended; CR LF follows if anything does
    bool afterCr_ = false;      // an LF now completes a CR LF
};

// The text's lines up to its first NUL, each followed by CR LF.
std::u16string NormalizeLineBreaks(std::u16string_view text);

// The text of an open settings file, its lines joined by CR LF, handed out
// a piece at a time while the file is read kReadPiece bytes at a time.
// UTF-16 LE or BE, or strict UTF-8, after their byte-order marks, else the
// ANSI code page. The text ends at its first NUL; where a read stops short,
// the bytes that the file's size promised count as zeros.
class TSettingsText {
  public:
    explicit TSettingsText(TOpenedFile file);

    // The next piece of the text; false once the text has ended.
    bool Next(std::u16string_view& piece);
    // False when the bytes after a UTF-8 mark are not all strict UTF-8: the
    // whole text is then empty, whatever characters came before that was
    // known. Settled once Next has answered false.
    [[nodiscard]] bool Valid() const { return valid_; }

  private:
    enum class TEncoding { Ansi, Utf16Le, Utf16Be, Utf8 };

    std::string_view Ahead();
    void Decode(std::string_view bytes, bool last, std::u16string& text);
    size_t DecodeUtf8(std::string_view bytes, bool last, std::u16string& text);

    TOpenedFile file_;
    std::uint64_t left_ = 0; // bytes of the file not yet in the buffer
    std::string buffer_;
    size_t at_ = 0;  // the next byte to decode
    size_t end_ = 0; // the end of the bytes read
    TEncoding encoding_ = TEncoding::Ansi;
    bool ended_ = false;
    bool valid_ = true;
    bool afterNul_ = false; // UTF-8 is still checked after its NUL
    TLineCutter lines_;
    std::u16string decoded_;
    std::u16string piece_;
};

} // namespace settings
