#pragma once

#include "LaunchSettings.h"
#include "OptionSwitches.h"
#include "SettingsText.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace settings {

// The most characters a text value takes from launcher.cfg: the standard
// limit of a Windows edit box, the longest name a player can type into the
// name field. A longer value is cut to it, so that no file, however large,
// puts more into the window than it was made to hold, and the save writes
// back what the window shows.
inline constexpr size_t kLongestValue = 32767;

// A token keeps this many of its last characters, where a marker may begin.
inline constexpr size_t kRecentCharacters = 16;

// One token of launcher.cfg as the tests of its markers see it, taken one
// character at a time: its markers are found over the whole token, however
// long, while of its text it keeps only what a value can take.
class TOptionToken {
  public:
    void Add(char16_t c);
    // Makes it an empty token.
    void Clear();

    std::uint64_t Length = 0;
    std::uint64_t FirstColon = UINT64_MAX; // counted from 0
    bool Width = false;                    // "/W"
    bool Height = false; // "/H" and a digit 1-9, so "/HOST" and "/H0..." are no height
    bool Name = false;   // "/NAME:"
    // The words of kOptionSwitches.
    std::array<bool, kOptionSwitches.size()> Switches{};
    // Enough of its first characters for the rate, which begins at the
    // tenth, to fill a value.
    std::u16string Head;
    std::u16string AfterColon; // what follows the first colon, for the name

  private:
    // Whether the characters so far end with the marker.
    [[nodiscard]] bool EndsWith(std::u16string_view marker) const;

    // The last characters, where the marker that the newest completes begins.
    std::array<char16_t, kRecentCharacters> recent_{};
};

// Cuts the text into the runs between single spaces and hands each token to
// `apply` as soon as it is whole. Empty tokens, which match nothing, are
// passed over, and so is a last token of a single character.
void SplitOptionTokens(TSettingsText& text, const std::function<void(const TOptionToken&)>& apply);

// Sets whatever the markers found in one token demand; never clears a flag.
void ApplyOptionToken(TLaunchSettings& settings, const TOptionToken& token);

} // namespace settings
