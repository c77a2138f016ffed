#include "SettingsText.h"

#include "Platform.h"
#include "Utf.h"

#include <algorithm>

namespace settings {

namespace {

using namespace std::string_view_literals;

constexpr std::string_view kUtf16LeMark = "\xFF\xFE";
constexpr std::string_view kUtf16BeMark = "\xFE\xFF";
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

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
    const size_t nul = bytes.find('\0');
    if (nul != std::string_view::npos) {
        bytes = bytes.substr(0, nul);
        ended_ = true;
    }
    pending_ = bytes.substr(platform::DecodeAnsi(bytes, final || ended_, text));
}

void TSettingsDecoder::DecodeUtf16(std::string_view bytes, std::u16string& text) {
    const bool bigEndian = encoding_ == TEncoding::Utf16Be;
    size_t i = 0;
    for (; i + 1 < bytes.size(); i += 2) {
        const auto first = static_cast<unsigned char>(bytes[i]);
        const auto second = static_cast<unsigned char>(bytes[i + 1]);
        const auto unit =
            static_cast<char16_t>(bigEndian ? (first << 8) | second : (second << 8) | first);
        if (unit == 0) {
            ended_ = true;
            return;
        }
        text += unit;
    }
    // An odd last byte waits for its partner; at the very end it is left out.
    pending_ = bytes.substr(i);
}

void TSettingsDecoder::DecodeUtf8(std::string_view bytes, bool final, std::u16string& text) {
    const size_t whole = final ? bytes.size() : Utf8WholeLength(bytes);
    pending_ = bytes.substr(whole);
    bytes = bytes.substr(0, whole);
    if (!ended_) {
        const size_t nul = bytes.find('\0');
        const auto decoded = DecodeUtf8Strict(bytes.substr(0, nul));
        if (!decoded) {
            valid_ = false;
            return;
        }
        text += *decoded;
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
            joined += u"\r\n";
            pendingBreak_ = false;
        }
        hasLines_ = true;
        if (first == u'\r' || first == u'\n') {
            pendingBreak_ = true;
            afterCr_ = first == u'\r';
            piece.remove_prefix(1);
            continue;
        }
        // The first character is no line end, so each pass takes at least one.
        const size_t end = std::min(piece.find_first_of(u"\r\n\0"sv, 1), piece.size());
        joined += piece.substr(0, end);
        piece.remove_prefix(end);
    }
    return hasLines_;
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
