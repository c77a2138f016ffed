#pragma once

// The few things the settings file needs from the operating system. The
// Windows build uses the real file API and ANSI code page; the Linux build,
// which exists for fast tests, stands in Windows-1251 and the C library.

#include <cstddef>
#include <string>
#include <string_view>

namespace launch::platform {

// All bytes of a file named relative to the current directory. Others may
// read it meanwhile but not write it. Throws OpenFailure.
std::string ReadWholeFile(std::u16string_view name);
// Opens the file as ReadWholeFile does and closes it again unread. Throws
// OpenFailure exactly when ReadWholeFile would.
void ProbeFile(std::u16string_view name);

// Replaces the file's content with these bytes without ever leaving it cut
// short: the bytes go to a temporary file beside it that then takes its
// place. Throws CreateFailure when the file may not be replaced and
// WriteFailure when the bytes do not fit; the file is unchanged either way.
void ReplaceWholeFile(std::u16string_view name, std::string_view bytes);

// How many of the bytes, at most limit but at least one character, make
// whole characters of the ANSI code page (some code pages have characters
// of two bytes).
size_t AnsiPieceLength(std::string_view bytes, size_t limit);
// Conversions of pieces of at most INT_MAX bytes or code units; the caller
// cuts a longer text into pieces.
std::u16string DecodeAnsi(std::string_view bytes);
// Characters the code page lacks become look-alikes or its default character.
std::string EncodeAnsi(std::u16string_view text);

} // namespace launch::platform
