// The settings file on the real Windows file API: exact failure messages,
// sharing, read-only files, a full disk and the ANSI code page.

#include "GameFolder.h"
#include "LaunchError.h"
#include "LaunchErrors.h"
#include "SettingsFile.h"
#include "Utf.h"
#include "win32/FileHandle.h"
#include "win32/WideText.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdlib>

namespace launch {
namespace {

using namespace std::string_literals;
using testing_support::ErrorOf;
using testing_support::TGameFolder;
using win32::TUniqueFile;

// Builds the complete message, so the tests pin down the verb, the path and the system's text for
// the error code together.
std::u16string Expected(std::u16string_view verb, const TGameFolder& folder, DWORD error) {
    return testing_support::FileErrorText(verb, folder.Path() / "launcher.cfg", error);
}

// The name is relative and means the file of the TGameFolder in force. OPEN_EXISTING creates
// nothing, so the file has to be written first; callers check the result, since a failed open
// yields an owner without a handle.
TUniqueFile OpenConfig(DWORD access, DWORD share) {
    return TUniqueFile(::CreateFileW(L"launcher.cfg", access, share, nullptr, OPEN_EXISTING,
                                     FILE_ATTRIBUTE_NORMAL, nullptr));
}

const std::string kOldBytes = "/W800 /H600 /REFRESH:60 //nosound\r\n";
const std::u16string kNewLine = u"/W1024 /H768 /REFRESH:75";

TEST(Win32SettingsFileTest, MissingFileFailsToOpenWithTheSystemText) {
    const TGameFolder folder;
    EXPECT_EQ(ErrorOf([] { ReadSettingsText(); }), Expected(u"open", folder, ERROR_FILE_NOT_FOUND));
    EXPECT_FALSE(folder.Has("launcher.cfg"));
}

TEST(Win32SettingsFileTest, FileOpenForWritingElsewhereCanNeitherBeReadNorReplaced) {
    const TGameFolder folder;
    folder.Write("launcher.cfg", kOldBytes);
    // This handle shares everything, so the read is refused because the launcher's own open does
    // not put up with a writer. The handle is declared after the folder and therefore closed
    // before the folder object ends.
    const TUniqueFile writer =
        OpenConfig(GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE);
    ASSERT_TRUE(writer);
    EXPECT_EQ(ErrorOf([] { ReadSettingsText(); }),
              Expected(u"open", folder, ERROR_SHARING_VIOLATION));
    EXPECT_EQ(ErrorOf([] { WriteSettingsFile(kNewLine); }),
              Expected(u"create", folder, ERROR_SHARING_VIOLATION));
    // The refused write must leave the old bytes whole and no helper file beside them.
    EXPECT_EQ(folder.Read("launcher.cfg"), kOldBytes);
    EXPECT_EQ(folder.Listing(), "launcher.cfg ");
}

TEST(Win32SettingsFileTest, FileOpenForReadingElsewhereCanBeReadButNotReplaced) {
    const TGameFolder folder;
    folder.Write("launcher.cfg", kOldBytes);
    // Sharing for reading alone lets the launcher read too, but keeps others from writing,
    // deleting or renaming over the file while the handle is open.
    const TUniqueFile reader = OpenConfig(GENERIC_READ, FILE_SHARE_READ);
    ASSERT_TRUE(reader);
    EXPECT_EQ(ReadSettingsText(), u"/W800 /H600 /REFRESH:60 //nosound");
    EXPECT_EQ(ErrorOf([] { WriteSettingsFile(kNewLine); }),
              Expected(u"create", folder, ERROR_SHARING_VIOLATION));
    EXPECT_EQ(folder.Read("launcher.cfg"), kOldBytes);
    EXPECT_EQ(folder.Listing(), "launcher.cfg ");
}

TEST(Win32SettingsFileTest, ReadOnlyFileIsReadButNotReplaced) {
    const TGameFolder folder;
    folder.Write("launcher.cfg", kOldBytes);
    ASSERT_TRUE(::SetFileAttributesW(L"launcher.cfg", FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(ReadSettingsText(), u"/W800 /H600 /REFRESH:60 //nosound");
    // The read-only attribute is reported as denied access, unlike the sharing violation that an
    // open handle causes.
    EXPECT_EQ(ErrorOf([] { WriteSettingsFile(kNewLine); }),
              Expected(u"create", folder, ERROR_ACCESS_DENIED));
    EXPECT_EQ(folder.Read("launcher.cfg"), kOldBytes);
    EXPECT_EQ(folder.Listing(), "launcher.cfg ");
    ::SetFileAttributesW(L"launcher.cfg", FILE_ATTRIBUTE_NORMAL);
}

TEST(Win32SettingsFileTest, StaleTemporaryFileDoesNotStopAWrite) {
    const TGameFolder folder;
    folder.Write("launcher.cfg", kOldBytes);
    // A helper file of this name left by an earlier run must be neither an obstacle nor a
    // leftover: the listing below no longer shows it.
    folder.Write("launcher.cfg.tmp", "left over from a crash");
    WriteSettingsFile(kNewLine);
    EXPECT_EQ(folder.Read("launcher.cfg"), "/W1024 /H768 /REFRESH:75\r\n");
    EXPECT_EQ(folder.Listing(), "launcher.cfg ");
}

// Runs with LAUNCHER_SMALL_DISK naming a 64 KiB file system.
TEST(SmallDiskTest, WriteThatRunsOutOfSpaceKeepsTheOldFile) {
    // getenv gives null when the variable is not set. The test then fails instead of passing
    // without having filled a disk.
    const char* disk = std::getenv("LAUNCHER_SMALL_DISK");
    ASSERT_NE(disk, nullptr) << "LAUNCHER_SMALL_DISK is not set";
    const TGameFolder folder(testing_support::WinePathOf(disk));
    folder.Write("launcher.cfg", kOldBytes);
    // The 200,000 letters take a byte each, over three times the 64 KiB of the disk, so the write
    // has to fail partway.
    const std::u16string huge =
        u"/W1024 /H768 /REFRESH:75 /HOST /NAME:" + std::u16string(200000, u'N');
    // This message carries neither a path nor a system text, unlike those for failing to open or
    // create.
    EXPECT_EQ(ErrorOf([&] { WriteSettingsFile(huge); }), u"Stream write error");
    // The old bytes can survive only if the new ones do not overwrite them before they are
    // complete.
    EXPECT_EQ(folder.Read("launcher.cfg"), kOldBytes);
    EXPECT_EQ(folder.Listing(), "launcher.cfg ");
    // The space is given back: an ordinary write goes through afterwards.
    WriteSettingsFile(kNewLine);
    EXPECT_EQ(folder.Read("launcher.cfg"), "/W1024 /H768 /REFRESH:75\r\n");
}

// Runs once per code page, with LAUNCHER_EXPECT_ACP naming the one that the
// locale given to Wine should select.
struct TCodePageCase {
    std::u16string Text;
    std::string Bytes;
};

// One row per supported code page. Written goes from text to the file's bytes, Read from bytes to
// text, because characters that were replaced on writing cannot be recovered by reading.
struct TCodePage {
    UINT Id;
    // Characters the code page lacks become best-fit look-alikes or '?'.
    std::vector<TCodePageCase> Written;
    std::vector<TCodePageCase> Read;
    // "/NAME:éЖ" found in UTF-8 and written back.
    std::string FromUtf8;
};

// In 1251 é falls back to a plain e while Ж has its own byte; in 1252 é is kept and Ж turns into a
// question mark. Byte 98 has no letter in 1251 and is read as U+0098.
const TCodePage kCodePages[] = {
    {1251,
     {{u"/NAME:Ёжик’", "/NAME:\xA8\xE6\xE8\xEA\x92\r\n"}, {u"/NAME:中", "/NAME:?\r\n"}},
     {{u"/NAME:Игра\u0098", "/NAME:\xC8\xE3\xF0\xE0\x98"}},
     "/NAME:e\xC6\r\n"},
    {1252,
     {{u"/NAME:Café Ā’", "/NAME:Caf\xE9 A\x92\r\n"}, {u"/NAME:Ж中", "/NAME:??\r\n"}},
     {{u"/NAME:Café€", "/NAME:Caf\xE9\x80"}},
     "/NAME:\xE9?\r\n"},
};

TEST(AnsiCodePageTest, FileIsWrittenAndReadInTheSystemCodePage) {
    const char* expected = std::getenv("LAUNCHER_EXPECT_ACP");
    ASSERT_NE(expected, nullptr) << "LAUNCHER_EXPECT_ACP is not set";
    // Makes sure the locale took effect; otherwise the test could pass on the row of another code
    // page. atoi gives 0 for text that is no number, which fails here too.
    ASSERT_EQ(::GetACP(), static_cast<UINT>(std::atoi(expected)));
    const auto* page = std::find_if(std::begin(kCodePages), std::end(kCodePages),
                                    [](const TCodePage& p) { return p.Id == ::GetACP(); });
    // ASSERT_NE leaves the test when no row fits, so the end pointer is not dereferenced below.
    ASSERT_NE(page, std::end(kCodePages));

    const TGameFolder folder;
    // These bytes end in CR LF although the texts do not, since writing adds the final break. The
    // Read cases have no break on either side.
    for (const auto& [text, bytes] : page->Written) {
        WriteSettingsFile(text);
        EXPECT_EQ(folder.Read("launcher.cfg"), bytes) << EncodeUtf8(text);
    }
    for (const auto& [text, bytes] : page->Read) {
        folder.Write("launcher.cfg", bytes);
        EXPECT_EQ(ReadSettingsText(), text) << bytes;
    }
    // A file found in UTF-8 goes back in the code page, without a mark.
    folder.Write("launcher.cfg", "\xEF\xBB\xBF/NAME:\xC3\xA9\xD0\x96");
    // The argument is evaluated first, so the text has been read in full before the write replaces
    // the file it came from.
    WriteSettingsFile(ReadSettingsText());
    EXPECT_EQ(folder.Read("launcher.cfg"), page->FromUtf8);
}

} // namespace
} // namespace launch
