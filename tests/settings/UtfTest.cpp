// UTF-8 as the settings core writes it (file names on Linux, exception
// texts) and the edge where a piece of a file may end inside a character.

#include "Utf.h"

#include <gtest/gtest.h>

#include <string>

namespace settings {
namespace {

struct TEncodeCase {
    std::u16string Text;
    std::string Bytes;
};

// Each length of sequence at both of its ends, a pair of surrogates, and
// surrogates without their other half, which become U+FFFD.
const TEncodeCase kEncodeCases[] = {
    {u"", ""},
    {u"\u007F", "\x7F"},
    {u"\u0080", "\xC2\x80"},
    {u"\u07FF", "\xDF\xBF"},
    {u"\u0800", "\xE0\xA0\x80"},
    {u"\uFFFF", "\xEF\xBF\xBF"},
    {u"Игра", "\xD0\x98\xD0\xB3\xD1\x80\xD0\xB0"},
    {u"\U00010000", "\xF0\x90\x80\x80"},
    {u"\U0001F600", "\xF0\x9F\x98\x80"},
    {u"\U0010FFFF", "\xF4\x8F\xBF\xBF"},
    {std::u16string{u'a', char16_t{0xD83D}}, "a\xEF\xBF\xBD"},
    {std::u16string{char16_t{0xD83D}, u'a'}, "\xEF\xBF\xBD"
                                             "a"},
    {std::u16string{char16_t{0xDE00}, u'a'}, "\xEF\xBF\xBD"
                                             "a"},
    {std::u16string{char16_t{0xDE00}, char16_t{0xD83D}}, "\xEF\xBF\xBD\xEF\xBF\xBD"},
};

TEST(EncodeUtf8Test, WritesEachCharacterInTheShortestForm) {
    for (const auto& encode : kEncodeCases) {
        EXPECT_EQ(EncodeUtf8(encode.Text), encode.Bytes) << testing::PrintToString(encode.Bytes);
    }
}

struct TWholeCase {
    std::string Bytes;
    size_t Whole;
};

const TWholeCase kWholeCases[] = {
    {"", 0},
    {"abc", 3},
    // Cut after the lead, or inside, of two, three and four bytes.
    {"a\xC3", 1},
    {"a\xC3\xA9", 3},
    {"a\xE2\x82", 1},
    {"a\xE2\x82\xAC", 4},
    {"a\xF0\x9F\x98", 1},
    {"a\xF0\x9F\x98\x80", 5},
    {"\xF0", 0},
    // Bytes that begin no sequence count as whole, and so do continuation
    // bytes without a lead among the last four.
    {"a\xFF", 2},
    {"a\x80\x80\x80\x80", 5},
};

TEST(Utf8WholeLengthTest, EndsBeforeACharacterThatTheNextBytesComplete) {
    for (const auto& whole : kWholeCases) {
        EXPECT_EQ(Utf8WholeLength(whole.Bytes), whole.Whole) << testing::PrintToString(whole.Bytes);
    }
}

} // namespace
} // namespace settings
