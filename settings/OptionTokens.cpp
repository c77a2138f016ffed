#include "OptionTokens.h"

#include <algorithm>

namespace settings {

namespace {

constexpr std::u16string_view kNameMarker = u"/NAME:";

// The last characters a token keeps hold all of the longest marker.
constexpr size_t kLongestMarker = [] {
    size_t longest = kNameMarker.size();
    for (const auto& option : kOptionSwitches) {
        longest = std::max(longest, option.Word.size());
    }
    return longest;
}();
static_assert(kLongestMarker <= kRecentCharacters);

// The characters a marker may end with. Most characters end none, and a
// token's markers are looked for only at those that may.
constexpr auto kEndsAMarker = [] {
    std::array<bool, 128> ends{};
    ends[u'W'] = true;
    ends[kNameMarker.back()] = true;
    for (char16_t digit = u'1'; digit <= u'9'; ++digit) {
        ends[digit] = true;
    }
    for (const auto& option : kOptionSwitches) {
        ends[option.Word.back()] = true;
    }
    return ends;
}();

// A long token keeps its first characters, enough for the rate, which
// begins at the tenth, to fill a value.
constexpr size_t kHeadLength = kLongestValue + 9;

// The token from the 1-based position `position` on; empty when it is shorter.
std::u16string_view From(std::u16string_view token, size_t position) {
    return position - 1 < token.size() ? token.substr(position - 1) : std::u16string_view{};
}

// A value keeps no more than an edit box holds. What it is cut from is never
// much longer: a token keeps no more than its head.
void Cut(std::u16string& value) {
    value.resize(std::min(value.size(), kLongestValue));
}

} // namespace

void TOptionToken::Add(char16_t c) {
    recent_[Length % recent_.size()] = c;
    if (Head.size() < kHeadLength) {
        Head += c;
    }
    if (FirstColon < Length && AfterColon.size() < kLongestValue) {
        AfterColon += c;
    }
    if (c == u':') {
        FirstColon = std::min(FirstColon, Length);
    }
    ++Length;
    if (c >= kEndsAMarker.size() || !kEndsAMarker[c]) {
        return;
    }
    // Only a marker that ends with this character can end here.
    Width = Width || (c == u'W' && EndsWith(u"/W"));
    if (c >= u'1' && c <= u'9') {
        const std::array<char16_t, 3> height{u'/', u'H', c};
        Height = Height || EndsWith({height.data(), height.size()});
    }
    Name = Name || (c == kNameMarker.back() && EndsWith(kNameMarker));
    for (size_t k = 0; k < kOptionSwitches.size(); ++k) {
        const std::u16string_view word = kOptionSwitches[k].Word;
        Switches[k] = Switches[k] || (c == word.back() && EndsWith(word));
    }
}

void TOptionToken::Clear() {
    // The texts keep their room for the next token.
    Head.clear();
    AfterColon.clear();
    Length = 0;
    FirstColon = UINT64_MAX;
    Width = false;
    Height = false;
    Name = false;
    Switches = {};
}

bool TOptionToken::EndsWith(std::u16string_view marker) const {
    if (marker.size() > Length) {
        return false;
    }
    // From the newest character back: most differ in their last.
    for (size_t k = 1; k <= marker.size(); ++k) {
        if (recent_[(Length - k) % recent_.size()] != marker[marker.size() - k]) {
            return false;
        }
    }
    return true;
}

void SplitOptionTokens(TSettingsText& text, const std::function<void(const TOptionToken&)>& apply) {
    TOptionToken token;
    for (std::u16string_view piece; text.Next(piece);) {
        for (const char16_t c : piece) {
            if (c != u' ') {
                token.Add(c);
            } else if (token.Length > 0) {
                apply(token);
                token.Clear();
            }
        }
    }
    // Only a space ends a token of a single character.
    if (token.Length >= 2) {
        apply(token);
    }
}

void ApplyOptionToken(TLaunchSettings& settings, const TOptionToken& token) {
    // The tests run in this order, and each sees what the earlier ones set.
    if (token.Width) {
        settings.Resolution = From(token.Head, 3);
        Cut(settings.Resolution);
    }
    if (token.Height) {
        settings.Resolution.append(u"x").append(From(token.Head, 3));
        Cut(settings.Resolution);
    }
    if (token.FirstColon == 8) {
        settings.Refresh = From(token.Head, 10);
        settings.Refresh += u" Гц";
        Cut(settings.Refresh);
    }
    for (size_t k = 0; k < kOptionSwitches.size(); ++k) {
        if (token.Switches[k]) {
            settings.*kOptionSwitches[k].Flag = true;
        }
    }
    // "/NAME:" holds a colon: the first one is in the token.
    if (token.Name) {
        settings.Nick = token.AfterColon;
        settings.LongNick = true;
    }
}

} // namespace settings
