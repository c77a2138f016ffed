#pragma once

#include "LaunchSettings.h"

#include <string>
#include <string_view>
#include <vector>

namespace launch {

// The runs of text between single spaces. Two spaces in a row give an empty
// token; the last one or two characters of the text are never a token.
std::vector<std::u16string> SplitOptionTokens(std::u16string_view text);

// Sets whatever the markers found in one token demand; never clears a flag.
void ApplyOptionToken(TLaunchSettings& settings, std::u16string_view token);

} // namespace launch
