#include "OptionTokens.h"
#include "CaseName.h"
#include "Printing.h"
#include "ShownSettings.h"
#include "WholeText.h"

#include <gtest/gtest.h>

namespace settings {
namespace {

using testing_support::ShownAtStart;
using testing_support::SplitOptionTokens;

struct TSplitCase {
    const char* Name;
    std::u16string Text;
    std::vector<std::u16string_view> Tokens;
};

const TSplitCase kSplitCases[] = {
    {"empty", u"", {}},
    {"one token", u"/W800", {u"/W800"}},
    {"a line", u"/W1024 /H768 /REFRESH:75", {u"/W1024", u"/H768", u"/REFRESH:75"}},
    {"last single character dropped", u"a b", {u"a"}},
    {"two characters make a token", u"ab", {u"ab"}},
    {"double space gives an empty token", u"/W1  /H2", {u"/W1", u"", u"/H2"}},
    {"tab does not separate", u"/W1\t/H2 /X", {u"/W1\t/H2", u"/X"}},
    {"line break stays inside", u"/W800\r\n/H600 /REFRESH:60", {u"/W800\r\n/H600", u"/REFRESH:60"}},
    {"trailing space", u"/W800 ", {u"/W800"}},
    {"leading space", u" /W800", {u"", u"/W800"}},
};

class SplitOptionTokensTest : public testing::TestWithParam<TSplitCase> {};

TEST_P(SplitOptionTokensTest, CutsAtSingleSpaces) {
    EXPECT_EQ(SplitOptionTokens(GetParam().Text), GetParam().Tokens);
}

INSTANTIATE_TEST_SUITE_P(Cases, SplitOptionTokensTest, testing::ValuesIn(kSplitCases),
                         testing_support::TCaseName());

// What the window shows before the file is read.

TLaunchSettings Shown(void (*change)(TLaunchSettings&)) {
    TLaunchSettings settings = ShownAtStart();
    change(settings);
    return settings;
}

struct TReadCase {
    const char* Name;
    std::u16string Text;
    TLaunchSettings Expected;
};

const TReadCase kReadCases[] = {
    {"empty text changes nothing", u"", ShownAtStart()},
    {"the written line", u"/W1024 /H768 /REFRESH:75 //nosound",
     Shown([](auto& s) { s = {.Resolution = u"1024x768", .Refresh = u"75 Гц", .NoSound = true}; })},
    {"name and long nick", u"/W1280 /H1024 /REFRESH:60 /HOST /NAME:Gizmo", Shown([](auto& s) {
         s = {.Resolution = u"1280x1024", .Refresh = u"60 Гц", .LongNick = true, .Nick = u"Gizmo"};
     })},
    {"all switches", u"//nomovies //nosound //ALLOWSCREENSHOTS //MANUALCAMERA //NOHUD",
     Shown([](auto& s) {
         s.NoVideo = s.NoSound = s.Screenshots = s.CameraFlight = s.HudOff = true;
     })},
    {"width alone", u"/W800", Shown([](auto& s) { s.Resolution = u"800"; })},
    {"empty width then height", u"/W /H800 /REFRESH:60",
     Shown([](auto& s) { s.Resolution = u"x800"; })},
    {"height alone appends", u"/H600", Shown([](auto& s) { s.Resolution = u"680x480x600"; })},
    {"later width wins", u"/H600 /W800", Shown([](auto& s) { s.Resolution = u"800"; })},
    {"width and height in one token", u"/W800/H600",
     Shown([](auto& s) { s.Resolution = u"800/H600x800/H600"; })},
    {"height starting with 0 ignored", u"/H0600", ShownAtStart()},
    {"HOST is no height", u"/HOST", ShownAtStart()},
    {"name keeps its first word", u"/NAME:Big Bob",
     Shown([](auto& s) { s.LongNick = true, s.Nick = u"Big"; })},
    {"name after the first colon", u"/NAME:a:b",
     Shown([](auto& s) { s.LongNick = true, s.Nick = u"a:b"; })},
    {"empty name", u"/NAME:", Shown([](auto& s) { s.LongNick = true, s.Nick = u""; })},
    {"three-digit rate", u"/REFRESH:100", Shown([](auto& s) { s.Refresh = u"100 Гц"; })},
    {"any colon at nine sets the rate", u"/ANYWORD:5", Shown([](auto& s) { s.Refresh = u"5 Гц"; })},
    {"rate with nothing after the colon", u"/REFRESH:", Shown([](auto& s) { s.Refresh = u" Гц"; })},
    {"marker word inside a name", u"/NAME:nosound",
     Shown([](auto& s) { s.NoSound = s.LongNick = true, s.Nick = u"nosound"; })},
    {"markers are case-sensitive", u"/w800 /h600 //NOSOUND //nohud /name:Bob", ShownAtStart()},
    {"refresh looks at the colon only", u"/refresh:75",
     Shown([](auto& s) { s.Refresh = u"75 Гц"; })},
    {"a width replaces the heights before it", u"/H600 /H700 /W800 //nosound",
     Shown([](auto& s) { s.Resolution = u"800", s.NoSound = true; })},
    {"heights append in turn", u"/W800 /H600 /H700 /H800",
     Shown([](auto& s) { s.Resolution = u"800x600x700x800"; })},
    {"many heights after the start's resolution", u"/H1 /H2 /H3 /H4 /H5",
     Shown([](auto& s) { s.Resolution = u"680x480x1x2x3x4x5"; })},
    {"a width replaces many heights before it", u"/H1 /H2 /H3 /H4 /H5 /W900",
     Shown([](auto& s) { s.Resolution = u"900"; })},
    {"a token ended by a run of spaces", u"/W1024 /H768        /REFRESH:75 ",
     Shown([](auto& s) { s.Resolution = u"1024x768", s.Refresh = u"75 Гц"; })},
    {"two lines stay in one token", u"/W800\r\n/H600 /REFRESH:75",
     Shown([](auto& s) { s.Resolution = u"800\r\n/H600x800\r\n/H600", s.Refresh = u"75 Гц"; })},
};

class ApplyOptionTokenTest : public testing::TestWithParam<TReadCase> {};

TEST_P(ApplyOptionTokenTest, SetsWhatTheTokensCarry) {
    TLaunchSettings settings = ShownAtStart();
    for (const auto token : SplitOptionTokens(GetParam().Text)) {
        ApplyOptionToken(settings, token);
    }
    EXPECT_EQ(settings, GetParam().Expected);
}

TEST_P(ApplyOptionTokenTest, TokensReadPieceByPieceSetTheSame) {
    const std::u16string_view text = GetParam().Text;
    // Pieces of 12 begin the second piece of the spaces' case with a block
    // of eight spaces while a token runs on.
    for (const size_t pieceSize : {1, 2, 3, 7, 12, 1000}) {
        TLaunchSettings settings = ShownAtStart();
        TOptionTokenReader reader(settings);
        for (size_t start = 0; start < text.size(); start += pieceSize) {
            reader.Feed(text.substr(start, pieceSize));
        }
        reader.Finish();
        EXPECT_EQ(settings, GetParam().Expected) << pieceSize;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ApplyOptionTokenTest, testing::ValuesIn(kReadCases),
                         testing_support::TCaseName());

TEST(ApplyOptionTokenTest, NeverSwitchesAFlagOffNorTouchesAnAbsentName) {
    TLaunchSettings settings{.Resolution = u"800x600",
                             .Refresh = u"75 Гц",
                             .NoVideo = true,
                             .NoSound = true,
                             .Screenshots = true,
                             .CameraFlight = true,
                             .HudOff = true,
                             .LongNick = true,
                             .Nick = u"Gizmo"};
    const TLaunchSettings before = settings;
    for (const auto token : SplitOptionTokens(std::u16string_view(u"/HOST //other nothing"))) {
        ApplyOptionToken(settings, token);
    }
    EXPECT_EQ(settings, before);
}

// A marker that two pieces cut anywhere, in a token that is short or far
// longer than what the reader keeps of it, counts as it does whole.
TEST(OptionTokenReaderTest, FindsAMarkerThatPiecesCutAnywhere) {
    const std::u16string_view markers[] = {u"nomovies",     u"nosound", u"ALLOWSCREENSHOTS",
                                           u"MANUALCAMERA", u"NOHUD",   u"/NAME:Bob",
                                           u"/W800",        u"/H600"};
    for (const size_t before : {size_t{3}, size_t{40000}}) {
        for (const auto marker : markers) {
            for (size_t cut = 1; cut < marker.size(); ++cut) {
                const std::u16string first =
                    std::u16string(before, u'0').append(marker.substr(0, cut));
                const std::u16string second = std::u16string(marker.substr(cut)) + u"11";
                TLaunchSettings expected = ShownAtStart();
                testing_support::ApplyTokenByTheRules(expected, first + second);
                TLaunchSettings settings = ShownAtStart();
                TOptionTokenReader reader(settings);
                reader.Feed(first);
                reader.Feed(second);
                reader.Finish();
                EXPECT_EQ(settings, expected)
                    << testing::PrintToString(marker) << " cut at " << cut << " after " << before;
            }
        }
    }
}

} // namespace
} // namespace settings
