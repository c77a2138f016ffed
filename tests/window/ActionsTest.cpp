// The launcher's whole job, end to end: restoring the stored choices,
// launching a stand-in game and opening the mod's page in a stand-in browser.

#include "GameChecks.h"
#include "LauncherProcess.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using namespace testing_support;

bool Checked(const TLauncher& launcher, std::wstring_view name) {
    return ::SendMessageW(launcher.Control(name), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

TEST(LauncherActionsTest, WithoutASettingsFileItSaysWhereItBelongsAndQuits) {
    const TGameFolder folder;
    TLauncher launcher(folder);
    HWND box = launcher.WaitForMessageBox(kWrongFolderCaption);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(MessageBoxText(box), L"Киньте лаунчер в папку с игрой, рядом с файлом launcher.cfg");
    EXPECT_EQ(::GetDlgItem(box, IDCANCEL), nullptr) << "OK only";
    EXPECT_FALSE(ShowsIcon(box));
    HWND form = FindLauncherWindow(launcher.ProcessId(), L"TForm1", L"Form1");
    EXPECT_TRUE(form == nullptr || ::IsWindowVisible(form) == FALSE) << "the box stands alone";

    PressOk(box);
    EXPECT_TRUE(launcher.WaitForExit());
    EXPECT_FALSE(folder.Has("launcher.cfg"));
}

TEST(LauncherActionsTest, RestoresTheStoredLineAndLaunchesWithItUnchanged) {
    const TGameFolder folder;
    const std::string line = "/W1280 /H1024 /REFRESH:75 //nomovies //NOHUD /HOST /NAME:Gizmo";
    folder.Write("launcher.cfg", line + "\r\n");
    InstallGame(folder.Path());
    TLauncher launcher(folder);
    ASSERT_NE(launcher.WaitForForm(), nullptr);

    EXPECT_EQ(TextOf(launcher.Control(L"ComboBox1")), L"1280x1024");
    EXPECT_EQ(TextOf(launcher.Control(L"ComboBox2")), L"75 Гц");
    for (const auto* name : {L"CheckBox2", L"CheckBox5", L"CheckBox6"}) {
        EXPECT_TRUE(Checked(launcher, name)) << Narrow(name);
    }
    for (const auto* name : {L"CheckBox1", L"CheckBox3", L"CheckBox4"}) {
        EXPECT_FALSE(Checked(launcher, name)) << Narrow(name);
    }
    EXPECT_TRUE(::IsWindowEnabled(launcher.Control(L"LabeledEdit1")));
    EXPECT_EQ(TextOf(launcher.Control(L"LabeledEdit1")), L"Gizmo");

    folder.Write("launcher.cfg", line + " /STALE\r\n");
    ClickCentre(launcher.Control(L"Button1"));
    ASSERT_TRUE(WaitUntil([&] { return GameStarts(folder.Path()).size() == 1; }));
    EXPECT_EQ(folder.Read("launcher.cfg"), line + "\r\n");
    const auto start = GameStarts(folder.Path()).front();
    EXPECT_EQ(start.Folder, Narrow(folder.Path().wstring()));
    EXPECT_EQ(ArgumentsOf(start.CommandLine), "") << start.CommandLine;

    ClickCentre(launcher.Control(L"Button1"));
    EXPECT_TRUE(WaitUntil([&] { return GameStarts(folder.Path()).size() == 2; }))
        << "every click starts it";
    EXPECT_TRUE(::IsWindowVisible(launcher.Control(L"Button1")));
}

TEST(LauncherActionsTest, ChangedChoicesAreStored) {
    const TGameFolder folder;
    folder.Write("launcher.cfg", "/W800 /H600 /REFRESH:60 //nosound\r\n");
    TLauncher launcher(folder);
    HWND form = launcher.WaitForForm();
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(Checked(launcher, L"CheckBox1"));
    ::SendMessageW(launcher.Control(L"ComboBox1"), CB_SETCURSEL, 2, 0);
    ClickCentre(launcher.Control(L"CheckBox2"));
    ASSERT_TRUE(WaitUntil([&] { return Checked(launcher, L"CheckBox2"); }));
    ClickCentre(launcher.Control(L"Button1"));
    const std::string changed = "/W1024 /H768 /REFRESH:60 //nomovies //nosound\r\n";
    EXPECT_EQ(ReadOnceSized(folder.Path() / "launcher.cfg", changed.size()), changed);
}

struct TFailureCase {
    const char* Name;
    const char16_t* Verb;
    DWORD Error;
    void (*Break)(const TGameFolder&);
};

const TFailureCase kFailureCases[] = {
    {"deleted while open", u"open", ERROR_FILE_NOT_FOUND,
     [](const TGameFolder& folder) { fs::remove(folder.Path() / "launcher.cfg"); }},
    {"read-only", u"create", ERROR_ACCESS_DENIED,
     [](const TGameFolder&) { ::SetFileAttributesW(L"launcher.cfg", FILE_ATTRIBUTE_READONLY); }},
};

class LauncherFailureTest : public testing::TestWithParam<TFailureCase> {};

TEST_P(LauncherFailureTest, IsReportedAndStartsNoGame) {
    const TGameFolder folder;
    const std::string stored = "/W800 /H600 /REFRESH:60\r\n";
    folder.Write("launcher.cfg", stored);
    InstallGame(folder.Path());
    TLauncher launcher(folder);
    HWND form = launcher.WaitForForm();
    ASSERT_NE(form, nullptr);
    const bool existed = GetParam().Error != ERROR_FILE_NOT_FOUND;
    GetParam().Break(folder);

    ClickCentre(launcher.Control(L"Button1"));
    HWND box = launcher.WaitForMessageBox(kErrorCaption);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(MessageBoxText(box),
              ExpectedFileError(GetParam().Verb, folder.Path() / "launcher.cfg", GetParam().Error));
    EXPECT_EQ(::GetWindow(box, GW_OWNER), form);
    EXPECT_TRUE(ShowsIcon(box)) << "an error icon";
    PressOk(box);
    ASSERT_TRUE(WaitUntil([&] { return ::IsWindowVisible(box) == FALSE; }));

    EXPECT_TRUE(::IsWindowVisible(form)) << "the window carries on";
    EXPECT_EQ(folder.Has("launcher.cfg"), existed);
    if (existed) {
        EXPECT_EQ(folder.Read("launcher.cfg"), stored);
    }
    EXPECT_FALSE(folder.Has("game-starts.log"));
    ::SetFileAttributesW(L"launcher.cfg", FILE_ATTRIBUTE_NORMAL);
}

INSTANTIATE_TEST_SUITE_P(Cases, LauncherFailureTest, testing::ValuesIn(kFailureCases),
                         [](const auto& info) {
                             return std::string(info.param.Name) == "read-only" ? "ReadOnly"
                                                                                : "Deleted";
                         });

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

TEST(LauncherActionsTest, ShowRequestsAreHonoured) {
    const TGameFolder folder;
    folder.Write("launcher.cfg", "/W800 /H600 /REFRESH:60\r\n");
    fs::copy_file(WinePathOf(LAUNCHER_EXE), folder.Path() / "Launcher.exe");
    {
        TLauncher launcher(folder.Path(), folder.Path() / "Launcher.exe", SW_SHOWMAXIMIZED);
        HWND form = launcher.WaitForForm();
        ASSERT_NE(form, nullptr);
        EXPECT_TRUE(::IsZoomed(form));
    }
    {
        TLauncher launcher(folder.Path(), folder.Path() / "Launcher.exe", SW_SHOWMINNOACTIVE);
        HWND form = launcher.WaitForForm();
        ASSERT_NE(form, nullptr);
        EXPECT_TRUE(::IsIconic(form));
    }
}

TEST(LauncherActionsTest, MissingGameStillStoresTheChoicesAndReportsNothing) {
    const TGameFolder folder;
    folder.Write("launcher.cfg", "/W800 /H600 /REFRESH:60 /STALE\r\n");
    TLauncher launcher(folder);
    ASSERT_NE(launcher.WaitForForm(), nullptr);
    ClickCentre(launcher.Control(L"Button1"));
    const std::string stored = "/W800 /H600 /REFRESH:60\r\n";
    EXPECT_EQ(ReadOnceSized(folder.Path() / "launcher.cfg", stored.size()), stored);
    EXPECT_EQ(launcher.WaitForMessageBox(kErrorCaption, 1500ms), nullptr);
}

TEST(LauncherActionsTest, GameStartsInALongCyrillicFolder) {
    const TGameFolder parent;
    const fs::path deep =
        parent.Path() / L"Игры" / L"Worms 4 Mayhem — мод с очень длинным названием папки";
    fs::create_directories(deep);
    ASSERT_GT(deep.wstring().size(), 79U);
    const TGameFolder folder(deep);
    folder.Write("launcher.cfg", "/W800 /H600 /REFRESH:60\r\n");
    InstallGame(folder.Path());
    TLauncher launcher(folder);
    ASSERT_NE(launcher.WaitForForm(), nullptr);
    ClickCentre(launcher.Control(L"Button1"));
    ASSERT_TRUE(WaitUntil([&] { return GameStarts(folder.Path()).size() == 1; }));
    EXPECT_EQ(GameStarts(folder.Path()).front().Folder, Narrow(folder.Path().wstring()));
}

TEST(LauncherActionsTest, SiteButtonOpensTheModPageInTheBrowser) {
    const char* logPath = std::getenv("LAUNCHER_BROWSER_LOG");
    ASSERT_NE(logPath, nullptr) << "LAUNCHER_BROWSER_LOG is not set";
    const fs::path log = WinePathOf(logPath);
    fs::remove(log);
    const TGameFolder folder;
    folder.Write("launcher.cfg", "/W800 /H600 /REFRESH:60\r\n");
    TLauncher launcher(folder);
    ASSERT_NE(launcher.WaitForForm(), nullptr);
    ClickCentre(launcher.Control(L"Button2"));
    const auto opened = [&] {
        std::ifstream in(log);
        std::string line;
        std::getline(in, line);
        return line;
    };
    EXPECT_TRUE(WaitUntil([&] { return !opened().empty(); }));
    EXPECT_EQ(opened(), LAUNCHER_MOD_URL);
    EXPECT_FALSE(folder.Has("game-starts.log"));
}

} // namespace
