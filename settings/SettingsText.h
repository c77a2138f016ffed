#pragma once

// The text of the settings file: its bytes decoded piece by piece, its
// lines, and the bytes it is written in.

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
    // Appends the text of the next bytes; the `last` of them also end the
    // file, so that a character they cut off is given for what it is. False
    // once nothing that follows can change the text: after its NUL, or after
    // invalid UTF-8.
    bool Decode(std::string_view bytes, std::u16string& text, bool last = false);
    // False when the bytes after a UTF-8 mark are not all strict UTF-8: the
    // whole text is then empty, whatever was appended before that was known.
    [[nodiscard]] bool Valid() const { return valid_; }

  private:
    enum class TEncoding { Unknown, Ansi, Utf16Le, Utf16Be, Utf8 };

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

// What takes a text that arrives piece by piece.
class TTextSink {
  public:
    TTextSink() = default;
    TTextSink(const TTextSink&) = delete;
    TTextSink& operator=(const TTextSink&) = delete;
    virtual ~TTextSink() = default;
    virtual void Feed(std::u16string_view piece) = 0;
    // The text is over.
    virtual void Finish() = 0;
};

// Cuts a text into lines the way the settings file is written and read, as
// it arrives piece by piece, and gives its lines with CR LF between them:
// CR, LF and CR LF each end a line, a final break adds no empty line, and a
// NUL ends the text. The decoder has cut a file's text at its NUL already;
// a line to be written may still hold one, and what follows it is never
// written. An empty text has no lines at all.
class TLineJoiner {
  public:
    // Appends to `joined` what the piece adds to the lines, and answers
    // whether the text so far has any line.
    bool Feed(std::u16string_view piece, std::u16string& joined);
    // The text the piece adds to the lines: the piece itself where it
    // changes nothing, which is most of a file, else what it becomes, in
    // `buffer`.
    std::u16string_view Join(std::u16string_view piece, std::u16string& buffer);

  private:
    bool ended_ = false;        // a NUL came
    bool hasLines_ = false;     // at least one line began
    bool pendingBreak_ = false; // a line ended; CR LF follows if another does
    bool afterCr_ = false;      // an LF now completes a CR LF
};

// The whole text's lines, each followed by CR LF.
std::u16string NormalizeLineBreaks(std::u16string_view text);

} // namespace settings
