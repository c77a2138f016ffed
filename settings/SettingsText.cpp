#include "SettingsText.h"

#include "AppendUnits.h"
#include "Platform.h"
#include "UnitBlocks.h"
#include "Utf.h"

#include <algorithm>
#include <array>

namespace settings {

namespace {

constexpr std::string_view kUtf16LeMark = "\xFF\xFE";
constexpr std::string_view kUtf16BeMark = "\xFE\xFF";
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

// Puts `count` CR LFs.
void PutBreaks(TUnitWriter& writer, size_t count) {
    static constexpr auto kBreaks = [] {
        std::array<char16_t, 512> breaks{};
        for (size_t k = 0; k < breaks.size(); k += 2) {
            breaks[k] = u'\r';
            breaks[k + 1] = u'\n';
        }
        return breaks;
    }();
    for (size_t left = 2 * count; left > 0;) {
        const size_t now = std::min(left, kBreaks.size());
        writer.Put({kBreaks.data(), now});
        left -= now;
    }
}

bool IsLineEnd(char16_t c) {
    return c == u'\r' || c == u'\n' || c == u'\0';
}

// Where the first CR, LF or NUL from `start` on is; the text's length when
// there is none. Most blocks of characters hold no control character at
// all, which one comparison tells.
size_t LineEnd(std::u16string_view text, size_t start) {
    size_t i = start;
    for (; i + kBlockUnits <= text.size(); i += kBlockUnits) {
        if (AnyUnitBelow(LoadBlock(text.data() + i), u'\r' + 1)) {
            for (size_t k = i; k < i + kBlockUnits; ++k) {
                if (IsLineEnd(text[k])) {
                    return k;
                }
            }
        }
    }
    for (; i < text.size(); ++i) {
        if (IsLineEnd(text[i])) {
            return i;
        }
    }
    return text.size();
}

} // namespace

bool TSettingsDecoder::Decode(std::string_view bytes, std::u16string& text, bool last) {
    if (encoding_ == TEncoding::Unknown) {
        const size_t take = std::min(bytes.size(), kUtf8Mark.size() - pending_.size());
        pending_ += bytes.substr(0, take);
        bytes.remove_prefix(take);
        // The first bytes settle the encoding once they can no longer turn
        // out to be a mark; without one it is the ANSI code page.
        for (const auto& [mark, encoding] :
             {std::pair{kUtf16LeMark, TEncoding::Utf16Le},
              std::pair{kUtf16BeMark, TEncoding::Utf16Be}, std::pair{kUtf8Mark, TEncoding::Utf8}}) {
            if (std::string_view(pending_).starts_with(mark)) {
                encoding_ = encoding;
                pending_.erase(0, mark.size());
                break;
            }
            if (!last && mark.starts_with(pending_)) {
                return true;
            }
        }
        if (encoding_ == TEncoding::Unknown) {
            encoding_ = TEncoding::Ansi;
        }
    }
    // A character that the last piece cut off is completed by this one.
    std::string joined;
    if (!pending_.empty()) {
        joined = std::move(pending_);
        pending_.clear();
        joined += bytes;
        bytes = joined;
    }
    if (valid_ && (!ended_ || encoding_ == TEncoding::Utf8)) {
        switch (encoding_) {
        case TEncoding::Ansi:
            DecodeAnsi(bytes, last, text);
            break;
        case TEncoding::Utf16Le:
        case TEncoding::Utf16Be:
            DecodeUtf16(bytes, text);
            break;
        case TEncoding::Utf8:
            DecodeUtf8(bytes, last, text);
            break;
        case TEncoding::Unknown:
            break;
        }
    }
    return valid_ && (encoding_ == TEncoding::Utf8 || !ended_);
}

void TSettingsDecoder::DecodeAnsi(std::string_view bytes, bool final, std::u16string& text) {
    // No code page has a character with a zero byte inside it.
    const size_t nul = FirstZeroByte(bytes);
    if (nul != std::string_view::npos) {
        bytes = bytes.substr(0, nul);
        ended_ = true;
    }
    pending_ = bytes.substr(platform::DecodeAnsi(bytes, final || ended_, text));
}

void TSettingsDecoder::DecodeUtf16(std::string_view bytes, std::u16string& text) {
    const bool bigEndian = encoding_ == TEncoding::Utf16Be;
    const auto unitAt = [&](size_t i) {
        const auto first = static_cast<unsigned char>(bytes[2 * i]);
        const auto second = static_cast<unsigned char>(bytes[2 * i + 1]);
        return static_cast<char16_t>(bigEndian ? (first << 8) | second : (second << 8) | first);
    };
    const size_t units = bytes.size() / 2;
    size_t nul = 0;
    while (nul < units && (bytes[2 * nul] != 0 || bytes[2 * nul + 1] != 0)) {
        ++nul;
    }
    AppendUnits(text, nul, unitAt);
    ended_ = nul < units;
    // An odd last byte waits for its partner; at the very end it is left out.
    pending_ = ended_ ? std::string() : std::string(bytes.substr(2 * units));
}

void TSettingsDecoder::DecodeUtf8(std::string_view bytes, bool final, std::u16string& text) {
    const size_t whole = final ? bytes.size() : Utf8WholeLength(bytes);
    pending_ = bytes.substr(whole);
    bytes = bytes.substr(0, whole);
    if (!ended_) {
        const size_t nul = FirstZeroByte(bytes);
        if (!AppendUtf8Strict(bytes.substr(0, nul), text)) {
            valid_ = false;
            return;
        }
        if (nul == std::string_view::npos) {
            return;
        }
        ended_ = true;
        bytes.remove_prefix(nul + 1);
    }
    // One bad sequence anywhere empties the whole text, so the bytes after
    // the NUL are still checked, though they add nothing.
    valid_ = IsStrictUtf8(bytes);
}

std::string EncodeSettingsText(std::u16string_view text, size_t pieceSize) {
    std::string bytes;
    while (!text.empty()) {
        size_t end = std::min(std::max<size_t>(pieceSize, 2), text.size());
        // A high surrogate waits for the low one after it.
        if (end < text.size() && text[end - 1] >= 0xD800 && text[end - 1] <= 0xDBFF) {
            --end;
        }
        bytes += platform::EncodeAnsi(text.substr(0, end));
        text.remove_prefix(end);
    }
    return bytes;
}

bool TLineJoiner::Feed(std::u16string_view piece, std::u16string& joined) {
    TUnitWriter writer(joined);
    while (!ended_ && !piece.empty()) {
        const char16_t first = piece.front();
        if (first == u'\n' && afterCr_) {
            afterCr_ = false;
            piece.remove_prefix(1);
            continue;
        }
        afterCr_ = false;
        if (first == u'\0') {
            ended_ = true;
            break;
        }
        // A line begins: the break after the one before it comes first.
        if (pendingBreak_) {
            writer.Put(u"\r\n");
            pendingBreak_ = false;
        }
        hasLines_ = true;
        if (first == u'\r' || first == u'\n') {
            // A run of line ends, each of which ends a line but an LF that
            // completes a CR LF: the lines between them are empty, and each
            // is followed by a break of its own.
            size_t run = 0;
            size_t ends = 0;
            bool afterCr = false;
            for (; run < piece.size() && (piece[run] == u'\r' || piece[run] == u'\n'); ++run) {
                ends += piece[run] == u'\n' && afterCr ? 0 : 1;
                afterCr = piece[run] == u'\r';
            }
            PutBreaks(writer, ends - 1);
            pendingBreak_ = true;
            afterCr_ = afterCr;
            piece.remove_prefix(run);
            continue;
        }
        // The first character is no line end, so each pass takes at least one.
        const size_t end = LineEnd(piece, 1);
        writer.Put(piece.substr(0, end));
        piece.remove_prefix(end);
    }
    writer.Flush();
    return hasLines_;
}

std::u16string_view TLineJoiner::Join(std::u16string_view piece, std::u16string& buffer) {
    if (!ended_ && !pendingBreak_ && !afterCr_ && LineEnd(piece, 0) == piece.size()) {
        hasLines_ = hasLines_ || !piece.empty();
        return piece;
    }
    buffer.clear();
    Feed(piece, buffer);
    return buffer;
}

std::u16string NormalizeLineBreaks(std::u16string_view text) {
    std::u16string result;
    result.reserve(text.size() + 2);
    if (TLineJoiner().Feed(text, result)) {
        result += u"\r\n";
    }
    return result;
}

} // namespace settings
