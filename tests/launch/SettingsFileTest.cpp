/*
 * Runs the reading and writing of launcher.cfg against real files in a folder of the test's own.
 * The functions tested take no path, so a TGameFolder has to exist before they are called; it also
 * plants the starting bytes and reads back the results. ComposeOptionLine turns settings into the
 * text to write, and ReadSettingsFile applies the file's options to settings the caller already
 * holds, so some tests go full circle and compare both the bytes on disk and the settings that
 * come back.
 */
#include "SettingsFile.h"
#include "GameFolder.h"
#include "LaunchError.h"
#include "LaunchErrors.h"
#include "OptionLine.h"
#include "Printing.h"
#include "Utf.h"

#include <gtest/gtest.h>

namespace launch {
namespace {

using namespace std::string_literals;
using testing_support::ErrorOf;
using testing_support::TGameFolder;

TEST(WriteSettingsFileTest, WritesTheLineWithCrLfAndNothingElse) {
    const TGameFolder folder;
    // The old content is longer than the new line, so a write that did not cut the file to its new
    // length would leave a tail behind.
    folder.Write("launcher.cfg",
                 "/W1600 /H1200 /REFRESH:80 //nomovies //NOHUD and a much longer old line\r\n");
    WriteSettingsFile(u"/W1024 /H768 /REFRESH:75 //nosound /HOST /NAME:Gizmo");
    EXPECT_EQ(folder.Read("launcher.cfg"),
              "/W1024 /H768 /REFRESH:75 //nosound /HOST /NAME:Gizmo\r\n");
    // Listing puts a space after a name; a leftover helper file would show up here as a second
    // one.
    EXPECT_EQ(folder.Listing(), "launcher.cfg ");
}

TEST(WriteSettingsFileTest, CreatesAMissingFile) {
    const TGameFolder folder;
    WriteSettingsFile(u"/W800 /H600 /REFRESH:60");
    EXPECT_EQ(folder.Read("launcher.cfg"), "/W800 /H600 /REFRESH:60\r\n");
}

TEST(WriteSettingsFileTest, LineBreaksInsideTheLineMakeLinesOfTheirOwn) {
    const TGameFolder folder;
    // The nick's own CR LF doubles as the end of the line: the file gets one break, not two.
    const TLaunchSettings trailing{
        .Resolution = u"800x600", .Refresh = u"60 Гц", .LongNick = true, .Nick = u"Gizmo\r\n"};
    WriteSettingsFile(ComposeOptionLine(trailing));
    EXPECT_EQ(folder.Read("launcher.cfg"), "/W800 /H600 /REFRESH:60 /HOST /NAME:Gizmo\r\n");

    const TLaunchSettings middle{
        .Resolution = u"800x600", .Refresh = u"60 Гц", .LongNick = true, .Nick = u"Giz\r\nmo"};
    WriteSettingsFile(ComposeOptionLine(middle));
    EXPECT_EQ(folder.Read("launcher.cfg"), "/W800 /H600 /REFRESH:60 /HOST /NAME:Giz\r\nmo\r\n");

    // The s suffix keeps the NUL inside the string. The lone LF and CR become CR LF, and the text
    // from the NUL on is dropped before the final break is added.
    WriteSettingsFile(u"a\nb\rc\0dropped"s);
    EXPECT_EQ(folder.Read("launcher.cfg"), "a\r\nb\r\nc\r\n");
}

TEST(ReadSettingsTextTest, JoinsLinesWithoutAFinalBreak) {
    const TGameFolder folder;
    folder.Write("launcher.cfg", "/W800\n/H600 /REFRESH:60\r\n");
    EXPECT_EQ(ReadSettingsText(), u"/W800\r\n/H600 /REFRESH:60");
    folder.Write("launcher.cfg", "");
    EXPECT_EQ(ReadSettingsText(), u"");
    folder.Write("launcher.cfg", "/W800\0/H600 /REFRESH:60\r\n"s);
    EXPECT_EQ(ReadSettingsText(), u"/W800");
}

TEST(ReadSettingsFileTest, RestoresTheWrittenSettings) {
    const TGameFolder folder;
    const TLaunchSettings stored{.Resolution = u"1280x1024",
                                 .Refresh = u"75 Гц",
                                 .NoVideo = true,
                                 .HudOff = true,
                                 .LongNick = true,
                                 .Nick = u"Gizmo"};
    WriteSettingsFile(ComposeOptionLine(stored));
    EXPECT_EQ(folder.Read("launcher.cfg"),
              "/W1280 /H1024 /REFRESH:75 //nomovies //NOHUD /HOST /NAME:Gizmo\r\n");
    // Starts from a different resolution and rate, so a match shows that these came from the file
    // and were not left over.
    TLaunchSettings shown{.Resolution = u"680x480", .Refresh = u"60 Гц"};
    ReadSettingsFile(shown);
    EXPECT_EQ(shown, stored);
}

TEST(ReadSettingsFileTest, UnicodeFilesAreReadAndWrittenBackInTheCodePage) {
    const TGameFolder folder;
    folder.Write("launcher.cfg", "\xEF\xBB\xBF/W800 /H600 /REFRESH:75 //nosound\r\n");
    TLaunchSettings settings{.Resolution = u"680x480", .Refresh = u"60 Гц"};
    ReadSettingsFile(settings);
    EXPECT_EQ(settings,
              (TLaunchSettings{.Resolution = u"800x600", .Refresh = u"75 Гц", .NoSound = true}));
    WriteSettingsFile(ComposeOptionLine(settings));
    EXPECT_EQ(folder.Read("launcher.cfg"), "/W800 /H600 /REFRESH:75 //nosound\r\n");

    // An octal escape takes at most three digits, so \0001 is a NUL byte followed by the digit 1.
    // The bytes spell /W12 /H34 in big-endian UTF-16, which gives 12x34.
    folder.Write("launcher.cfg", "\xFE\xFF\0/\0W\0001\0002\0 \0/\0H\0003\0004"s);
    settings = {};
    ReadSettingsFile(settings);
    EXPECT_EQ(settings.Resolution, u"12x34");
}

TEST(ReadSettingsFileTest, InvalidUtf8ChangesNothingAndIsNoFailure) {
    const TGameFolder folder;
    // 0xFF occurs in no valid UTF-8. The text is rejected as a whole, so even the well-formed
    // options before that byte have no effect.
    folder.Write("launcher.cfg", "\xEF\xBB\xBF/W800 /H600 \xFF //nosound\r\n");
    TLaunchSettings settings{.Resolution = u"680x480", .Refresh = u"60 Гц"};
    const TLaunchSettings before = settings;
    ReadSettingsFile(settings);
    EXPECT_EQ(settings, before);
}

TEST(ReadSettingsFileTest, MissingFileFailsBeforeChangingAnything) {
    const TGameFolder folder;
    TLaunchSettings settings{.Resolution = u"680x480", .Refresh = u"60 Гц"};
    const TLaunchSettings before = settings;
    EXPECT_THROW(ReadSettingsFile(settings), TLaunchError);
    EXPECT_EQ(settings, before);

    const std::u16string message = ErrorOf([] { ReadSettingsText(); });
    const std::u16string path = (folder.Path() / "launcher.cfg").u16string();
    const std::u16string start = u"Cannot open file \"" + path + u"\". ";
    // Just the start is compared, because the reason after it is the system's own text and differs
    // between systems.
    ASSERT_EQ(message.substr(0, start.size()), start) << EncodeUtf8(message);
    ASSERT_GT(message.size(), start.size());
    EXPECT_NE(message.back(), u'.');
    EXPECT_NE(message.back(), u' ');
    EXPECT_NE(message.back(), u'\n');
    EXPECT_FALSE(folder.Has("launcher.cfg"));
}

} // namespace
} // namespace launch
