#pragma once

// Reading and replacing a file in a folder that others may write to, beside
// scanners that open every new file for a moment, by a program that may be
// killed at any moment.

#include "Platform.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace settings {

// A file open for reading: others may read it meanwhile but not write it.
// Opening throws OpenFailure.
class TReadOnlyFile {
  public:
    explicit TReadOnlyFile(std::u16string_view name);

    // The next bytes, as many as fit the buffer; none at the end. Where a
    // read stops short, the bytes that the file's size promised come as zeros.
    std::string_view Read(std::span<char> buffer);

  private:
    platform::TFile file_;
    std::uint64_t left_ = 0; // bytes the file's size still promises
    bool failed_ = false;
};

// Replaces the file's content with these bytes without ever leaving it cut
// short: the bytes go to a new file beside it that then takes its place.
// Throws CreateFailure when the file may not be replaced and WriteFailure
// when the bytes do not fit; the file is unchanged either way.
void ReplaceWholeFile(std::u16string_view name, std::string_view bytes);

} // namespace settings
