#include "SettingsText.h"

#include "Platform.h"

#include <utf8.h>

#include <algorithm>
#include <array>
#include <utility>

namespace settings {

namespace {

// The most bytes one character takes, in UTF-8 and in any code page.
constexpr size_t kLongestCharacter = 4;

} // namespace

void TLineCutter::Put(char16_t c, std::u16string& lines) {
    if (c == u'\n' && afterCr_) {
        afterCr_ = false;
        return;
    }
    afterCr_ = c == u'\r';
    // A break is written once something follows it.
    if (pendingBreak_) {
        lines.push_back(u'\r');
        lines.push_back(u'\n');
    }
    hasLines_ = true;
    pendingBreak_ = c == u'\r' || c == u'\n';
    if (!pendingBreak_) {
        lines.push_back(c);
    }
}

std::u16string NormalizeLineBreaks(std::u16string_view text) {
    TLineCutter cutter;
    std::u16string lines;
    for (const char16_t c : text.substr(0, text.find(u'\0'))) {
        cutter.Put(c, lines);
    }
    if (cutter.HasLines()) {
        lines += u"\r\n";
    }
    return lines;
}

TSettingsText::TSettingsText(TOpenedFile file)
    : file_(std::move(file)), left_(file_.Size),
      buffer_(static_cast<size_t>(std::min<std::uint64_t>(file_.Size, kReadPiece)), '\0') {
    static constexpr std::array<std::pair<std::string_view, TEncoding>, 3> kMarks{{
        {"\xFF\xFE", TEncoding::Utf16Le},
        {"\xFE\xFF", TEncoding::Utf16Be},
        {"\xEF\xBB\xBF", TEncoding::Utf8},
    }};
    const std::string_view start = Ahead();
    for (const auto& [mark, encoding] : kMarks) {
        if (start.starts_with(mark)) {
            encoding_ = encoding;
            at_ += mark.size();
            break;
        }
    }
}

bool TSettingsText::Next(std::u16string_view& piece) {
    piece_.clear();
    while (piece_.empty() && !ended_) {
        const std::string_view ahead = Ahead();
        const std::string_view bytes = ahead.substr(0, kDecodePiece);
        // The file's last bytes: a character they cut off is given for
        // what it is.
        const bool last = left_ == 0 && bytes.size() == ahead.size();
        decoded_.clear();
        Decode(bytes, last, decoded_);
        for (const char16_t c : decoded_) {
            lines_.Put(c, piece_);
        }
    }
    piece = piece_;
    return !piece.empty();
}

// The bytes not yet decoded: at least a character's worth, unless the file
// ends sooner.
std::string_view TSettingsText::Ahead() {
    if (end_ - at_ < kLongestCharacter && left_ > 0) {
        // The bytes left over move to the front; the file fills the rest.
        std::copy(buffer_.begin() + static_cast<std::ptrdiff_t>(at_),
                  buffer_.begin() + static_cast<std::ptrdiff_t>(end_), buffer_.begin());
        end_ -= at_;
        at_ = 0;
        const auto want =
            static_cast<size_t>(std::min<std::uint64_t>(buffer_.size() - end_, left_));
        left_ -= want;
        size_t got = 0;
        while (got < want) {
            platform::TResult<size_t> read =
                platform::Read(file_.File, {buffer_.data() + end_ + got, want - got});
            if (!read || *read == 0) {
                // The rest are zeros, which end the text: the piece's
                // zeros do, and nothing more need be read.
                std::fill(buffer_.begin() + static_cast<std::ptrdiff_t>(end_ + got),
                          buffer_.begin() + static_cast<std::ptrdiff_t>(end_ + want), '\0');
                left_ = 0;
                break;
            }
            got += *read;
        }
        end_ += want;
    }
    return {buffer_.data() + at_, end_ - at_};
}

// Appends the text of the bytes up to the first NUL, and takes the bytes
// that make whole characters; `last` when they end the file.
void TSettingsText::Decode(std::string_view bytes, bool last, std::u16string& text) {
    size_t taken = 0;
    switch (encoding_) {
    case TEncoding::Ansi: {
        // No code page has a character with a zero byte in it.
        const size_t nul = std::min(bytes.find('\0'), bytes.size());
        ended_ = nul < bytes.size() || last;
        taken = platform::DecodeAnsi(bytes.substr(0, nul), ended_, text);
        break;
    }
    case TEncoding::Utf16Le:
    case TEncoding::Utf16Be: {
        const bool bigEndian = encoding_ == TEncoding::Utf16Be;
        for (; taken + 1 < bytes.size() && !ended_; taken += 2) {
            const auto first = static_cast<unsigned char>(bytes[taken]);
            const auto second = static_cast<unsigned char>(bytes[taken + 1]);
            const auto unit =
                static_cast<char16_t>(bigEndian ? (first << 8) | second : (second << 8) | first);
            ended_ = unit == u'\0';
            if (!ended_) {
                text += unit;
            }
        }
        // An odd last byte makes no character.
        ended_ = ended_ || last;
        break;
    }
    case TEncoding::Utf8:
        taken = DecodeUtf8(bytes, last, text);
        break;
    }
    at_ += taken;
}

// Strict UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF, no
// sequence cut short. One bad sequence anywhere, after the NUL too, empties
// the whole text.
size_t TSettingsText::DecodeUtf8(std::string_view bytes, bool last, std::u16string& text) {
    auto next = bytes.begin();
    // A character may take four bytes: the next bytes may complete it.
    while (next != bytes.end() &&
           (last || static_cast<size_t>(bytes.end() - next) >= kLongestCharacter)) {
        char32_t point = 0;
        try {
            point = utf8::next(next, bytes.end());
        } catch (const utf8::exception&) {
            valid_ = false;
            ended_ = true;
            return 0;
        }
        afterNul_ = afterNul_ || point == 0;
        if (afterNul_) {
            continue;
        }
        if (point < 0x10000) {
            text += static_cast<char16_t>(point);
        } else {
            text += static_cast<char16_t>(0xD800 + ((point - 0x10000) >> 10));
            text += static_cast<char16_t>(0xDC00 + ((point - 0x10000) & 0x3FF));
        }
    }
    ended_ = last;
    return static_cast<size_t>(next - bytes.begin());
}

} // namespace settings
