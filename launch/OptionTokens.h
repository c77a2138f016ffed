#pragma once

#include "LaunchSettings.h"

#include <string>
#include <string_view>
#include <vector>

namespace launch {

// The runs of text between single spaces, as views into the text, so the
// text must outlive them. Two spaces in a row give an empty token; the last
// one or two characters of the text are never a token.
std::vector<std::u16string_view> SplitOptionTokens(std::u16string_view text);
// Views into a temporary would dangle.
std::vector<std::u16string_view> SplitOptionTokens(std::u16string&& text) = delete;

// Sets whatever the markers found in one token demand; never clears a flag.
void ApplyOptionToken(TLaunchSettings& settings, std::u16string_view token);

// Cuts a text that arrives piece by piece into the tokens SplitOptionTokens
// gives and applies each as soon as it is whole, so that no list of tokens
// is kept however large the text. Empty tokens, which match nothing, are
// passed over.
class TOptionTokenReader {
  public:
    explicit TOptionTokenReader(TLaunchSettings& settings) : settings_(settings) {}
    void Feed(std::u16string_view piece);
    // The end of the text ends the last token.
    void Finish();

  private:
    TLaunchSettings& settings_;
    // The start of a token that runs on into the next piece.
    std::u16string partial_;
};

} // namespace launch
