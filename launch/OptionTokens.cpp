/*
 * Splits option text at spaces and turns the markers found in a token into launch settings. Tokens
 * add to the same settings object, so a height token extends the resolution that an earlier width
 * token left, and they must be applied in text order.
 */
#include "OptionTokens.h"

#include <array>

namespace launch {

namespace {

bool Contains(std::u16string_view token, std::u16string_view marker) {
    return token.find(marker) != std::u16string_view::npos;
}

// The token from the 1-based position `position` on; empty when it is shorter.
std::u16string_view From(std::u16string_view token, size_t position) {
    // Position 0 wraps to the largest size_t and so gives an empty view too.
    return position - 1 < token.size() ? token.substr(position - 1) : std::u16string_view{};
}

bool HasHeightMarker(std::u16string_view token) {
    // "/H" must be followed by a digit 1-9, so "/HOST" and "/H0..." are no height.
    for (size_t at = token.find(u"/H"); at != std::u16string_view::npos;
         at = token.find(u"/H", at + 1)) {
        if (at + 2 < token.size() && token[at + 2] >= u'1' && token[at + 2] <= u'9') {
            return true;
        }
    }
    return false;
}

struct TSwitchMarker {
    std::u16string_view Word;
    bool TLaunchSettings::*Flag;
};

constexpr std::array kSwitchMarkers{
    TSwitchMarker{u"nomovies", &TLaunchSettings::NoVideo},
    TSwitchMarker{u"nosound", &TLaunchSettings::NoSound},
    TSwitchMarker{u"NOHUD", &TLaunchSettings::HudOff},
    TSwitchMarker{u"ALLOWSCREENSHOTS", &TLaunchSettings::Screenshots},
    TSwitchMarker{u"MANUALCAMERA", &TLaunchSettings::CameraFlight},
};

} // namespace

std::vector<std::u16string> SplitOptionTokens(std::u16string_view text) {
    std::u16string rest(text);
    // With this space at the end, find succeeds on every pass and start never passes the end, so
    // the subtraction below cannot wrap.
    rest += u' ';
    std::vector<std::u16string> tokens;
    size_t start = 0;
    while (rest.size() - start > 2) {
        const size_t space = rest.find(u' ', start);
        tokens.emplace_back(rest, start, space - start);
        start = space + 1;
    }
    return tokens;
}

void ApplyOptionToken(TLaunchSettings& settings, std::u16string_view token) {
    // The tests run in this order and each sees what the earlier ones set.
    if (Contains(token, u"/W")) {
        settings.Resolution = From(token, 3);
    }
    if (HasHeightMarker(token)) {
        // Appends to what is there: "/H600" after "/W800" gives "800x600".
        settings.Resolution += u'x';
        settings.Resolution += From(token, 3);
    }
    // Index 8 is the ninth character, so position 10 is the one just after the colon.
    if (const size_t colon = token.find(u':'); colon == 8) {
        settings.Refresh = From(token, 10);
        settings.Refresh += u" Гц";
    }
    for (const auto& marker : kSwitchMarkers) {
        if (Contains(token, marker.Word)) {
            settings.*marker.Flag = true;
        }
    }
    if (Contains(token, u"/NAME:")) {
        // find counts from 0 and From from 1: in "/NAME:Bob" the colon is at 5, and position 7
        // starts "Bob".
        settings.Nick = From(token, token.find(u':') + 2);
        settings.LongNick = true;
    }
}

} // namespace launch
