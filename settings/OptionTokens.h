#pragma once

#include "LaunchSettings.h"
#include "OptionSwitches.h"
#include "SettingsText.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace settings {

// The most characters a text value takes from launcher.cfg: the standard
// limit of a Windows edit box, the longest name a player can type into the
// name field. A longer value is cut to it, so that no file, however large,
// puts more into the window than it was made to hold, and the save writes
// back what the window shows.
inline constexpr size_t kLongestValue = 32767;

// Sets whatever the markers found in one token demand; never clears a flag.
void ApplyOptionToken(TLaunchSettings& settings, std::u16string_view token);

// Cuts a text that arrives piece by piece into the runs between single
// spaces and applies each token as soon as it is whole. Of a token however
// long it keeps no more than its values can take, while every marker test
// still sees all of it. Empty tokens, which match nothing, are passed over,
// and so is a last token of a single character.
class TOptionTokenReader final : public TTextSink {
  public:
    explicit TOptionTokenReader(TLaunchSettings& settings) : settings_(settings) {}
    void Feed(std::u16string_view piece) override;
    // The end of the text ends the last token.
    void Finish() override;

    // The markers of a token, however long; a colon's place counts from 0.
    struct TMarkers {
        bool Width = false;
        bool Height = false; // "/H" and a digit 1-9, so "/HOST" and "/H0..." are no height
        bool Name = false;
        std::uint8_t Switches = 0; // bit k for kOptionSwitches[k]
        std::uint64_t FirstColon = UINT64_MAX;
    };

  private:
    // The texts that the tokens of one piece set, held as views into it
    // until the piece is done: in a large file most of them are replaced
    // before then, and copying each would cost more than reading it.
    class TPendingTexts {
      public:
        void Width(std::u16string_view width);
        // A height is appended to the resolution; settles the ones held
        // when there is no room for another.
        void Height(std::u16string_view height, TLaunchSettings& settings);
        // Copies what is held into the settings, and holds nothing.
        void Settle(TLaunchSettings& settings);

        std::optional<std::u16string_view> Rate;
        std::optional<std::u16string_view> Nick;

      private:
        std::u16string_view width_;
        bool hasWidth_ = false;
        std::array<std::u16string_view, 2> heightsHeld_{};
        size_t heights_ = 0;
    };

    void Apply(const TMarkers& found, std::u16string_view head, std::u16string_view afterColon);
    void Keep(std::u16string_view part);
    void FindAcross(std::u16string_view piece);
    void ApplyKept();
    void Forget();

    TLaunchSettings& settings_;
    TPendingTexts pending_;
    // Of the token that runs on from piece to piece: its markers so far,
    // its length, its first characters, those after its first colon (for
    // the name), and its last few, where a marker may begin that the next
    // piece completes.
    TMarkers found_;
    std::uint64_t length_ = 0;
    std::u16string head_;
    std::u16string afterColon_;
    std::u16string tail_;
};

} // namespace settings
