#include "OptionTokens.h"
#include "UnitBlocks.h"

#include <algorithm>
#include <bit>

namespace settings {

namespace {

using TMarkers = TOptionTokenReader::TMarkers;

constexpr size_t kNone = std::u16string_view::npos;
constexpr std::u16string_view kNameMarker = u"/NAME:";

// A marker that one piece cuts off begins in its last kLongestMarker - 1
// characters.
constexpr size_t kLongestMarker = [] {
    size_t longest = kNameMarker.size();
    for (const auto& option : kOptionSwitches) {
        longest = std::max(longest, option.Word.size());
    }
    return longest;
}();

// A long token keeps its first characters, enough for the rate, which
// begins at the tenth, to fill a value.
constexpr size_t kHeadLength = kLongestValue + 9;

// What each ASCII character may be in a token: its end, the slash or colon
// of a marker, or the first letter of switch words (bit k for word k). Any
// other character is passed over with one look-up: a settings file may be
// huge.
constexpr std::uint8_t kSpace = 1U << 7;
constexpr std::uint8_t kSlash = 1U << 6;
constexpr std::uint8_t kColon = 1U << 5;
static_assert(kOptionSwitches.size() <= 5);
constexpr auto kKinds = [] {
    std::array<std::uint8_t, 128> kinds{};
    kinds[u' '] = kSpace;
    kinds[u'/'] = kSlash;
    kinds[u':'] = kColon;
    for (size_t k = 0; k < kOptionSwitches.size(); ++k) {
        kinds[kOptionSwitches[k].Word[0]] |= static_cast<std::uint8_t>(1U << k);
    }
    return kinds;
}();

std::uint8_t KindOf(char16_t c) {
    return c < kKinds.size() ? kKinds[c] : 0;
}

// The characters that kKinds does not pass over.
constexpr auto kStopCharacters = [] {
    std::array<char16_t, 3 + kOptionSwitches.size()> stops{u' ', u'/', u':'};
    for (size_t k = 0; k < kOptionSwitches.size(); ++k) {
        stops[3 + k] = kOptionSwitches[k].Word[0];
    }
    return stops;
}();

// Adds to `found` the marker that may begin at the text's place `at`, its
// places counted from `start`; true when a space is there instead.
bool Examine(std::u16string_view text, size_t at, std::uint64_t start, TMarkers& found) {
    const std::uint8_t kind = KindOf(text[at]);
    if (kind == kSpace) {
        return true;
    }
    const std::u16string_view rest = text.substr(at);
    if (kind == kSlash) {
        const char16_t next = rest.size() > 1 ? rest[1] : u'\0';
        found.Width = found.Width || next == u'W';
        found.Height =
            found.Height || (next == u'H' && rest.size() > 2 && rest[2] >= u'1' && rest[2] <= u'9');
        found.Name = found.Name || (next == u'N' && rest.starts_with(kNameMarker));
    } else if (kind == kColon) {
        found.FirstColon = std::min(found.FirstColon, start + at);
    } else {
        // Only the words that begin with this letter.
        for (unsigned words = kind; words != 0; words &= words - 1) {
            const int k = std::countr_zero(words);
            if (rest.starts_with(kOptionSwitches[static_cast<size_t>(k)].Word)) {
                found.Switches = static_cast<std::uint8_t>(found.Switches | 1U << k);
            }
        }
    }
    return false;
}

// Adds to `found` the markers that begin in the text before its first
// space, its places counted from `start`, and answers where that space is.
// A marker holds no space, so none is taken from beyond it.
size_t FindMarkers(std::u16string_view text, std::uint64_t start, TMarkers& found) {
    size_t i = 0;
    for (; i + kBlockUnits <= text.size(); i += kBlockUnits) {
        const unsigned stops = UnitsAmong<kStopCharacters>(LoadBlock(text.data() + i));
        for (unsigned left = stops; left != 0; left &= left - 1) {
            const size_t at = i + static_cast<size_t>(std::countr_zero(left));
            if (Examine(text, at, start, found)) {
                return at;
            }
        }
    }
    for (; i < text.size(); ++i) {
        if (Examine(text, i, start, found)) {
            return i;
        }
    }
    return kNone;
}

// The token from the 1-based position `position` on; empty when it is shorter.
std::u16string_view From(std::u16string_view token, size_t position) {
    return position - 1 < token.size() ? token.substr(position - 1) : std::u16string_view{};
}

// What follows the token's first colon.
std::u16string_view AfterColon(std::u16string_view token, const TMarkers& found) {
    return found.FirstColon < token.size() ? token.substr(found.FirstColon + 1)
                                           : std::u16string_view{};
}

// Appends as much of the text as the value has room for.
void AppendCut(std::u16string& value, std::u16string_view text) {
    if (value.size() < kLongestValue) {
        value.append(text.substr(0, kLongestValue - value.size()));
    }
}

void AssignCut(std::u16string& value, std::u16string_view text) {
    value.assign(text.substr(0, kLongestValue));
}

} // namespace

void TOptionTokenReader::TPendingTexts::Width(std::u16string_view width) {
    // A width replaces the whole resolution, heights before it too.
    width_ = width;
    hasWidth_ = true;
    heights_ = 0;
}

void TOptionTokenReader::TPendingTexts::Height(std::u16string_view height,
                                               TLaunchSettings& settings) {
    if (heights_ == heightsHeld_.size()) {
        Settle(settings);
    }
    heightsHeld_[heights_++] = height;
}

void TOptionTokenReader::TPendingTexts::Settle(TLaunchSettings& settings) {
    // The tests' effects in the order the tokens came.
    if (hasWidth_) {
        AssignCut(settings.Resolution, width_);
    }
    for (size_t k = 0; k < heights_; ++k) {
        AppendCut(settings.Resolution, u"x");
        AppendCut(settings.Resolution, heightsHeld_[k]);
    }
    if (Rate) {
        AssignCut(settings.Refresh, *Rate);
        AppendCut(settings.Refresh, u" Гц");
    }
    if (Nick) {
        AssignCut(settings.Nick, *Nick);
    }
    *this = {};
}

void TOptionTokenReader::Apply(const TMarkers& found, std::u16string_view head,
                               std::u16string_view afterColon) {
    // The tests run in this order and each sees what the earlier ones set.
    if (found.Width) {
        pending_.Width(From(head, 3));
    }
    if (found.Height) {
        pending_.Height(From(head, 3), settings_);
    }
    if (found.FirstColon == 8) {
        pending_.Rate = From(head, 10);
    }
    // The switch words only ever set their own flag, so the order in which
    // they are tested changes nothing.
    for (unsigned words = found.Switches; words != 0; words &= words - 1) {
        settings_.*kOptionSwitches[static_cast<size_t>(std::countr_zero(words))].Flag = true;
    }
    // "/NAME:" holds a colon: the first one is in the token.
    if (found.Name) {
        pending_.Nick = afterColon;
        settings_.LongNick = true;
    }
}

void ApplyOptionToken(TLaunchSettings& settings, std::u16string_view token) {
    TOptionTokenReader reader(settings);
    reader.Feed(token);
    reader.Finish();
}

void TOptionTokenReader::Feed(std::u16string_view piece) {
    if (length_ > 0) {
        // The token that the last piece left unfinished.
        FindAcross(piece);
        const size_t space = FindMarkers(piece, length_, found_);
        Keep(piece.substr(0, space));
        if (space == kNone) {
            return;
        }
        ApplyKept();
        piece.remove_prefix(space + 1);
    }
    // Tokens that lie whole in the piece are applied as they stand.
    TMarkers found;
    for (;;) {
        size_t begin = 0;
        while (begin < piece.size() && piece[begin] == u' ') {
            ++begin;
        }
        piece.remove_prefix(begin);
        found = {};
        const size_t space = FindMarkers(piece, 0, found);
        if (space == kNone) {
            break;
        }
        const std::u16string_view token = piece.substr(0, space);
        Apply(found, token, AfterColon(token, found));
        piece.remove_prefix(space + 1);
    }
    // What the piece's tokens set is copied before the piece is gone.
    pending_.Settle(settings_);
    if (!piece.empty()) {
        found_ = found;
        Keep(piece);
    }
}

void TOptionTokenReader::Finish() {
    // A last token of a single character is no token.
    if (length_ >= 2) {
        Apply(found_, head_, afterColon_);
        pending_.Settle(settings_);
    }
    Forget();
}

void TOptionTokenReader::Keep(std::u16string_view part) {
    head_.append(part.substr(0, kHeadLength - head_.size()));
    if (found_.FirstColon != UINT64_MAX) {
        // The part holds the token's characters from length_ on.
        const std::uint64_t from = std::max(found_.FirstColon + 1, length_) - length_;
        if (from < part.size()) {
            afterColon_.append(part.substr(from, kLongestValue - afterColon_.size()));
        }
    }
    constexpr size_t kTail = kLongestMarker - 1;
    if (part.size() >= kTail) {
        tail_.assign(part.substr(part.size() - kTail));
    } else {
        tail_.append(part);
        tail_.erase(0, tail_.size() - std::min(tail_.size(), kTail));
    }
    length_ += part.size();
}

void TOptionTokenReader::FindAcross(std::u16string_view piece) {
    // The token's last characters and the piece's first, where a marker may
    // begin in one and end in the other; markers found twice count once.
    std::array<char16_t, 2 * kLongestMarker> joint{};
    const size_t taken = std::min(piece.size(), kLongestMarker - 1);
    std::copy(tail_.begin(), tail_.end(), joint.begin());
    std::copy_n(piece.begin(), taken, joint.begin() + static_cast<std::ptrdiff_t>(tail_.size()));
    FindMarkers({joint.data(), tail_.size() + taken}, length_ - tail_.size(), found_);
}

void TOptionTokenReader::ApplyKept() {
    Apply(found_, head_, afterColon_);
    pending_.Settle(settings_);
    Forget();
}

void TOptionTokenReader::Forget() {
    found_ = {};
    length_ = 0;
    head_.clear();
    afterColon_.clear();
    tail_.clear();
}

} // namespace settings
