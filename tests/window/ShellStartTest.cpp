// A request handed to the shell from a thread that COM already joined to the
// multithreaded apartment, where the shell's set-up cannot make it the
// single-threaded one it asks for: the program is started all the same.
// The shell is set up on a process's first request, so this suite runs in a
// process of its own.

#include "ShellStart.h"

#include "GameChecks.h"
#include "LauncherProcess.h"

#include <gtest/gtest.h>
#include <objbase.h>
#include <windows.h>

#include <thread>

namespace {

using namespace testing_support;

TEST(ShellStartTest, RequestFromAMultithreadedThreadStartsTheProgram) {
    const TGameFolder folder;
    InstallGame(folder.Path());

    HRESULT joined = E_FAIL;
    HRESULT again = E_FAIL;
    std::thread requester([&] {
        joined = ::CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        window::ShellStart(nullptr, (folder.Path() / "WORMS 4 MAYHEM.exe").wstring(),
                           L"-one \"two three\"", folder.Path().wstring(), SW_SHOWNORMAL);
        // The thread's apartment is left as it was.
        again = ::CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        ::CoUninitialize();
        ::CoUninitialize();
    });
    requester.join();
    ASSERT_EQ(joined, S_OK);
    EXPECT_EQ(again, S_FALSE) << "still in the multithreaded apartment";

    ASSERT_TRUE(WaitUntil([&] { return GameStarts(folder.Path()).size() == 1; }))
        << "no record of the stand-in game's start";
    EXPECT_EQ(ArgumentsOf(GameStarts(folder.Path())[0].CommandLine), "-one \"two three\"");
}

} // namespace
