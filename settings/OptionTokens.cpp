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

// Bit k set for the letter that switch word k begins with.
static_assert(kOptionSwitches.size() <= 8);
constexpr auto kWordsBeginningWith = [] {
    std::array<std::uint8_t, 128> words{};
    for (size_t k = 0; k < kOptionSwitches.size(); ++k) {
        words[kOptionSwitches[k].Word[0]] |= static_cast<std::uint8_t>(1U << k);
    }
    return words;
}();

// The characters that end a token or may begin a marker. Any other is
// passed over a block at a time: a settings file may be huge.
constexpr auto kStopCharacters = [] {
    std::array<char16_t, 3 + kOptionSwitches.size()> stops{u' ', u'/', u':'};
    for (size_t k = 0; k < kOptionSwitches.size(); ++k) {
        stops[3 + k] = kOptionSwitches[k].Word[0];
    }
    return stops;
}();

constexpr std::array<char16_t, 1> kSpaceCharacter{u' '};

// Whether the characters from `at` on, up to `end`, begin with the word.
bool WordAt(const char16_t* at, const char16_t* end, std::u16string_view word) {
    if (static_cast<size_t>(end - at) < word.size()) {
        return false;
    }
    for (size_t k = 0; k < word.size(); ++k) {
        if (at[k] != word[k]) {
            return false;
        }
    }
    return true;
}

// Adds to `found` the marker that may begin at `at`, a character that is
// no space, before `end`; `place` is its place in its token. Pointers
// rather than views: under the Windows calling convention a view is passed
// through memory, and this runs for every slash and colon.
void FindMarkerAt(const char16_t* at, const char16_t* end, std::uint64_t place, TMarkers& found) {
    const char16_t c = *at;
    if (c == u'/') {
        const char16_t next = end - at > 1 ? at[1] : u'\0';
        found.Width = found.Width || next == u'W';
        found.Height =
            found.Height || (next == u'H' && end - at > 2 && at[2] >= u'1' && at[2] <= u'9');
        found.Name = found.Name || (next == u'N' && WordAt(at, end, kNameMarker));
    } else if (c == u':') {
        found.FirstColon = std::min(found.FirstColon, place);
    } else {
        // Only the words that begin with this letter.
        for (unsigned words = kWordsBeginningWith[c]; words != 0; words &= words - 1) {
            const int k = std::countr_zero(words);
            if (WordAt(at, end, kOptionSwitches[static_cast<size_t>(k)].Word)) {
                found.Switches = static_cast<std::uint8_t>(found.Switches | 1U << k);
            }
        }
    }
}

// Where a scan of a text stopped: at the space it answers, or (kNone) at
// the end of the text, where the last token, which runs on, begins.
struct TScanEnd {
    size_t Space = kNone;
    size_t Unfinished = 0;
};

// Looks, block by block, at each character of the text that may end a
// token or begin a marker, and adds the markers it finds to `found`; the
// first token began `before` characters ahead of the text. At each space
// that ends a token it calls atSpace(begin, end) with the token, which
// answers whether to go on, with markers found anew.
template <typename TAtSpace>
TScanEnd ScanTokens(std::u16string_view text, std::uint64_t before, TMarkers& found,
                    TAtSpace atSpace) {
    size_t begin = 0;
    for (size_t i = 0; i < text.size(); i += kBlockUnits) {
        // The last units, fewer than a block, are looked at in a copy
        // filled up with zeros, which are no stop.
        std::array<char16_t, kBlockUnits> last{};
        const char16_t* block = text.data() + i;
        if (text.size() - i < kBlockUnits) {
            std::copy(text.begin() + static_cast<std::ptrdiff_t>(i), text.end(), last.begin());
            block = last.data();
        }
        const TUnitBlock units = LoadBlock(block);
        unsigned stops = UnitsAmong<kStopCharacters>(units);
        // A block of spaces between tokens is passed over whole.
        if (stops == 0xFF && begin == i && before == 0 &&
            UnitsAmong<kSpaceCharacter>(units) == 0xFF) {
            begin += kBlockUnits;
            continue;
        }
        for (; stops != 0; stops &= stops - 1) {
            const size_t at = i + static_cast<size_t>(std::countr_zero(stops));
            if (text[at] != u' ') {
                FindMarkerAt(text.data() + at, text.data() + text.size(), before + (at - begin),
                             found);
                continue;
            }
            // Runs of spaces only end empty tokens, which match nothing.
            if (at == begin && before == 0) {
                ++begin;
                continue;
            }
            if (!atSpace(begin, at)) {
                return {at, begin};
            }
            found = {};
            before = 0;
            begin = at + 1;
        }
    }
    return {kNone, begin};
}

// Adds to `found` the markers that begin in the text before its first
// space, its places counted from `before`, and answers where that space is.
// A marker holds no space, so none is taken from beyond it.
size_t FindMarkers(std::u16string_view text, std::uint64_t before, TMarkers& found) {
    return ScanTokens(text, before, found, [](size_t, size_t) { return false; }).Space;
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
    const size_t unfinished = ScanTokens(piece, 0, found, [&](size_t begin, size_t end) {
                                  const std::u16string_view token =
                                      piece.substr(begin, end - begin);
                                  Apply(found, token, AfterColon(token, found));
                                  return true;
                              }).Unfinished;
    // What the piece's tokens set is copied before the piece is gone.
    pending_.Settle(settings_);
    if (unfinished < piece.size()) {
        found_ = found;
        Keep(piece.substr(unfinished));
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
