#pragma once

#include "LaunchSettings.h"
#include "SettingsText.h"

#include <string>
#include <string_view>

namespace settings {

// The game reads its options from this file in its own folder, which is the
// launcher's current directory.
inline constexpr std::u16string_view kSettingsFileName = u"launcher.cfg";

// The settings file is read this many bytes at a time: under Wine each read
// costs about as much as decoding 64 KiB, so they are few and large.
inline constexpr size_t kReadPiece = size_t{1} << 20;
// Its bytes are decoded this many at a time, so that the text in hand stays
// small.
inline constexpr size_t kDecodePiece = size_t{1} << 16;

// Replaces launcher.cfg with the line (each line of it ends in CR LF, in the
// ANSI code page). A launcher that lost its settings file must not quietly
// make a new one: a missing file, or one that cannot even be read, throws
// OpenFailure as reading it would. Throws TLaunchError; launcher.cfg is then
// unchanged.
void WriteSettingsFile(std::u16string_view line);

// Applies every option token of launcher.cfg to the settings. Throws before
// changing anything when the file cannot be opened.
void ReadSettingsFile(TLaunchSettings& settings);

// Reads launcher.cfg pieceSize bytes at a time and hands its text, its lines
// joined by CR LF, to the sink piece by piece: no more than one piece of the
// file is held at a time, and reading stops where the text ends, at its
// first NUL, unless the rest must still be checked as UTF-8. False when the
// file turned out not to be valid UTF-8 after its mark: its text is then
// empty, whatever pieces came before that was known. Throws OpenFailure
// when the file cannot be opened.
bool ReadSettingsText(TTextSink& sink, size_t pieceSize = kReadPiece);

} // namespace settings
