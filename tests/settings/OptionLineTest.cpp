/*
 * Runs ComposeOptionLine over a table of settings and compares each result, character for
 * character, with the line expected. A row travels from kComposeCases through ValuesIn into
 * GetParam, so a new case needs a row and no new test. The rows pin the order of the output:
 * width, height, rate, the // switches, then /HOST and /NAME: together.
 */
#include "OptionLine.h"
#include "CaseName.h"
#include "Printing.h"

#include <gtest/gtest.h>

namespace settings {
namespace {

struct TComposeCase {
    const char* Name;
    // A row names only the fields it is about; the others take their defaults, under which no
    // switch and no /HOST appears in the line.
    TLaunchSettings Settings;
    std::u16string Line;
};

// The resolution is split at its first small Latin x: 680x480x600 gives /W680 and /H480x600. With
// no such x the width stays empty and the whole text goes to /H, so 800 gives /W /H800. The rate
// loses its unit, so 100 Гц gives /REFRESH:100, and an empty rate still writes the bare option.
const TComposeCase kComposeCases[] = {
    {"plain", {.Resolution = u"1024x768", .Refresh = u"60 Гц"}, u"/W1024 /H768 /REFRESH:60"},
    {"no x: whole text is the height",
     {.Resolution = u"800", .Refresh = u"60 Гц"},
     u"/W /H800 /REFRESH:60"},
    {"only x", {.Resolution = u"x", .Refresh = u"60 Гц"}, u"/W /H /REFRESH:60"},
    {"empty resolution", {.Resolution = u"", .Refresh = u"60 Гц"}, u"/W /H /REFRESH:60"},
    {"capital X does not split",
     {.Resolution = u"1024X768", .Refresh = u"60 Гц"},
     u"/W /H1024X768 /REFRESH:60"},
    {"Cyrillic х does not split",
     {.Resolution = u"1024х768", .Refresh = u"60 Гц"},
     u"/W /H1024х768 /REFRESH:60"},
    {"splits at the first x",
     {.Resolution = u"680x480x600", .Refresh = u"60 Гц"},
     u"/W680 /H480x600 /REFRESH:60"},
    {"spaces are copied",
     {.Resolution = u"1024 x 768", .Refresh = u"60 Гц"},
     u"/W1024  /H 768 /REFRESH:60"},
    {"three-digit rate kept whole",
     {.Resolution = u"1024x768", .Refresh = u"100 Гц"},
     u"/W1024 /H768 /REFRESH:100"},
    {"144 Hz", {.Resolution = u"1024x768", .Refresh = u"144 Гц"}, u"/W1024 /H768 /REFRESH:144"},
    {"one-digit rate without stray space",
     {.Resolution = u"1024x768", .Refresh = u"5 Гц", .NoSound = true},
     u"/W1024 /H768 /REFRESH:5 //nosound"},
    {"rate without unit",
     {.Resolution = u"1024x768", .Refresh = u"75"},
     u"/W1024 /H768 /REFRESH:75"},
    {"empty rate", {.Resolution = u"1024x768", .Refresh = u""}, u"/W1024 /H768 /REFRESH:"},
    {"all switches in their order",
     {.Resolution = u"1024x768",
      .Refresh = u"75 Гц",
      .NoVideo = true,
      .NoSound = true,
      .Screenshots = true,
      .CameraFlight = true,
      .HudOff = true,
      .LongNick = true,
      .Nick = u"Gizmo"},
     u"/W1024 /H768 /REFRESH:75 //nomovies //nosound //ALLOWSCREENSHOTS //MANUALCAMERA //NOHUD "
     u"/HOST /NAME:Gizmo"},
    {"the typical line",
     {.Resolution = u"1024x768",
      .Refresh = u"75 Гц",
      .NoSound = true,
      .LongNick = true,
      .Nick = u"Gizmo"},
     u"/W1024 /H768 /REFRESH:75 //nosound /HOST /NAME:Gizmo"},
    {"long nick with empty name",
     {.Resolution = u"800x600", .Refresh = u"60 Гц", .LongNick = true},
     u"/W800 /H600 /REFRESH:60 /HOST /NAME:"},
    {"name with a space is written whole",
     {.Resolution = u"800x600", .Refresh = u"60 Гц", .LongNick = true, .Nick = u"Big Bob"},
     u"/W800 /H600 /REFRESH:60 /HOST /NAME:Big Bob"},
    {"name ignored without long nick",
     {.Resolution = u"800x600", .Refresh = u"60 Гц", .HudOff = true, .Nick = u"Gizmo"},
     u"/W800 /H600 /REFRESH:60 //NOHUD"},
};

class ComposeOptionLineTest : public testing::TestWithParam<TComposeCase> {};

TEST_P(ComposeOptionLineTest, GivesTheGameLine) {
    EXPECT_EQ(ComposeOptionLine(GetParam().Settings), GetParam().Line);
}

// The last argument makes the test names from the cases; gtest requires them to differ within the
// suite.
INSTANTIATE_TEST_SUITE_P(Cases, ComposeOptionLineTest, testing::ValuesIn(kComposeCases),
                         testing_support::TCaseName());

} // namespace
} // namespace settings
