// Failures that no real file causes, planted in the tests' own build of the
// launcher: none may pass unseen, and an event's failure leaves the window
// working.

#include "GameChecks.h"
#include "LauncherProcess.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using namespace testing_support;

// The failure is named in launcher.cfg before the launcher starts, because the planted build's
// ReadSettingsFile compares the whole file with that text and throws std::bad_alloc on a match.
TEST(PlantedFailureTest, FailureWhileStartingIsReportedAndEndsTheProgramWithAFailure) {
    const TGameFolder folder;
    folder.Write("launcher.cfg", "out of memory on show");
    TLauncher launcher(folder, LAUNCHER_PLANTED_EXE);
    HWND box = launcher.WaitForMessageBox(kErrorCaption);
    ASSERT_NE(box, nullptr) << "the failure must be shown";
    EXPECT_EQ(MessageBoxText(box), L"Out of memory.");
    EXPECT_TRUE(ShowsIcon(box));
    EXPECT_TRUE(KeepsTakingMessages(box) && ::IsWindowVisible(box) != FALSE)
        << "the report waits for the player";
    // Asked with no waiting, and before OK is pressed: the process must still be running while its
    // report is open.
    EXPECT_FALSE(launcher.WaitForExit(0ms));
    PressOk(box);
    ASSERT_TRUE(launcher.WaitForExit());
    // Read only after the exit is certain, since Windows gives a running process the code 259,
    // which would pass as nonzero.
    EXPECT_NE(launcher.ExitCode(), 0U);
}

// Reading the settings passes, as this text matches no failure there; the click then reaches
// WriteSettingsFile, which throws.
TEST(PlantedFailureTest, FailureInAnEventIsReportedAndTheWindowCarriesOn) {
    TStartedLauncher started("failure on launch", LAUNCHER_PLANTED_EXE);
    ASSERT_NE(started.Form, nullptr);
    TLauncher& launcher = started.Launcher;
    HWND form = started.Form;
    ClickCentre(launcher.Control(L"Button1"));
    HWND box = launcher.WaitForMessageBox(kErrorCaption);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(MessageBoxText(box), L"Planted failure.");
    EXPECT_EQ(::GetWindow(box, GW_OWNER), form);
    PressOk(box);
    // The first box has to be gone before the second click, or the later wait for a box could find
    // this one again.
    ASSERT_TRUE(WaitUntil([&] { return ::IsWindowVisible(box) == FALSE; }));

    EXPECT_TRUE(::IsWindowVisible(form));
    HWND checkBox = launcher.Control(L"CheckBox6");
    HWND name = launcher.Control(L"LabeledEdit1");
    testing_support::Ask(checkBox, BM_CLICK, 0, 0);
    EXPECT_TRUE(WaitUntil([&] { return ::IsWindowEnabled(name) != FALSE; }))
        << "the window still answers its controls";
    // The planted write stores nothing, so launcher.cfg still names the failure and the same click
    // fails again.
    ClickCentre(launcher.Control(L"Button1"));
    box = launcher.WaitForMessageBox(kErrorCaption);
    ASSERT_NE(box, nullptr) << "and its buttons";
    PressOk(box);
    EXPECT_TRUE(KeepsTakingMessages(form)) << "the window carries on";
    EXPECT_TRUE(::IsWindowVisible(form));
}

// The planted code throws the int 42, which a catch of std::exception lets through and which
// carries no text, so the report shows a fixed sentence.
TEST(PlantedFailureTest, FailureOfNoKnownKindIsReportedToo) {
    TStartedLauncher started("failure of no known kind on launch", LAUNCHER_PLANTED_EXE);
    ASSERT_NE(started.Form, nullptr);
    ClickCentre(started.Launcher.Control(L"Button1"));
    HWND box = started.Launcher.WaitForMessageBox(kErrorCaption);
    ASSERT_NE(box, nullptr) << "the failure must be shown";
    EXPECT_EQ(MessageBoxText(box), L"Unknown failure.");
    PressOk(box);
    EXPECT_TRUE(KeepsTakingMessages(started.Form)) << "the window carries on";
}

} // namespace
