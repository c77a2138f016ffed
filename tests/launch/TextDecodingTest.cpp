/*
 * Checks the decoding of a settings file's bytes in a single call that returns the whole text, and
 * the line-break rules applied to a text afterwards. A byte order mark at the start selects UTF-16
 * or UTF-8, and bytes without one are taken as text in the system's code page. The two steps are
 * tested apart, each from its own table of cases.
 */
#include "TextDecoding.h"
#include "CaseName.h"
#include "TextLines.h"

#include <gtest/gtest.h>

namespace launch {
namespace {

using namespace std::string_literals;

struct TDecodeCase {
    const char* Name;
    std::string Bytes;
    std::u16string Text;
};

// The bytes 16 04 after a little-endian mark and 04 16 after a big-endian one both mean U+0416. A
// NUL passes through decoding unchanged; it is the line-break step that ends the text there.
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
    {"UTF-8 keeps NUL for the line cutter",
     "\xEF\xBB\xBF"
     "a\0b"s,
     u"a\0b"s},
    {"no mark: ANSI, ASCII part", "/W800 /H600"s, u"/W800 /H600"},
};

class DecodeSettingsBytesTest : public testing::TestWithParam<TDecodeCase> {};

TEST_P(DecodeSettingsBytesTest, Decodes) {
    EXPECT_EQ(DecodeSettingsBytes(GetParam().Bytes), GetParam().Text);
}

INSTANTIATE_TEST_SUITE_P(Cases, DecodeSettingsBytesTest, testing::ValuesIn(kDecodeCases),
                         testing_support::TCaseName());

TEST(DecodeSettingsBytesTest, HalfAMarkIsAnsiText) {
    // Which letters these are depends on the code page; they are two, not a mark.
    EXPECT_EQ(DecodeSettingsBytes("\xEF\xBB").size(), 2U);
    // A single byte of the two-byte UTF-16 mark does not select UTF-16 either, so it stays one
    // character.
    EXPECT_EQ(DecodeSettingsBytes("\xFF").size(), 1U);
}

struct TLinesCase {
    const char* Name;
    std::u16string Text;
    std::vector<std::u16string> Lines;
};

// CR LF counts as one break but LF CR as two, which puts an empty line between a and b. A break at
// the very end closes the last line and starts no new one.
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

TEST_P(NormalizeLineBreaksTest, PutsCrLfBetweenTheLinesAndAfterTheLastWhenAsked) {
    std::u16string joined;
    std::u16string terminated;
    const auto& lines = GetParam().Lines;
    // The separator goes before each line but the first, the terminator after each line; with no
    // lines both results stay empty.
    for (size_t i = 0; i < lines.size(); ++i) {
        joined += (i > 0 ? u"\r\n" : u"") + lines[i];
        terminated += lines[i] + u"\r\n";
    }
    EXPECT_EQ(NormalizeLineBreaks(GetParam().Text, TFinalBreak::Without), joined);
    EXPECT_EQ(NormalizeLineBreaks(GetParam().Text, TFinalBreak::With), terminated);
}

INSTANTIATE_TEST_SUITE_P(Cases, NormalizeLineBreaksTest, testing::ValuesIn(kLinesCases),
                         testing_support::TCaseName());

} // namespace
} // namespace launch
