/*
 * Saves and reads launcher.cfg in a TGameFolder and checks both the bytes on disk and the settings
 * that come back. Saving takes a composed line, ends it with CR LF, replaces the old file and
 * clears away stale temporary files beside it. Reading detects the encoding, stops at a NUL and
 * applies the tokens to the settings passed in. WriteSettingsFile needs a launcher.cfg to be there
 * already, so a test either writes one first or saves through CreateSettingsFile. A read that
 * fails or meets invalid UTF-8 must leave the settings as they were.
 */
#include "SettingsFile.h"
#include "CaseName.h"
#include "CreateSettings.h"
#include "GameFolder.h"
#include "LaunchError.h"
#include "LaunchErrors.h"
#include "OptionLine.h"
#include "OtherProcesses.h"
#include "Printing.h"
#include "ShownSettings.h"
#include "Utf.h"
#include "WholeText.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace settings {
namespace {

using namespace std::string_literals;
using testing_support::CreateSettingsFile;
using testing_support::ErrorOf;
using testing_support::ReadSettingsText;
using testing_support::ShownAtStart;
using testing_support::TGameFolder;

TEST(WriteSettingsFileTest, WritesTheLineWithCrLfAndNothingElse) {
    const TGameFolder folder;
    // The old text is 73 bytes and the new one 54, so a save that wrote over the start without
    // shortening the file would leave 19 old bytes behind.
    folder.Write("launcher.cfg",
                 "/W1600 /H1200 /REFRESH:80 //nomovies //NOHUD and a much longer old line\r\n");
    EXPECT_EQ(ErrorOf([&] {
                  WriteSettingsFile(u"/W1024 /H768 /REFRESH:75 //nosound /HOST /NAME:Gizmo");
              }),
              u"(no failure)");
    EXPECT_EQ(folder.Read("launcher.cfg"),
              "/W1024 /H768 /REFRESH:75 //nosound /HOST /NAME:Gizmo\r\n");
    // Listing puts a space after each name; a temporary file left by the save would show up here.
    EXPECT_EQ(folder.Listing(), "launcher.cfg ");
}

// The tests' own launcher.cfg, made empty where there is none, replaced.
TEST(WriteSettingsFileTest, ReplacesAnEmptyFile) {
    const TGameFolder folder;
    EXPECT_EQ(ErrorOf([&] { CreateSettingsFile(u"/W800 /H600 /REFRESH:60"); }), u"(no failure)");
    EXPECT_EQ(folder.Read("launcher.cfg"), "/W800 /H600 /REFRESH:60\r\n");
}

TEST(WriteSettingsFileTest, LineBreaksInsideTheLineMakeLinesOfTheirOwn) {
    const TGameFolder folder;
    // The nick's own CR LF already ends the composed line, and the save must not add a second one.
    const TLaunchSettings trailing{
        .Resolution = u"800x600", .Refresh = u"60 Гц", .LongNick = true, .Nick = u"Gizmo\r\n"};
    EXPECT_EQ(ErrorOf([&] { CreateSettingsFile(ComposeOptionLine(trailing)); }), u"(no failure)");
    EXPECT_EQ(folder.Read("launcher.cfg"), "/W800 /H600 /REFRESH:60 /HOST /NAME:Gizmo\r\n");

    // A break in the middle stays, and the line's end still gets its own, so the file holds two
    // lines.
    const TLaunchSettings middle{
        .Resolution = u"800x600", .Refresh = u"60 Гц", .LongNick = true, .Nick = u"Giz\r\nmo"};
    EXPECT_EQ(ErrorOf([&] { WriteSettingsFile(ComposeOptionLine(middle)); }), u"(no failure)");
    EXPECT_EQ(folder.Read("launcher.cfg"), "/W800 /H600 /REFRESH:60 /HOST /NAME:Giz\r\nmo\r\n");

    // A lone LF and a lone CR each become CR LF, and the NUL ends the text. The s suffix is needed
    // to carry the characters behind the NUL into the string at all.
    EXPECT_EQ(ErrorOf([&] { WriteSettingsFile(u"a\nb\rc\0dropped"s); }), u"(no failure)");
    EXPECT_EQ(folder.Read("launcher.cfg"), "a\r\nb\r\nc\r\n");
}

// What launchers that were killed while saving left, and names that only
// look like it, beside launcher.cfg.
TEST(WriteSettingsFileTest, RemovesTheNewFilesOfEndedLaunchersOnly) {
    const TGameFolder folder;
    folder.Write("launcher.cfg", "/W800 /H600 /REFRESH:60\r\n");
    // Kept to the end of the test, because the live id must still belong to a running process when
    // the save looks at the leftovers.
    const testing_support::TOtherProcesses others;
    const std::string dead = std::to_string(others.Ended());
    const std::string live = std::to_string(others.Running());
    // The names that count are launcher.cfg, a process id, a number and tmp, joined by dots. The
    // number may exceed 32 bits, and the id of this very process does not protect an old file.
    const std::vector<std::string> removed = {
        "launcher.cfg." + dead + ".123.tmp",
        "launcher.cfg." + dead + ".4294967296123.tmp",
        "launcher.cfg." + std::to_string(testing_support::ThisProcessId()) + ".9.tmp",
    };
    // A launcher in another Wine prefix or on another machine looks ended,
    // but writes its file within moments: one written just now stays.
    const std::string justWritten = "launcher.cfg." + dead + ".5.tmp";
    // Apart from the first two, each name breaks the pattern in one place: something after tmp, an
    // extra part, a number that is not all digits or is empty, another base name, or an id too
    // large for 32 bits.
    const std::vector<std::string> kept = {
        justWritten,
        "launcher.cfg." + live + ".123.tmp",
        "launcher.cfg." + dead + ".123.tmp.bak",
        "launcher.cfg." + dead + ".123.old.tmp",
        "launcher.cfg." + dead + ".123x.tmp",
        "launcher.cfg." + dead + ".x.tmp",
        "launcher.cfg." + dead + "..tmp",
        "launcher.cfg.." + dead + ".1.tmp",
        "other.cfg." + dead + ".123.tmp",
        "launcher.cfg.99999999999.1.tmp",
    };
    for (const auto& name : removed) {
        folder.Write(name, "left over");
    }
    for (const auto& name : kept) {
        folder.Write(name, "not ours to take");
    }
    // Everything but the one just written was last written two minutes ago.
    for (const auto& names : {removed, kept}) {
        for (const auto& name : names) {
            // The kept files are aged as well, so that their names or the running process, and not
            // their age, must be what saves them.
            if (name != justWritten) {
                const auto file = folder.Path() / name;
                std::filesystem::last_write_time(file, std::filesystem::last_write_time(file) -
                                                           std::chrono::minutes(2));
            }
        }
    }
    const std::string folderName = "launcher.cfg." + dead + ".7.tmp";
    std::filesystem::create_directory(folder.Path() / folderName);

    EXPECT_EQ(ErrorOf([&] { CreateSettingsFile(u"/W1024 /H768 /REFRESH:75"); }), u"(no failure)");

    EXPECT_EQ(folder.Read("launcher.cfg"), "/W1024 /H768 /REFRESH:75\r\n");
    for (const auto& name : removed) {
        EXPECT_FALSE(folder.Has(name)) << name;
    }
    // Comparing the contents shows that these files were neither removed nor written over.
    for (const auto& name : kept) {
        EXPECT_EQ(folder.Read(name), "not ours to take") << name;
    }
    EXPECT_TRUE(std::filesystem::is_directory(folder.Path() / folderName));
}

// Leftovers at the limits of their names and of their age: a process id
// fits 32 bits, a number has nineteen digits at most, and a file goes once
// it has lain untouched for a minute. The ages keep ten seconds from the
// minute, so that a slow machine between their setting and the save
// cannot move one across it.
TEST(WriteSettingsFileTest, RemovesLeftoversUpToTheLimitsOfTheirNamesAndAge) {
    const TGameFolder folder;
    folder.Write("launcher.cfg", "/W800 /H600 /REFRESH:60\r\n");
    const testing_support::TOtherProcesses others;
    const std::string dead = std::to_string(others.Ended());
    struct TLeftover {
        std::string Name;
        std::chrono::seconds Age;
        bool Removed;
    };
    // The rows come in pairs on either side of a limit. 4294967295 is the largest 32-bit id and
    // 4294967296 one too many; the next two numbers have nineteen and twenty digits; the last two
    // ages lie ten seconds above and below a minute. The first four are two minutes old, so age
    // cannot be what keeps a file there.
    const TLeftover leftovers[] = {
        {"launcher.cfg.4294967295.1.tmp", std::chrono::seconds(120), true},
        {"launcher.cfg.4294967296.1.tmp", std::chrono::seconds(120), false},
        {"launcher.cfg." + dead + ".9999999999999999999.tmp", std::chrono::seconds(120), true},
        {"launcher.cfg." + dead + ".10000000000000000000.tmp", std::chrono::seconds(120), false},
        {"launcher.cfg." + dead + ".70.tmp", std::chrono::seconds(70), true},
        {"launcher.cfg." + dead + ".50.tmp", std::chrono::seconds(50), false},
    };
    for (const auto& leftover : leftovers) {
        folder.Write(leftover.Name, "left over");
        const auto file = folder.Path() / leftover.Name;
        // The age counts back from the present on the file system's own clock, the one
        // last_write_time uses.
        std::filesystem::last_write_time(file, std::filesystem::file_time_type::clock::now() -
                                                   leftover.Age);
    }

    EXPECT_EQ(ErrorOf([&] { WriteSettingsFile(u"/W1024 /H768 /REFRESH:75"); }), u"(no failure)");

    for (const auto& leftover : leftovers) {
        EXPECT_EQ(folder.Has(leftover.Name), !leftover.Removed) << leftover.Name;
    }
}

TEST(ReadSettingsTextTest, JoinsLinesWithoutAFinalBreak) {
    const TGameFolder folder;
    // The lone LF comes back as CR LF, while the break at the very end is dropped.
    folder.Write("launcher.cfg", "/W800\n/H600 /REFRESH:60\r\n");
    EXPECT_EQ(ReadSettingsText(), u"/W800\r\n/H600 /REFRESH:60");
    folder.Write("launcher.cfg", "");
    EXPECT_EQ(ReadSettingsText(), u"");
    // Without the s suffix the literal would end at its NUL, and the test could not show that the
    // text behind it is left out.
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
    EXPECT_EQ(ErrorOf([&] { CreateSettingsFile(ComposeOptionLine(stored)); }), u"(no failure)");
    EXPECT_EQ(folder.Read("launcher.cfg"),
              "/W1280 /H1024 /REFRESH:75 //nomovies //NOHUD /HOST /NAME:Gizmo\r\n");
    // The start differs from the stored settings in resolution, rate, flags and nick, so equality
    // afterwards means that each of these came from the file.
    TLaunchSettings shown = ShownAtStart();
    EXPECT_EQ(ErrorOf([&] { ReadSettingsFile(shown); }), u"(no failure)");
    EXPECT_EQ(shown, stored);
}

TEST(ReadSettingsFileTest, UnicodeFilesAreReadAndWrittenBackInTheCodePage) {
    const TGameFolder folder;
    folder.Write("launcher.cfg", "\xEF\xBB\xBF/W800 /H600 /REFRESH:75 //nosound\r\n");
    TLaunchSettings settings = ShownAtStart();
    EXPECT_EQ(ErrorOf([&] { ReadSettingsFile(settings); }), u"(no failure)");
    EXPECT_EQ(settings,
              (TLaunchSettings{.Resolution = u"800x600", .Refresh = u"75 Гц", .NoSound = true}));
    EXPECT_EQ(ErrorOf([&] { WriteSettingsFile(ComposeOptionLine(settings)); }), u"(no failure)");
    // The byte order mark is not written back.
    EXPECT_EQ(folder.Read("launcher.cfg"), "/W800 /H600 /REFRESH:75 //nosound\r\n");

    // An octal escape takes three digits at most, so \0001 is a zero byte followed by the digit 1,
    // which is that digit in big-endian UTF-16. The s suffix keeps the zero bytes from ending the
    // string.
    folder.Write("launcher.cfg", "\xFE\xFF\0/\0W\0001\0002\0 \0/\0H\0003\0004"s);
    settings = {};
    EXPECT_EQ(ErrorOf([&] { ReadSettingsFile(settings); }), u"(no failure)");
    EXPECT_EQ(settings.Resolution, u"12x34");
}

TEST(ReadSettingsFileTest, InvalidUtf8ChangesNothingAndIsNoFailure) {
    // The bad byte in the first piece read, and far behind the tokens, in a
    // later piece; and a file that ends inside its last character, which
    // only the file's end shows to be cut.
    const std::string tail(size_t{2} << 16U, ' ');
    // The last three texts stop one byte short of a whole character: after one byte of two, two of
    // three and three of four.
    for (const std::string& bytes : {"\xEF\xBB\xBF/W800 /H600 \xFF //nosound\r\n"s,
                                     "\xEF\xBB\xBF/W800 /H600 //nosound" + tail + "\xFF",
                                     "\xEF\xBB\xBF/W800 /H600 //nosound /NAME:\xD0"s,
                                     "\xEF\xBB\xBF/W800 /H600 //nosound /NAME:\xE2\x82"s,
                                     "\xEF\xBB\xBF/W800 /H600 //nosound" + tail + "\xF0\x9F\x98"}) {
        const TGameFolder folder;
        folder.Write("launcher.cfg", bytes);
        TLaunchSettings settings = ShownAtStart();
        // The tokens ahead of the bad byte are valid and would change the settings. Equality
        // therefore requires that the reader apply nothing until the whole text has proved to be
        // good.
        const TLaunchSettings before = settings;
        EXPECT_EQ(ErrorOf([&] { ReadSettingsFile(settings); }), u"(no failure)");
        EXPECT_EQ(settings, before) << bytes.size() << " bytes";
    }
}

TEST(ReadSettingsFileTest, MissingFileFailsBeforeChangingAnything) {
    const TGameFolder folder;
    TLaunchSettings settings = ShownAtStart();
    const TLaunchSettings before = settings;
    EXPECT_THROW(ReadSettingsFile(settings), TLaunchError);
    EXPECT_EQ(settings, before);

    // Saving does not create a missing file either; it fails with a message, and the folder stays
    // without a launcher.cfg.
    const std::u16string message = ErrorOf([] { WriteSettingsFile(u"/W800"); });
    const std::u16string path = (folder.Path() / "launcher.cfg").u16string();
    const std::u16string start = u"Cannot open file \"" + path + u"\". ";
    ASSERT_EQ(message.substr(0, start.size()), start) << EncodeUtf8(message);
    // The checks below look at the message's last character. If no reason followed the start, that
    // would be the start's own closing space, so the test stops here.
    ASSERT_GT(message.size(), start.size());
    // The system's reason must come without the full stop, space or line break that such texts
    // often end in.
    EXPECT_NE(message.back(), u'.');
    EXPECT_NE(message.back(), u' ');
    EXPECT_NE(message.back(), u'\n');
    EXPECT_FALSE(folder.Has("launcher.cfg"));
}

// A file whose text ends at a NUL that lies at, before or after the edge of
// a piece the file is read in, in each encoding. What follows the NUL would
// change the settings if it were read.
struct TEncodingCase {
    const char* Name;
    std::string Mark;
    // Bytes that an ASCII character or a NUL takes in this encoding; Ж takes two in UTF-8.
    size_t UnitSize;
    // The bytes of one character of the text: ASCII, Ж, NUL.
    std::string (*Encode)(char16_t);
};

std::string EncodeAscii(char16_t c) {
    // The cast keeps the value only for ASCII, so callers must deal with other characters first.
    return std::string(1, static_cast<char>(c));
}

const TEncodingCase kEncodings[] = {
    {"ANSI", "", 1, EncodeAscii},
    {"UTF-8", "\xEF\xBB\xBF", 1,
     [](char16_t c) { return c == u'Ж' ? "\xD0\x96"s : EncodeAscii(c); }},
    {"UTF-16 LE", "\xFF\xFE", 2,
     [](char16_t c) {
         // The low byte goes first: Ж, U+0416, becomes 16 04. An a followed by a NUL becomes 61 00
         // 00 00, where two zero bytes in a row already begin inside the a, so only a pair that
         // starts on a whole unit may end the text.
         return std::string{static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)};
     }},
    {"UTF-16 BE", "\xFE\xFF", 2,
     [](char16_t c) {
         // The high byte goes first, so each ASCII character starts with a zero byte, which must
         // not be taken for the NUL.
         return std::string{static_cast<char>(c >> 8), static_cast<char>(c & 0xFF)};
     }},
};

class NulAtPieceEdgeTest : public testing::TestWithParam<TEncodingCase> {};

TEST_P(NulAtPieceEdgeTest, EndsTheTextWhereverThePiecesAreCut) {
    const TGameFolder folder;
    const auto& encoding = GetParam();
    // Ж only where the encoding has it; ANSI text is ASCII in every code page.
    const std::u16string head = encoding.UnitSize == 2 || !encoding.Mark.empty()
                                    ? u"/W1024 /H768 Ж\r\n//nosound "
                                    : u"/W1024 /H768 X\r\n//nosound ";
    const std::u16string tail = u" /W9999 /NAME:late\r\n";
    // Seven offsets, from three bytes before the edge to three after it.
    for (size_t offset = kReadPiece - 3; offset <= kReadPiece + 3; ++offset) {
        // Padding puts the NUL's first byte as near the offset as whole
        // characters allow.
        std::string bytes = encoding.Mark;
        std::u16string text;
        for (const char16_t c : head) {
            bytes += encoding.Encode(c);
            text += c;
        }
        // Stops when one more unit would pass the offset. One-byte units reach it exactly; with
        // two-byte units the size stays even, so an odd offset puts the NUL one byte earlier.
        while (bytes.size() + encoding.UnitSize <= offset) {
            bytes += encoding.Encode(u'a');
            text += u'a';
        }
        bytes += encoding.Encode(u'\0');
        for (const char16_t c : tail) {
            bytes += encoding.Encode(c);
        }
        folder.Write("launcher.cfg", bytes);
        const std::string where = "NUL at " + std::to_string(offset);
        EXPECT_EQ(ReadSettingsText(), text) << where;
        // Decoding the same bytes in one go has to give the same text, which ties the result to
        // the content and not to the cuts.
        EXPECT_EQ(testing_support::DecodeWholeText(bytes), text) << where;
        TLaunchSettings settings = ShownAtStart();
        EXPECT_EQ(ErrorOf([&] { ReadSettingsFile(settings); }), u"(no failure)");
        // The rate is the start's, as the text has none. Reading past the NUL would show as a
        // width of 9999 and the nick late.
        EXPECT_EQ(settings, (TLaunchSettings{
                                .Resolution = u"1024x768", .Refresh = u"60 Гц", .NoSound = true}))
            << where;
    }
}

// Each encoding is one test that runs through the offsets itself, which is why the checks print
// where the NUL lay.
INSTANTIATE_TEST_SUITE_P(Cases, NulAtPieceEdgeTest, testing::ValuesIn(kEncodings),
                         testing_support::TCaseName());

} // namespace
} // namespace settings
