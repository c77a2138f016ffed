#include "OptionTokens.h"

#include "OptionSwitches.h"

#include <algorithm>
#include <array>

namespace settings {

namespace {

// The token from the 1-based position `position` on; empty when it is shorter.
std::u16string_view From(std::u16string_view token, size_t position) {
    return position - 1 < token.size() ? token.substr(position - 1) : std::u16string_view{};
}

// Every marker a token contains, found in one pass over it: a settings file
// holds a great many tokens.
struct TMarkersFound {
    bool Width = false;
    bool Height = false; // "/H" and a digit 1-9, so "/HOST" and "/H0..." are no height
    bool Name = false;
    std::array<bool, kOptionSwitches.size()> Switches{};
    size_t FirstColon = std::u16string_view::npos;
};

TMarkersFound FindMarkers(std::u16string_view token) {
    TMarkersFound found;
    for (size_t i = 0; i < token.size(); ++i) {
        const std::u16string_view rest = token.substr(i);
        if (rest[0] == u'/') {
            found.Width = found.Width || rest.starts_with(u"/W");
            found.Height = found.Height || (rest.size() > 2 && rest[1] == u'H' && rest[2] >= u'1' &&
                                            rest[2] <= u'9');
            found.Name = found.Name || rest.starts_with(u"/NAME:");
        } else if (rest[0] == u':') {
            found.FirstColon = std::min(found.FirstColon, i);
        } else {
            for (size_t k = 0; k < kOptionSwitches.size(); ++k) {
                const std::u16string_view word = kOptionSwitches[k].Word;
                found.Switches[k] =
                    found.Switches[k] || (rest[0] == word[0] && rest.starts_with(word));
            }
        }
    }
    return found;
}

} // namespace

void ApplyOptionToken(TLaunchSettings& settings, std::u16string_view token) {
    const TMarkersFound found = FindMarkers(token);
    // The tests run in this order and each sees what the earlier ones set.
    if (found.Width) {
        settings.Resolution = From(token, 3);
    }
    if (found.Height) {
        settings.Resolution += u'x';
        settings.Resolution += From(token, 3);
    }
    if (found.FirstColon == 8) {
        settings.Refresh = From(token, 10);
        settings.Refresh += u" Гц";
    }
    // The switch words only ever set their own flag, so the order in which
    // they are tested changes nothing.
    for (size_t k = 0; k < kOptionSwitches.size(); ++k) {
        if (found.Switches[k]) {
            settings.*kOptionSwitches[k].Flag = true;
        }
    }
    if (found.Name) {
        settings.Nick = From(token, found.FirstColon + 2);
        settings.LongNick = true;
    }
}

void TOptionTokenReader::Feed(std::u16string_view piece) {
    for (;;) {
        const size_t space = piece.find(u' ');
        if (space == std::u16string_view::npos) {
            partial_ += piece;
            return;
        }
        if (partial_.empty()) {
            if (space > 0) {
                ApplyOptionToken(settings_, piece.substr(0, space));
            }
        } else {
            partial_ += piece.substr(0, space);
            ApplyOptionToken(settings_, partial_);
            partial_.clear();
        }
        piece.remove_prefix(space + 1);
    }
}

void TOptionTokenReader::Finish() {
    // A last token of a single character is no token.
    if (partial_.size() >= 2) {
        ApplyOptionToken(settings_, partial_);
    }
    partial_.clear();
}

} // namespace settings
