/*
 * Checks the way from the bytes of a settings file to clean lines, and the encoding back to bytes,
 * with the work cut into pieces of various sizes. The decoder hands its text to a callback piece
 * by piece, and a line joiner takes such pieces and settles the line breaks, so both have to carry
 * what a cut splits over to the next piece. The tables give inputs with their expected results,
 * and the parameterized tests run through them; the same result is demanded at all the piece sizes
 * tried.
 */
#include "TextCoding.h"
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

// The s suffix is needed because a plain literal would end at its first NUL. Malformed UTF-8 gives
// an empty text even when good characters come first, as in the case starting with /W800. The
// literal before a\0b is split because the letter a would otherwise count as a further hex digit
// of \xBF.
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
    {"UTF-8 cut inside a character", "\xEF\xBB\xBF\xD0\x81\xE2\x82\xAC\xF0\x9F\x98\x80!"s,
     u"Ё€\U0001F600!"},
    {"no mark: ANSI, ASCII part", "/W800 /H600"s, u"/W800 /H600"},
};

// Piece sizes that cut every character somewhere, and the one the reader uses.
const size_t kPieceSizes[] = {1, 2, 3, 5, kCodingPiece};

std::u16string Decoded(std::string_view bytes, size_t pieceSize = kCodingPiece) {
    std::u16string text;
    DecodeSettingsBytes(bytes, [&](std::u16string_view piece) { text += piece; }, pieceSize);
    return text;
}

class DecodeSettingsBytesTest : public testing::TestWithParam<TDecodeCase> {};

// The malformed cases expect nothing even at a piece size of 1, so the decoder may not pass on the
// good beginning of a text before it knows that the rest is valid.
TEST_P(DecodeSettingsBytesTest, DecodesInPiecesOfAnySize) {
    for (const size_t pieceSize : kPieceSizes) {
        EXPECT_EQ(Decoded(GetParam().Bytes, pieceSize), GetParam().Text) << pieceSize;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, DecodeSettingsBytesTest, testing::ValuesIn(kDecodeCases),
                         testing_support::TCaseName());

TEST(DecodeSettingsBytesTest, HalfAMarkIsAnsiText) {
    // Which letters these are depends on the code page; they are two, not a mark.
    EXPECT_EQ(Decoded("\xEF\xBB").size(), 2U);
    EXPECT_EQ(Decoded("\xFF").size(), 1U);
}

TEST(DecodeSettingsBytesTest, LargeTextsArriveInBoundedPieces) {
    // Three full pieces and 7 bytes over make the 4 pieces expected below. The letter takes one
    // byte and one UTF-16 unit, so the two totals can be compared.
    const std::string bytes(3 * kCodingPiece + 7, 'a');
    size_t pieces = 0;
    size_t total = 0;
    DecodeSettingsBytes(bytes, [&](std::u16string_view piece) {
        EXPECT_LE(piece.size(), kCodingPiece);
        ++pieces;
        total += piece.size();
    });
    // The upper bound alone would also hold for a flood of tiny pieces; the count rules that out.
    EXPECT_EQ(pieces, 4U);
    EXPECT_EQ(total, bytes.size());
}

// The text is pure ASCII, so its bytes do not depend on the system's code page. At a size of 5 its
// 42 characters leave a last piece of 2.
TEST(EncodeSettingsTextTest, PiecesJoinUpToTheWholeText) {
    const std::u16string text = u"/W1024 /H768 /REFRESH:75 /HOST /NAME:Gizmo";
    for (const size_t pieceSize : kPieceSizes) {
        EXPECT_EQ(EncodeSettingsText(text, pieceSize),
                  "/W1024 /H768 /REFRESH:75 /HOST /NAME:Gizmo")
            << pieceSize;
    }
}

// Lines holds the text between the breaks. No lines at all and one empty line are different
// results: the first gives no output, the second a CR LF when a final break is asked for.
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

// For the lines a and an empty one, the text without a final break is a CR LF, and with it a CR LF
// CR LF.
TEST_P(NormalizeLineBreaksTest, PutsCrLfBetweenTheLinesAndAfterTheLastWhenAsked) {
    std::u16string joined;
    std::u16string terminated;
    const auto& lines = GetParam().Lines;
    for (size_t i = 0; i < lines.size(); ++i) {
        joined += (i > 0 ? u"\r\n" : u"") + lines[i];
        terminated += lines[i] + u"\r\n";
    }
    EXPECT_EQ(NormalizeLineBreaks(GetParam().Text, TFinalBreak::Without), joined);
    EXPECT_EQ(NormalizeLineBreaks(GetParam().Text, TFinalBreak::With), terminated);
}

TEST_P(NormalizeLineBreaksTest, CutsTheSameLinesWhenTheTextArrivesInPieces) {
    std::u16string expected;
    const auto& lines = GetParam().Lines;
    for (size_t i = 0; i < lines.size(); ++i) {
        expected += (i > 0 ? u"\r\n" : u"") + lines[i];
    }
    const std::u16string_view text = GetParam().Text;
    // A size of 1 parts each CR from its LF, so the joiner has to remember the CR between two
    // calls or it would count two breaks.
    for (const size_t pieceSize : {1, 2, 3}) {
        std::u16string joined;
        TLineJoiner joiner([&](std::u16string_view piece) { joined += piece; });
        for (size_t start = 0; start < text.size(); start += pieceSize) {
            // Pieces after a NUL are still fed and must add nothing. An empty text skips this loop
            // and goes straight to Finish.
            joiner.Feed(text.substr(start, pieceSize));
        }
        joiner.Finish(TFinalBreak::Without);
        EXPECT_EQ(joined, expected) << pieceSize;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, NormalizeLineBreaksTest, testing::ValuesIn(kLinesCases),
                         testing_support::TCaseName());

} // namespace
} // namespace launch
