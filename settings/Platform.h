#pragma once

// The few things the settings file needs from the operating system. The
// Windows build uses the real file API and ANSI code page; the Linux build,
// which exists for fast tests, stands in Windows-1251 and the C library.

#include "UniqueHandle.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace settings::platform {

// The system's handle of an open file, as a number (a Windows handle, a
// descriptor elsewhere), and its sole owner.
void CloseFile(std::intptr_t file);
constexpr std::intptr_t NoFile() {
    return -1;
}
using TFile = TUnique<std::intptr_t, CloseFile, NoFile>;

// A file named relative to the current directory, open for reading: others
// may read it meanwhile but not write it. Opening throws OpenFailure.
class TReadOnlyFile {
  public:
    explicit TReadOnlyFile(std::u16string_view name);

    // The next bytes, as many as fit the buffer; none at the end. Where a
    // read stops short, the bytes that the file's size promised come as zeros.
    std::string_view Read(std::span<char> buffer);

  private:
    TFile file_;
    std::uint64_t left_ = 0; // bytes the file's size still promises
    bool failed_ = false;
};

// Replaces the file's content with these bytes without ever leaving it cut
// short: the bytes go to a temporary file beside it that then takes its
// place. Throws CreateFailure when the file may not be replaced and
// WriteFailure when the bytes do not fit; the file is unchanged either way.
void ReplaceWholeFile(std::u16string_view name, std::string_view bytes);

// How many of the bytes make whole characters of the ANSI code page; the
// rest begin a character that the bytes after them complete (some code
// pages have characters of two bytes, UTF-8 of up to four).
size_t AnsiWholeLength(std::string_view bytes);
// Conversions of pieces of at most INT_MAX bytes or code units; the caller
// cuts a longer text into pieces.
std::u16string DecodeAnsi(std::string_view bytes);
// Characters the code page lacks become look-alikes or its default character.
std::string EncodeAnsi(std::u16string_view text);

} // namespace settings::platform
