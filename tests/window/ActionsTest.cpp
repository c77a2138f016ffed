// The launcher's whole job, end to end: restoring the stored choices,
// launching a stand-in game and opening the mod's page in a stand-in browser.

#include "CaseName.h"
#include "GameChecks.h"
#include "LauncherProcess.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using namespace testing_support;

// With no launcher.cfg in the folder, the launcher has to stop at one message box and exit once it
// is answered. The last check holds it to leaving the folder as it was, with no settings file made
// on the way out.
TEST(LauncherActionsTest, WithoutASettingsFileItSaysWhereItBelongsAndQuits) {
    const TGameFolder folder;
    TLauncher launcher(folder);
    HWND box = launcher.WaitForMessageBox(kWrongFolderCaption);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(MessageBoxText(box), L"Киньте лаунчер в папку с игрой, рядом с файлом launcher.cfg");
    EXPECT_EQ(::GetDlgItem(box, IDCANCEL), nullptr) << "OK only";
    EXPECT_FALSE(ShowsIcon(box));
    // The form may already exist behind the box as long as it is hidden, so both a missing window
    // and an invisible one pass.
    HWND form = FindWindowOf(launcher.ProcessId(), L"TForm1", L"Form1");
    EXPECT_TRUE(form == nullptr || ::IsWindowVisible(form) == FALSE) << "the box stands alone";

    PressOk(box);
    EXPECT_TRUE(launcher.WaitForExit());
    EXPECT_FALSE(folder.Has("launcher.cfg"));
}

// Follows one stored line through the whole round: file to controls, then a click that writes the
// file and starts the game. The line must come back byte for byte, /HOST included, although no
// control checked here shows that token.
TEST(LauncherActionsTest, RestoresTheStoredLineAndLaunchesWithItUnchanged) {
    // By the reading rules "/W1280" and "/H1024" join into 1280x1024, and in "/REFRESH:75" the
    // colon at index 8 makes the refresh rate the text after it. "/HOST" has no digit after "/H",
    // so it is not taken for a height. "/NAME:" gives the nick and also ticks the long-nick box,
    // CheckBox6.
    const std::string line = "/W1280 /H1024 /REFRESH:75 //nomovies //NOHUD /HOST /NAME:Gizmo";
    TStartedLauncher started(line + "\r\n");
    ASSERT_NE(started.Form, nullptr);
    InstallGame(started.Folder.Path());

    EXPECT_EQ(TextOf(started.Launcher.Control(L"ComboBox1")), L"1280x1024");
    EXPECT_EQ(TextOf(started.Launcher.Control(L"ComboBox2")), L"75 Гц");
    const form1::TControlName checked[] = {L"CheckBox2", L"CheckBox5", L"CheckBox6"};
    for (const auto name : checked) {
        EXPECT_TRUE(started.Launcher.IsChecked(name)) << Narrow(form1::kControls[name.Row].Name);
    }
    const form1::TControlName clear[] = {L"CheckBox1", L"CheckBox3", L"CheckBox4"};
    for (const auto name : clear) {
        EXPECT_FALSE(started.Launcher.IsChecked(name)) << Narrow(form1::kControls[name.Row].Name);
    }
    EXPECT_TRUE(::IsWindowEnabled(started.Launcher.Control(L"LabeledEdit1")));
    EXPECT_EQ(TextOf(started.Launcher.Control(L"LabeledEdit1")), L"Gizmo");

    // The file is altered after the window has read it. Without the extra token, the comparison
    // after the click would pass even if the launcher saved nothing; with it, the original line
    // can come back only by being written again.
    started.Folder.Write("launcher.cfg", line + " /STALE\r\n");
    ClickCentre(started.Launcher.Control(L"Button1"));
    ASSERT_TRUE(WaitUntil([&] { return GameStarts(started.Folder.Path()).size() == 1; }));
    EXPECT_EQ(started.Folder.Read("launcher.cfg"), line + "\r\n");
    const auto start = GameStarts(started.Folder.Path()).front();
    EXPECT_EQ(start.Folder, Narrow(started.Folder.Path().wstring()));
    // The game gets no arguments on its command line; the choices reach it through launcher.cfg.
    EXPECT_EQ(ArgumentsOf(start.CommandLine), "") << start.CommandLine;

    ClickCentre(started.Launcher.Control(L"Button1"));
    EXPECT_TRUE(WaitUntil([&] { return GameStarts(started.Folder.Path()).size() == 2; }))
        << "every click starts it";
    EXPECT_TRUE(::IsWindowVisible(started.Launcher.Control(L"Button1")));
}

// Changes one list and one check box, then expects a line that mixes the new choices with the
// untouched ones. "//nomovies" comes before the stored "//nosound" although it was ticked later,
// so the order of tokens does not follow the order of clicks.
TEST(LauncherActionsTest, ChangedChoicesAreStored) {
    TStartedLauncher started("/W800 /H600 /REFRESH:60 //nosound\r\n");
    ASSERT_NE(started.Form, nullptr);
    EXPECT_TRUE(started.Launcher.IsChecked(L"CheckBox1"));
    // Index 2 is the third item, expected below as 1024x768. CB_SETCURSEL sends the parent no
    // selection-change notification, so the launcher has to take the value from the box itself.
    testing_support::Ask(started.Launcher.Control(L"ComboBox1"), CB_SETCURSEL, 2, 0);
    ClickCentre(started.Launcher.Control(L"CheckBox2"));
    // The tick must be in place before the launch button is clicked, or the line could be stored
    // without it.
    ASSERT_TRUE(WaitUntil([&] { return started.Launcher.IsChecked(L"CheckBox2"); }));
    ClickCentre(started.Launcher.Control(L"Button1"));
    const std::string changed = "/W1024 /H768 /REFRESH:60 //nomovies //nosound\r\n";
    // The new line is 47 bytes long and the old one 35, so the size alone tells the stored result
    // from the file as it was.
    EXPECT_EQ(ReadOnceSized(started.Folder.Path() / "launcher.cfg", changed.size()), changed);
}

// One way for saving to fail. Break is run once the window is up, so that reading at start
// succeeds; Verb and Error are what the report must then name.
struct TFailureCase {
    const char* Name;
    const char16_t* Verb;
    DWORD Error;
    void (*Break)(const TGameFolder&);
};

// The missing file is reported as a failure to open. A read-only file can still be opened for
// reading, so its failure comes at the step reported as create. The read-only case uses a relative
// name, which resolves against the test process's current directory, so that has to be the game
// folder.
const TFailureCase kFailureCases[] = {
    {"deleted while open", u"open", ERROR_FILE_NOT_FOUND,
     [](const TGameFolder& folder) { fs::remove(folder.Path() / "launcher.cfg"); }},
    {"read-only", u"create", ERROR_ACCESS_DENIED,
     [](const TGameFolder&) { ::SetFileAttributesW(L"launcher.cfg", FILE_ATTRIBUTE_READONLY); }},
};

class LauncherFailureTest : public testing::TestWithParam<TFailureCase> {};

// A failed save must be reported in a box owned by the form, leave the file as the failure found
// it, and stop the launch. The game is installed all the same, so that its absence cannot be the
// reason nothing starts.
TEST_P(LauncherFailureTest, IsReportedAndStartsNoGame) {
    const std::string stored = "/W800 /H600 /REFRESH:60\r\n";
    TStartedLauncher started(stored);
    ASSERT_NE(started.Form, nullptr);
    InstallGame(started.Folder.Path());
    // Derived from the error code: the file-not-found case removed the file, so it must still be
    // missing afterwards, while the read-only case must keep its file and its contents.
    const bool existed = GetParam().Error != ERROR_FILE_NOT_FOUND;
    GetParam().Break(started.Folder);

    ClickCentre(started.Launcher.Control(L"Button1"));
    HWND box = started.Launcher.WaitForMessageBox(kErrorCaption);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(MessageBoxText(box),
              ExpectedFileError(GetParam().Verb, started.Folder.Path() / "launcher.cfg",
                                GetParam().Error));
    EXPECT_EQ(::GetWindow(box, GW_OWNER), started.Form);
    EXPECT_TRUE(ShowsIcon(box)) << "an error icon";
    PressOk(box);
    // IsWindowVisible gives FALSE for a destroyed window too, so this waits for the box to go
    // whether it is hidden or destroyed.
    ASSERT_TRUE(WaitUntil([&] { return ::IsWindowVisible(box) == FALSE; }));

    EXPECT_TRUE(::IsWindowVisible(started.Form)) << "the window carries on";
    EXPECT_EQ(started.Folder.Has("launcher.cfg"), existed);
    if (existed) {
        EXPECT_EQ(started.Folder.Read("launcher.cfg"), stored);
    }
    OpenSitePage(started.Launcher.Control(L"Button2"));
    EXPECT_TRUE(NoGameStarted(started.Folder.Path())) << "no game after a failed save";
    ::SetFileAttributesW(L"launcher.cfg", FILE_ATTRIBUTE_NORMAL);
}

INSTANTIATE_TEST_SUITE_P(Cases, LauncherFailureTest, testing::ValuesIn(kFailureCases), TCaseName());

TEST(LauncherActionsTest, ErrorReportIsCaptionedWithTheExecutablesName) {
    const TGameFolder folder;
    folder.Write("launcher.cfg", "/W800 /H600 /REFRESH:60\r\n");
    const fs::path renamed = folder.Path() / "GAME.LAUNCHER.EXE";
    fs::copy_file(WinePathOf(LAUNCHER_EXE), renamed);
    TLauncher launcher(folder.Path(), renamed);
    ASSERT_NE(launcher.WaitForForm(), nullptr);
    fs::remove(folder.Path() / "launcher.cfg");
    ClickCentre(launcher.Control(L"Button1"));
    HWND box = launcher.WaitForMessageBox(L"Game");
    ASSERT_NE(box, nullptr) << "cut at the first dot, the rest in lower case";
    PressOk(box);
}

// A show command to start the launcher with, and the Windows predicate that must then hold for its
// form.
struct TShowCase {
    const char* Name;
    WORD ShowCommand;
    BOOL (*Shows)(HWND);
};

const TShowCase kShowCases[] = {
    {"maximised", SW_SHOWMAXIMIZED, ::IsZoomed},
    {"minimised without activation", SW_SHOWMINNOACTIVE, ::IsIconic},
};

class LauncherShowTest : public testing::TestWithParam<TShowCase> {};

TEST_P(LauncherShowTest, ShowRequestIsHonoured) {
    const TGameFolder folder;
    folder.Write("launcher.cfg", "/W800 /H600 /REFRESH:60\r\n");
    fs::copy_file(WinePathOf(LAUNCHER_EXE), folder.Path() / "Launcher.exe");
    TLauncher launcher(folder.Path(), folder.Path() / "Launcher.exe", GetParam().ShowCommand);
    HWND form = launcher.WaitForForm();
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(GetParam().Shows(form));
}

INSTANTIATE_TEST_SUITE_P(Cases, LauncherShowTest, testing::ValuesIn(kShowCases), TCaseName());

// No game is installed here. The old line is 32 bytes and the new one 25, so waiting for the size
// shows that the save took place, and only then is the absence of an error box checked.
TEST(LauncherActionsTest, MissingGameStillStoresTheChoicesAndReportsNothing) {
    TStartedLauncher started("/W800 /H600 /REFRESH:60 /STALE\r\n");
    ASSERT_NE(started.Form, nullptr);
    ClickCentre(started.Launcher.Control(L"Button1"));
    const std::string stored = "/W800 /H600 /REFRESH:60\r\n";
    EXPECT_EQ(ReadOnceSized(started.Folder.Path() / "launcher.cfg", stored.size()), stored);
    EXPECT_FALSE(started.Launcher.ShowsMessageBox(kErrorCaption));
}

struct TLongFolderCase {
    const char* Name;
    // The game folder to make under a fresh parent.
    fs::path (*Under)(const fs::path& parent);
};

// The first case adds 58 characters to the parent's path. The second adds 11 at a time until the
// path has 180 or more, then fills up to 200, the 1 subtracted being the separator: at 185
// characters it adds a name of 14 letters, 185 + 1 + 14 = 200. The parent's own path must be
// shorter than 199 for that subtraction to hold.
const TLongFolderCase kLongFolders[] = {
    {"Cyrillic, longer than 79 characters",
     [](const fs::path& parent) {
         return parent / L"Игры" / L"Worms 4 Mayhem — мод с очень длинным названием папки";
     }},
    {"exactly 200 characters",
     [](const fs::path& parent) {
         fs::path deep = parent;
         while (deep.wstring().size() < 180) {
             deep /= L"папка игры";
         }
         return deep / std::wstring(200 - deep.wstring().size() - 1, L'я');
     }},
};

class LauncherLongFolderTest : public testing::TestWithParam<TLongFolderCase> {};

TEST_P(LauncherLongFolderTest, GameStartsInIt) {
    const TGameFolder parent;
    const fs::path deep = GetParam().Under(parent.Path());
    // The first case reaches this length only if the parent's path has at least 22 characters, so
    // it is checked, not assumed.
    ASSERT_GT(deep.wstring().size(), 79U);
    fs::create_directories(deep);
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before the launcher starts.
    std::ofstream(deep / "launcher.cfg", std::ios::binary) << "/W800 /H600 /REFRESH:60\r\n";
    InstallGame(deep);
    fs::copy_file(WinePathOf(LAUNCHER_EXE), deep / "Launcher.exe");
    TLauncher launcher(deep, deep / "Launcher.exe");
    ASSERT_NE(launcher.WaitForForm(), nullptr);
    ClickCentre(launcher.Control(L"Button1"));
    ASSERT_TRUE(WaitUntil([&] { return GameStarts(deep).size() == 1; }));
    EXPECT_EQ(GameStarts(deep).front().Folder, Narrow(deep.wstring()));
}

INSTANTIATE_TEST_SUITE_P(Cases, LauncherLongFolderTest, testing::ValuesIn(kLongFolders),
                         TCaseName());

// The game is the one beside the launcher, and starts in the launcher's
// folder, even when the launcher was started from another folder that holds
// launcher.cfg and a game of its own.
TEST(LauncherActionsTest, GameStartsInTheLaunchersOwnFolder) {
    // This folder holds the settings file and the launcher's own does not, so the form appearing
    // at all shows that launcher.cfg is read from the current folder, while the game is looked for
    // beside the executable.
    const TGameFolder current;
    current.Write("launcher.cfg", "/W800 /H600 /REFRESH:60\r\n");
    InstallGame(current.Path());
    const TGameFolder own;
    InstallGame(own.Path());
    fs::copy_file(WinePathOf(LAUNCHER_EXE), own.Path() / "Launcher.exe");
    TLauncher launcher(current.Path(), own.Path() / "Launcher.exe");
    ASSERT_NE(launcher.WaitForForm(), nullptr);
    ClickCentre(launcher.Control(L"Button1"));
    // Counting the starts in both folders ends the wait even when the wrong game runs, and the
    // next check then says which one it was.
    ASSERT_TRUE(WaitUntil(
        [&] { return GameStarts(own.Path()).size() + GameStarts(current.Path()).size() == 1; }));
    ASSERT_EQ(GameStarts(own.Path()).size(), 1U) << "the game beside the launcher starts";
    EXPECT_EQ(GameStarts(own.Path()).front().Folder, Narrow(own.Path().wstring()));
    // Shown as it is (5), not restored to its size and place as new (1).
    EXPECT_EQ(GameStarts(own.Path()).front().ShowCommand, 5);
}

TEST(LauncherActionsTest, SiteButtonOpensTheModPageInTheBrowser) {
    const fs::path log = RequiredHostPath("LAUNCHER_BROWSER_LOG");
    // A log left from an earlier run would satisfy the wait below before the button had done
    // anything.
    fs::remove(log);
    TStartedLauncher started("/W800 /H600 /REFRESH:60\r\n");
    ASSERT_NE(started.Form, nullptr);
    InstallGame(started.Folder.Path());
    ClickCentre(started.Launcher.Control(L"Button2"));
    // Waits for text and not just for the file, which can exist before its first line is written.
    EXPECT_TRUE(WaitUntil([&] { return !FirstLineOf(log).empty(); }));
    EXPECT_EQ(FirstLineOf(log), kModPage);
    ASSERT_TRUE(RoundTrip(started.Form)) << "the click is handled";
    EXPECT_TRUE(NoGameStarted(started.Folder.Path()));
}

} // namespace
