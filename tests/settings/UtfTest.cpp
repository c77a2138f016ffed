// UTF-8 as the settings core writes and reads it: file names on Linux,
// exception texts, system messages.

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

TEST(DecodeUtf8Test, ReadsEachCharacterBack) {
    for (const auto& encode : kEncodeCases) {
        // The halves of surrogate pairs were written as U+FFFD.
        std::u16string expected = encode.Text;
        for (size_t i = 0; i < expected.size(); ++i) {
            const bool high = expected[i] >= 0xD800 && expected[i] <= 0xDBFF;
            const bool low = expected[i] >= 0xDC00 && expected[i] <= 0xDFFF;
            const bool pairsNext = high && i + 1 < expected.size() && expected[i + 1] >= 0xDC00 &&
                                   expected[i + 1] <= 0xDFFF;
            if (pairsNext) {
                ++i;
            } else if (high || low) {
                expected[i] = 0xFFFD;
            }
        }
        EXPECT_EQ(DecodeUtf8(encode.Bytes), expected) << testing::PrintToString(encode.Bytes);
    }
}

// System messages and exception texts are shown whatever their bytes.
TEST(DecodeUtf8Test, ShowsBytesThatMakeNoCharacterAsReplacements) {
    EXPECT_EQ(DecodeUtf8("a\xFF"
                         "b"),
              u"a\uFFFDb");
    EXPECT_EQ(DecodeUtf8("\xC0\xAF!"), u"\uFFFD!");
    EXPECT_EQ(DecodeUtf8("x\xE2\x82"), u"x\uFFFD");
}

} // namespace
} // namespace settings
