#pragma once

#include "SafeFile.h"
#include "TextCoding.h"
#include "TextLines.h"

#include <string>
#include <string_view>

namespace settings {

// The settings file is read this many bytes at a time.
inline constexpr size_t kReadPiece = size_t{1} << 16;

// The text of launcher.cfg, its lines joined by CR LF, piece by piece as the
// file is read: bytes, then their text, then its lines. No more than one
// piece of the file is held at a time, and reading stops where the text
// ends, at its first NUL, unless the rest must still be checked as UTF-8.
class TSettingsText {
  public:
    // Opens launcher.cfg, to be read pieceSize bytes at a time; throws
    // OpenFailure when it cannot be opened.
    explicit TSettingsText(size_t pieceSize = kReadPiece);

    // The next piece of the text; empty once the text is over.
    std::u16string_view Next();
    // False when the file turned out not to be valid UTF-8 after its mark:
    // its text is then empty, whatever pieces came before that was known.
    [[nodiscard]] bool Valid() const { return decoder_.Valid(); }

  private:
    TReadOnlyFile file_;
    TSettingsDecoder decoder_;
    TLineJoiner lines_;
    std::string bytes_;
    std::u16string decoded_;
    std::u16string joined_;
    bool finished_ = false;
};

} // namespace settings
