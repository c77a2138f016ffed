#pragma once

#include "LaunchSettings.h"
#include "SettingsText.h"

#include <string>
#include <string_view>

namespace settings {

// Sets whatever the markers found in one token demand; never clears a flag.
void ApplyOptionToken(TLaunchSettings& settings, std::u16string_view token);

// Cuts a text that arrives piece by piece into the runs between single
// spaces and applies each token as soon as it is whole, so that no list of
// tokens is kept however large the text. Empty tokens, which match nothing,
// are passed over, and so is a last token of a single character.
class TOptionTokenReader final : public TTextSink {
  public:
    explicit TOptionTokenReader(TLaunchSettings& settings) : settings_(settings) {}
    void Feed(std::u16string_view piece) override;
    // The end of the text ends the last token.
    void Finish() override;

  private:
    TLaunchSettings& settings_;
    // The start of a token that runs on into the next piece.
    std::u16string partial_;
};

} // namespace settings
