#include "WholeText.h"

#include <algorithm>
#include <optional>

#ifdef _WIN32
#include <windows.h>
#else
#include <iconv.h>
#endif

namespace testing_support {

std::u16string ReadSettingsText() {
    settings::TSettingsText text = settings::ReadSettingsText();
    std::u16string whole;
    for (std::u16string_view piece; text.Next(piece);) {
        whole += piece;
    }
    return text.Valid() ? whole : std::u16string();
}

settings::TOptionToken TokenOf(std::u16string_view text) {
    settings::TOptionToken token;
    for (const char16_t c : text) {
        token.Add(c);
    }
    return token;
}

std::string Utf16File(std::u16string_view text) {
    std::string bytes = "\xFF\xFE";
    for (const char16_t c : text) {
        bytes += static_cast<char>(c & 0xFF);
        bytes += static_cast<char>(c >> 8);
    }
    return bytes;
}

namespace {

// The ANSI code page, asked of the system: Windows' own conversion, and on
// Linux glibc's Windows-1251, the code page the Linux build stands in.
std::u16string DecodeCodePage(std::string_view bytes) {
#ifdef _WIN32
    std::u16string text(bytes.size(), u'\0');
    const int length = ::MultiByteToWideChar(
        CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()),
        reinterpret_cast<wchar_t*>(text.data()), static_cast<int>(text.size()));
    text.resize(static_cast<size_t>(std::max(length, 0)));
    return text;
#else
    std::u16string text;
    iconv_t convert = ::iconv_open("UTF-16LE", "CP1251");
    for (const char byte : bytes) {
        // Windows gives the one byte that Windows-1251 leaves undefined as
        // the control character of the same number.
        if (static_cast<unsigned char>(byte) == 0x98) {
            text += u'\u0098';
            continue;
        }
        char in = byte;
        char out[4] = {};
        char* from = &in;
        char* to = out;
        size_t inLeft = 1;
        size_t outLeft = sizeof out;
        ::iconv(convert, &from, &inLeft, &to, &outLeft);
        text += static_cast<char16_t>(static_cast<unsigned char>(out[0]) |
                                      (static_cast<unsigned char>(out[1]) << 8U));
    }
    ::iconv_close(convert);
    return text;
#endif
}

// Strict UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF),
// or nothing at all.
std::optional<std::u16string> DecodeStrictUtf8(std::string_view bytes) {
    std::u16string text;
    size_t i = 0;
    while (i < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        size_t length = 0;
        char32_t point = 0;
        char32_t least = 0;
        if (lead < 0x80) {
            length = 1;
            point = lead;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            point = lead - 0xC0U;
            least = 0x80;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            point = lead - 0xE0U;
            least = 0x800;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            point = lead - 0xF0U;
            least = 0x10000;
        } else {
            return std::nullopt;
        }
        if (bytes.size() - i < length) {
            return std::nullopt;
        }
        for (size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + k]);
            if (next < 0x80 || next > 0xBF) {
                return std::nullopt;
            }
            point = point * 64 + (next - 0x80U);
        }
        if (point < least || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) {
            return std::nullopt;
        }
        if (point >= 0x10000) {
            text += static_cast<char16_t>(0xD800 + ((point - 0x10000) / 0x400));
            text += static_cast<char16_t>(0xDC00 + ((point - 0x10000) % 0x400));
        } else {
            text += static_cast<char16_t>(point);
        }
        i += length;
    }
    return text;
}

std::u16string DecodeUtf16(std::string_view bytes, bool bigEndian) {
    std::u16string text;
    // An odd last byte makes no character.
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto first = static_cast<unsigned char>(bytes[i]);
        const auto second = static_cast<unsigned char>(bytes[i + 1]);
        text += static_cast<char16_t>(bigEndian ? first * 256U + second : second * 256U + first);
    }
    return text;
}

// CR LF, a lone CR and a lone LF each end a line; the lines are joined by
// CR LF, and a break at the very end adds no empty line.
std::u16string JoinLines(std::u16string_view text) {
    std::vector<std::u16string> lines(1);
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r' || text[i] == u'\n') {
            if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
                ++i;
            }
            lines.emplace_back();
        } else {
            lines.back() += text[i];
        }
    }
    if (lines.size() > 1 && lines.back().empty()) {
        lines.pop_back();
    }
    std::u16string joined;
    for (size_t i = 0; i < lines.size(); ++i) {
        joined += (i == 0 ? u"" : u"\r\n") + lines[i];
    }
    return joined;
}

} // namespace

std::u16string DecodeWholeText(std::string_view bytes) {
    std::u16string text;
    if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) {
        text = DecodeUtf16(bytes.substr(2), bytes[0] == '\xFE');
    } else if (bytes.starts_with("\xEF\xBB\xBF")) {
        // One bad sequence anywhere, after the NUL too, makes the text empty.
        text = DecodeStrictUtf8(bytes.substr(3)).value_or(u"");
    } else {
        // No code page has a zero byte inside a character.
        text = DecodeCodePage(bytes.substr(0, bytes.find('\0')));
    }
    return JoinLines(text.substr(0, text.find(u'\0')));
}

std::vector<std::u16string_view> SplitOptionTokens(std::u16string_view text) {
    // The text is read as if one space followed it, which ends the last token.
    const size_t length = text.size() + 1;
    std::vector<std::u16string_view> tokens;
    tokens.reserve(static_cast<size_t>(std::count(text.begin(), text.end(), u' ')) + 1);
    size_t start = 0;
    while (length - start > 2) {
        const size_t space = std::min(text.find(u' ', start), text.size());
        tokens.emplace_back(text.substr(start, space - start));
        start = space + 1;
    }
    return tokens;
}

void ApplyTokenByTheRules(settings::TLaunchSettings& settings, std::u16string_view token) {
    const auto contains = [&](std::u16string_view marker) {
        return token.find(marker) != std::u16string_view::npos;
    };
    // The token from the 1-based position n on: empty past its end.
    const auto from = [&](size_t n) {
        return n - 1 < token.size() ? std::u16string(token.substr(n - 1)) : std::u16string();
    };
    const auto cut = [](std::u16string& value) { value = value.substr(0, kEditBoxLimit); };
    if (contains(u"/W")) {
        settings.Resolution = from(3);
        cut(settings.Resolution);
    }
    for (const char16_t digit : std::u16string_view(u"123456789")) {
        if (contains(std::u16string(u"/H") + digit)) {
            settings.Resolution += u"x" + from(3);
            cut(settings.Resolution);
            break;
        }
    }
    const size_t colon = token.find(u':');
    if (colon == 8) {
        settings.Refresh = from(10) + u" Гц";
        cut(settings.Refresh);
    }
    settings.NoVideo = settings.NoVideo || contains(u"nomovies");
    settings.NoSound = settings.NoSound || contains(u"nosound");
    settings.HudOff = settings.HudOff || contains(u"NOHUD");
    settings.Screenshots = settings.Screenshots || contains(u"ALLOWSCREENSHOTS");
    settings.CameraFlight = settings.CameraFlight || contains(u"MANUALCAMERA");
    if (contains(u"/NAME:")) {
        settings.Nick = from(colon + 2);
        cut(settings.Nick);
        settings.LongNick = true;
    }
}

} // namespace testing_support
