#include "SettingsText.h"
#include "CaseName.h"
#include "GameFolder.h"
#include "SettingsFile.h"
#include "WholeText.h"

#include <gtest/gtest.h>

namespace settings {
namespace {

using namespace std::string_literals;

std::string Repeated(const std::string& part, size_t times) {
    std::string bytes;
    for (size_t k = 0; k < times; ++k) {
        bytes += part;
    }
    return bytes;
}

struct TDecodeCase {
    const char* Name;
    std::string Bytes;
    std::u16string Text;
};

const TDecodeCase kDecodeCases[] = {
    {"UTF-16 LE", "\xFF\xFE/\0W\0\x16\x04"s, u"/WЖ"},
    {"UTF-16 BE", "\xFE\xFF\0/\0W\x04\x16"s, u"/WЖ"},
    {"UTF-16 odd last byte ignored", "\xFF\xFE/\0W\0X"s, u"/W"},
    {"UTF-16 mark alone", "\xFF\xFE"s, u""},
    {"UTF-8 with mark", "\xEF\xBB\xBF/NAME:\xD0\x81\xD0\xB6"s, u"/NAME:Ёж"},
    {"UTF-8 four bytes", "\xEF\xBB\xBF\xF0\x9F\x98\x80"s, u"\U0001F600"},
    {"UTF-8 bad continuation", "\xEF\xBB\xBF/W800 \xC3\x28"s, u""},
    {"UTF-8 overlong", "\xEF\xBB\xBF\xC0\xAF"s, u""},
    {"UTF-8 surrogate", "\xEF\xBB\xBF\xED\xA0\x80"s, u""},
    {"UTF-8 cut short", "\xEF\xBB\xBF/W\xE2\x82"s, u""},
    {"UTF-8 past U+10FFFF", "\xEF\xBB\xBF\xF4\x90\x80\x80"s, u""},
    {"UTF-8 stray continuation", "\xEF\xBB\xBF\x80"s, u""},
    // F8 to FF begin no character, not even followed by what a four-byte
    // sequence would take for its continuation.
    {"UTF-8 lead F8", "\xEF\xBB\xBF/W800 \xF8\x90\x80\x80"s, u""},
    {"UTF-8 lead FC", "\xEF\xBB\xBF/W800 \xFC\x80\x80\x80"s, u""},
    {"UTF-8 lead FF", "\xEF\xBB\xBF/W800 \xFF"s, u""},
    {"UTF-8 ends at NUL", "\xEF\xBB\xBF/W1\0/W2"s, u"/W1"},
    {"UTF-8 still checked after NUL", "\xEF\xBB\xBF/W1\0/W2\xC3\x28"s, u""},
    {"UTF-8 cut short after NUL", "\xEF\xBB\xBF/W1\0\xE2\x82"s, u""},
    {"UTF-16 LE ends at a NUL unit", "\xFF\xFE/\0W\0\0\0/\0H\0"s, u"/W"},
    {"UTF-16 BE ends at a NUL unit", "\xFE\xFF\0/\0W\0\0\0/\0H"s, u"/W"},
    {"UTF-16 zero byte inside a unit", "\xFF\xFE\0\x04/\0"s, u"\u0400/"},
    {"ANSI ends at a zero byte", "/W1\0/W2"s, u"/W1"},
    {"UTF-8 cut inside a character", "\xEF\xBB\xBF\xD0\x81\xE2\x82\xAC\xF0\x9F\x98\x80!"s,
     u"Ё€\U0001F600!"},
    {"no mark: ANSI, ASCII part", "/W800 /H600"s, u"/W800 /H600"},
};

// The text the reader gives for the bytes of a file.
std::u16string Decoded(const std::string& bytes) {
    const testing_support::TGameFolder folder;
    folder.Write("launcher.cfg", bytes);
    return testing_support::ReadSettingsText();
}

// Spaces in the encoding that the bytes' mark names.
std::string Spaces(std::string_view bytes, size_t count) {
    if (bytes.starts_with("\xFF\xFE")) {
        return Repeated(" \0"s, count);
    }
    if (bytes.starts_with("\xFE\xFF")) {
        return Repeated("\0 "s, count);
    }
    return std::string(count, ' ');
}

class DecodeSettingsBytesTest : public testing::TestWithParam<TDecodeCase> {};

TEST_P(DecodeSettingsBytesTest, DecodesAsTheRulesSay) {
    EXPECT_EQ(Decoded(GetParam().Bytes), GetParam().Text);
}

// Spaces after the mark put each of the first bytes after them at the edge
// between the first two reads of the file: characters, the NUL and bad
// sequences are cut anywhere.
TEST_P(DecodeSettingsBytesTest, DecodesTheSameWhereverTheReadsAreCut) {
    const std::string& bytes = GetParam().Bytes;
    const bool utf16 = bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF");
    const bool utf8 = bytes.starts_with("\xEF\xBB\xBF");
    const size_t mark = utf16 ? 2 : utf8 ? 3 : 0;
    for (size_t cut = 1; cut <= 4; ++cut) {
        const size_t spaces = (kReadPiece - mark - cut) / (utf16 ? 2 : 1);
        const std::string padded =
            bytes.substr(0, mark) + Spaces(bytes, spaces) + bytes.substr(mark);
        // Bad UTF-8 empties the spaces' text too.
        const bool invalid = utf8 && GetParam().Text.empty();
        EXPECT_EQ(Decoded(padded), invalid ? u"" : std::u16string(spaces, u' ') + GetParam().Text)
            << cut;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, DecodeSettingsBytesTest, testing::ValuesIn(kDecodeCases),
                         testing_support::TCaseName());

TEST(DecodeSettingsBytesTest, HalfAMarkIsAnsiText) {
    // Which letters these are depends on the code page; they are two, not a mark.
    EXPECT_EQ(Decoded("\xEF\xBB").size(), 2U);
    EXPECT_EQ(Decoded("\xFF").size(), 1U);
}

struct TLinesCase {
    const char* Name;
    std::u16string Text;
    std::vector<std::u16string> Lines;
};

const TLinesCase kLinesCases[] = {
    {"empty", u"", {}},
    {"one line", u"/W800", {u"/W800"}},
    {"final break adds nothing", u"/W800\r\n", {u"/W800"}},
    {"CR, LF and CR LF", u"a\rb\nc\r\nd", {u"a", u"b", u"c", u"d"}},
    {"LF CR is two breaks", u"a\n\rb", {u"a", u"", u"b"}},
    {"a lone break is one empty line", u"\r\n", {u""}},
    {"blank last line kept", u"a\r\n\r\n", {u"a", u""}},
    {"NUL ends the text", u"a\0b\r\nc"s, {u"a"}},
    {"NUL first", u"\0abc"s, {}},
};

class NormalizeLineBreaksTest : public testing::TestWithParam<TLinesCase> {};

TEST_P(NormalizeLineBreaksTest, PutsCrLfAfterEveryLine) {
    std::u16string terminated;
    for (const auto& line : GetParam().Lines) {
        terminated += line + u"\r\n";
    }
    EXPECT_EQ(NormalizeLineBreaks(GetParam().Text), terminated);
}

// The reader cuts a file's text into the same lines, joined by CR LF.
TEST_P(NormalizeLineBreaksTest, TheReaderCutsTheSameLines) {
    std::u16string expected;
    const auto& lines = GetParam().Lines;
    for (size_t i = 0; i < lines.size(); ++i) {
        expected += (i > 0 ? u"\r\n" : u"") + lines[i];
    }
    EXPECT_EQ(Decoded(testing_support::Utf16File(GetParam().Text)), expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, NormalizeLineBreaksTest, testing::ValuesIn(kLinesCases),
                         testing_support::TCaseName());

} // namespace
} // namespace settings
