#pragma once

#include "LaunchSettings.h"
#include "Platform.h"
#include "SettingsText.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace settings {

// The game reads its options from this file in its own folder, which is the
// launcher's current directory.
inline constexpr std::u16string_view kSettingsFileName = u"launcher.cfg";

// The settings file is read this many bytes at a time.
inline constexpr size_t kReadPiece = size_t{1} << 16;

// Replaces launcher.cfg with the line (each line of it ends in CR LF, in the
// ANSI code page). Throws TLaunchError; launcher.cfg is then unchanged.
void WriteSettingsFile(std::u16string_view line);

// Throws the TLaunchError that ReadSettingsFile would when launcher.cfg
// cannot be opened for reading, without reading it.
void CheckSettingsFile();

// Applies every option token of launcher.cfg to the settings. Throws before
// changing anything when the file cannot be opened.
void ReadSettingsFile(TLaunchSettings& settings);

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
    platform::TFile file_;
    std::uint64_t left_ = 0; // bytes the file's size still promises
    bool failed_ = false;
    TSettingsDecoder decoder_;
    TLineJoiner lines_;
    std::string bytes_;
    std::u16string decoded_;
    std::u16string joined_;
    bool finished_ = false;
};

} // namespace settings
