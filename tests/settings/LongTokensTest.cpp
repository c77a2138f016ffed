// launcher.cfg of any size and shape: a value longer than an edit box holds
// is cut to its limit, every marker counts wherever it stands in a token of
// any length, and files of line breaks alone or of one endless token read
// as their rules say.

#include "CaseName.h"
#include "GameFolder.h"
#include "LaunchErrors.h"
#include "OptionTokens.h"
#include "Printing.h"
#include "SettingsFile.h"
#include "ShownSettings.h"
#include "WholeText.h"

#include <gtest/gtest.h>

#include <string>

namespace settings {
namespace {

using testing_support::ErrorOf;
using testing_support::kEditBoxLimit;
using testing_support::ShownAtStart;
using testing_support::TGameFolder;

// What the window shows before the file is read.

// Characters that make no marker and no token break, each place telling
// which it is: the digits 0-9 over and over.
std::u16string Filler(size_t length) {
    std::u16string filler(length, u'0');
    for (size_t i = 0; i < length; ++i) {
        filler[i] = static_cast<char16_t>(u'0' + i % 10);
    }
    return filler;
}

std::string Ascii(std::u16string_view text) {
    return {text.begin(), text.end()};
}

// The file's settings as the launcher reads them: as they stand, and after
// spaces, which only make empty tokens, that put the 7th and the 4096th
// byte at the edge between the first two reads of the file.
std::vector<TLaunchSettings> ReadAtEdges(const std::string& bytes) {
    const TGameFolder folder;
    std::vector<TLaunchSettings> read;
    for (const size_t spaces : {size_t{0}, kReadPiece - 7, kReadPiece - 4096}) {
        folder.Write("launcher.cfg", std::string(spaces, ' ') + bytes);
        TLaunchSettings settings = ShownAtStart();
        EXPECT_EQ(ErrorOf([&] { ReadSettingsFile(settings); }), u"(no failure)");
        read.push_back(settings);
    }
    return read;
}

struct TLongCase {
    const char* Name;
    std::u16string Text;
    TLaunchSettings Expected;
};

TLaunchSettings Shown(void (*change)(TLaunchSettings&)) {
    TLaunchSettings settings = ShownAtStart();
    change(settings);
    return settings;
}

const TLongCase kLongCases[] = {
    {"name at the limit", u"/W800 /NAME:" + Filler(kEditBoxLimit), Shown([](auto& s) {
         s.Resolution = u"800", s.LongNick = true, s.Nick = Filler(kEditBoxLimit);
     })},
    {"name one past the limit", u"/NAME:" + Filler(kEditBoxLimit + 1),
     Shown([](auto& s) { s.LongNick = true, s.Nick = Filler(kEditBoxLimit); })},
    {"name far past the limit", u"/NAME:" + Filler(300000) + u" //nosound",
     Shown([](auto& s) { s.NoSound = s.LongNick = true, s.Nick = Filler(kEditBoxLimit); })},
    {"width at the limit", u"/W" + Filler(kEditBoxLimit),
     Shown([](auto& s) { s.Resolution = Filler(kEditBoxLimit); })},
    {"width one past the limit", u"/W" + Filler(kEditBoxLimit + 1),
     Shown([](auto& s) { s.Resolution = Filler(kEditBoxLimit); })},
    {"height appended up to the limit", u"/W" + Filler(20000) + u" /H1" + Filler(20000),
     Shown([](auto& s) {
         s.Resolution = (Filler(20000) + u"x1" + Filler(20000)).substr(0, kEditBoxLimit);
     })},
    {"height appended to a full resolution", u"/W" + Filler(kEditBoxLimit) + u" /H600",
     Shown([](auto& s) { s.Resolution = Filler(kEditBoxLimit); })},
    {"rate and its unit at the limit", u"/REFRESH:" + Filler(kEditBoxLimit - 3),
     Shown([](auto& s) { s.Refresh = Filler(kEditBoxLimit - 3) + u" Гц"; })},
    {"rate one past: its unit cut", u"/REFRESH:" + Filler(kEditBoxLimit - 2),
     Shown([](auto& s) { s.Refresh = Filler(kEditBoxLimit - 2) + u" Г"; })},
    {"rate far past the limit", u"/REFRESH:" + Filler(100000),
     Shown([](auto& s) { s.Refresh = Filler(kEditBoxLimit); })},
    {"switch word far into a token", Filler(100000) + u"//nosound" + Filler(100000) + u"NOHUD",
     Shown([](auto& s) { s.NoSound = s.HudOff = true; })},
    {"name marker far into a token", Filler(100000) + u"/NAME:Bob",
     Shown([](auto& s) { s.LongNick = true, s.Nick = u"Bob"; })},
    {"width and height markers far into a token", Filler(100000) + u"/H7/W",
     Shown([](auto& s) { s.Resolution = (Filler(100000) + u"/H7/W").substr(2, kEditBoxLimit); })},
    {"first colon far into a token sets no rate", Filler(100000) + u":60", ShownAtStart()},
    {"name after a colon at nine", u"/REFRESH:75" + Filler(100000) + u"/NAME:Bob",
     Shown([](auto& s) {
         s.Refresh = (u"75" + Filler(100000)).substr(0, kEditBoxLimit);
         s.LongNick = true;
         s.Nick = (u"75" + Filler(100000)).substr(0, kEditBoxLimit);
     })},
};

class LongTokenTest : public testing::TestWithParam<TLongCase> {};

TEST_P(LongTokenTest, CutsValuesAndFindsEveryMarker) {
    for (const TLaunchSettings& read : ReadAtEdges(Ascii(GetParam().Text))) {
        EXPECT_EQ(read, GetParam().Expected);
    }
}

TEST_P(LongTokenTest, AppliedWholeSetsTheSame) {
    TLaunchSettings settings = ShownAtStart();
    for (const auto token : testing_support::SplitOptionTokens(GetParam().Text)) {
        ApplyOptionToken(settings, testing_support::TokenOf(token));
    }
    EXPECT_EQ(settings, GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, LongTokenTest, testing::ValuesIn(kLongCases),
                         testing_support::TCaseName());

// Files whose text is a few huge tokens, held against the rules applied to
// the whole text at once.
struct TShapeCase {
    const char* Name;
    std::string Bytes;
};

std::string Repeated(std::string_view part, size_t times) {
    std::string bytes;
    bytes.reserve(part.size() * times);
    for (size_t k = 0; k < times; ++k) {
        bytes += part;
    }
    return bytes;
}

const TShapeCase kShapes[] = {
    {"line feeds only", Repeated("\n", 300000)},
    {"carriage returns only", Repeated("\r", 300000)},
    {"mixed line ends", Repeated("\r\n\n\r", 80000)},
    {"a name among line feeds",
     Repeated("\n", 70000) + "/NAME:Bob" + Repeated("\n", 5000) + " /W1"},
    {"a name among carriage returns",
     Repeated("\r", 70000) + "/NAME:Bob" + Repeated("\r", 5000) + " /W1"},
    {"one endless token", "/W" + Repeated("a", 500000) + "//nosound"},
    {"spaces only", Repeated(" ", 300000)},
    {"tokens between long runs of spaces",
     Repeated(" ", 100000) + "/W1024 /H768" + Repeated(" ", 100000) + "/REFRESH:75"},
};

class HugeTokenFileTest : public testing::TestWithParam<TShapeCase> {};

TEST_P(HugeTokenFileTest, ReadsAsTheRulesSay) {
    const std::u16string text = testing_support::DecodeWholeText(GetParam().Bytes);
    TLaunchSettings expected = ShownAtStart();
    for (const auto token : testing_support::SplitOptionTokens(text)) {
        testing_support::ApplyTokenByTheRules(expected, token);
    }
    for (const TLaunchSettings& read : ReadAtEdges(GetParam().Bytes)) {
        EXPECT_EQ(read, expected);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, HugeTokenFileTest, testing::ValuesIn(kShapes),
                         testing_support::TCaseName());

} // namespace
} // namespace settings
