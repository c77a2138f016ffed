/*
 * Checks how option text is cut into tokens and what each token does to the launch settings. The
 * same tables feed two paths: helpers that work on text in memory, and the launcher's reader
 * working on a launcher.cfg written into a TGameFolder, so the two must agree. Settings begin as
 * ShownAtStart and the tokens are applied in order, each building on what the ones before it left.
 * The read takes no path, so the folder and its file have to exist before it.
 */
#include "OptionTokens.h"
#include "CaseName.h"
#include "GameFolder.h"
#include "LaunchErrors.h"
#include "Printing.h"
#include "SettingsFile.h"
#include "ShownSettings.h"
#include "WholeText.h"

#include <gtest/gtest.h>

namespace settings {
namespace {

using testing_support::ErrorOf;
using testing_support::ShownAtStart;
using testing_support::SplitOptionTokens;
using testing_support::TGameFolder;
using testing_support::TokenOf;

struct TSplitCase {
    const char* Name;
    std::u16string Text;
    // The views point into string literals, which live as long as the program, so a copied case
    // stays valid.
    std::vector<std::u16string_view> Tokens;
};

// Each space ends a token, even an empty one, but what is left after the last space counts only
// from two characters on. So "a b" gives just "a", and "/W800 " gives no empty token at its end,
// while " /W800" gives one at its start.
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

// The launcher's own cut passes over the empty tokens, which match nothing.
TEST_P(SplitOptionTokensTest, TheReaderCutsTheSameTokens) {
    std::vector<std::u16string> expected;
    for (const auto token : GetParam().Tokens) {
        if (!token.empty()) {
            expected.emplace_back(token);
        }
    }
    const TGameFolder folder;
    folder.Write("launcher.cfg", testing_support::Utf16File(GetParam().Text));
    std::vector<std::u16string> tokens;
    TSettingsText text = ReadSettingsText();
    // The namespace picks the launcher's own function over the helper of the same name from the
    // using-declaration above. Head is copied because the token is only lent to the callback.
    settings::SplitOptionTokens(text,
                                [&](const TOptionToken& token) { tokens.push_back(token.Head); });
    EXPECT_EQ(tokens, expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, SplitOptionTokensTest, testing::ValuesIn(kSplitCases),
                         testing_support::TCaseName());

// What the window shows before the file is read.

TLaunchSettings Shown(void (*change)(TLaunchSettings&)) {
    // The start is 680x480 at 60 Гц with the other fields at their defaults, and change edits that
    // copy. Its parameter is a plain function pointer, so a lambda passed here must capture
    // nothing.
    TLaunchSettings settings = ShownAtStart();
    change(settings);
    return settings;
}

struct TReadCase {
    const char* Name;
    std::u16string Text;
    TLaunchSettings Expected;
};

// A width replaces the resolution and a height appends x and its digits: /H600 turns 680x480 into
// 680x480x600, and a later /W800 leaves just 800. Both take the token from its third character,
// which is why /W800/H600 gives 800/H600 twice, joined by x. The rate depends on a colon as ninth
// character, whatever the word before it, and one token may set several fields, as /NAME:nosound
// does.
const TReadCase kReadCases[] = {
    {"empty text changes nothing", u"", ShownAtStart()},
    {"the written line", u"/W1024 /H768 /REFRESH:75 //nosound",
     Shown([](auto& s) { s = {.Resolution = u"1024x768", .Refresh = u"75 Гц", .NoSound = true}; })},
    {"name and long nick", u"/W1280 /H1024 /REFRESH:60 /HOST /NAME:Gizmo", Shown([](auto& s) {
         // Assigning a whole new value puts the unnamed fields back to their defaults, so the row
         // spells out the complete result.
         s = {.Resolution = u"1280x1024", .Refresh = u"60 Гц", .LongNick = true, .Nick = u"Gizmo"};
     })},
    {"all switches", u"//nomovies //nosound //ALLOWSCREENSHOTS //MANUALCAMERA //NOHUD",
     Shown([](auto& s) {
         // Only the flags are set here, so the start's resolution and rate are still expected
         // afterwards.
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
    {"a colon at ten sets no rate", u"/REFRESHE:75 /REFRESHES:75", ShownAtStart()},
    {"a last token of two characters", u"/W800 /W", Shown([](auto& s) { s.Resolution = u""; })},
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
        ApplyOptionToken(settings, TokenOf(token));
    }
    EXPECT_EQ(settings, GetParam().Expected);
}

// The file's text, and the same after spaces that put it across the edge
// between two reads of the file.
TEST_P(ApplyOptionTokenTest, TheFilesTokensSetTheSame) {
    const std::u16string_view text = GetParam().Text;
    const TGameFolder folder;
    // The second round puts seven characters of the text before the edge: /REFRESH:100 is read as
    // /REFRES and then H:100. The spaces in front make only empty tokens, which set nothing. Text
    // has to stay ASCII, since it is narrowed to one byte a character.
    for (const size_t spaces : {size_t{0}, kReadPiece - 7}) {
        folder.Write("launcher.cfg",
                     std::string(spaces, ' ') + std::string(text.begin(), text.end()));
        TLaunchSettings settings = ShownAtStart();
        EXPECT_EQ(ErrorOf([&] { ReadSettingsFile(settings); }), u"(no failure)");
        EXPECT_EQ(settings, GetParam().Expected) << spaces;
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
    // None of these tokens holds a marker: /HOST has no digit after /H and sets no long nick by
    // itself. Starting with the flags on shows that a missing marker is not taken as off.
    for (const auto token : SplitOptionTokens(std::u16string_view(u"/HOST //other nothing"))) {
        ApplyOptionToken(settings, TokenOf(token));
    }
    EXPECT_EQ(settings, before);
}

// A marker that the edge between two reads of the file cuts anywhere, in a
// token that is short or far longer than what the reader keeps of it,
// counts as it does whole.
TEST(ReadSettingsFileTest, FindsAMarkerThatTheReadsCutAnywhere) {
    const std::u16string_view markers[] = {u"nomovies",     u"nosound", u"ALLOWSCREENSHOTS",
                                           u"MANUALCAMERA", u"NOHUD",   u"/NAME:Bob",
                                           u"/W800",        u"/H600"};
    const TGameFolder folder;
    for (const size_t before : {size_t{3}, kReadPiece}) {
        for (const auto marker : markers) {
            // The cut stops short of the marker's full length, so each read gets at least one of
            // its characters.
            for (size_t cut = 1; cut < marker.size(); ++cut) {
                // Spaces, then the token, whose marker's first `cut`
                // characters end the first read.
                const size_t filler = std::min(before, kReadPiece - cut);
                std::u16string text(kReadPiece - cut - filler, u' ');
                text.append(filler, u'0').append(marker).append(u"11");
                folder.Write("launcher.cfg", std::string(text.begin(), text.end()));
                TLaunchSettings expected = ShownAtStart();
                // The expected result comes from the token taken whole, from its first filler 0 to
                // the end, with no reads involved.
                testing_support::ApplyTokenByTheRules(expected, text.substr(text.find(u'0')));
                TLaunchSettings settings = ShownAtStart();
                EXPECT_EQ(ErrorOf([&] { ReadSettingsFile(settings); }), u"(no failure)");
                EXPECT_EQ(settings, expected)
                    << testing::PrintToString(marker) << " cut at " << cut << " after " << filler;
            }
        }
    }
}

} // namespace
} // namespace settings
