#pragma once

// Reading and replacing a file in a folder that others may write to, beside
// scanners that open every new file for a moment, by a program that may be
// killed at any moment.

#include "Platform.h"

#include <cstdint>
#include <string_view>

namespace settings {

// A file open for reading, and its size: others may read it meanwhile but
// not write it.
struct TOpenedFile {
    platform::TFile File;
    std::uint64_t Size = 0;
};
// Throws OpenFailure when the file cannot be opened.
TOpenedFile OpenForReading(std::u16string_view name);

// Replaces the file's content with these bytes without ever leaving it cut
// short. A missing file, or one that cannot even be read, throws
// OpenFailure, as reading it would: the bytes go to a new file beside it that then takes its place,
// or, where the folder allows no new file or refuses the rename, over the
// old bytes in place, in steps that a kill leaves as the old line or the
// new one. Throws CreateFailure when the file may not be replaced and
// WriteFailure when the bytes do not fit; the file keeps its line either
// way.
void ReplaceWholeFile(std::u16string_view target, std::string_view bytes);

} // namespace settings
