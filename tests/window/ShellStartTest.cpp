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

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

namespace {

using namespace testing_support;

TEST(ShellStartTest, RequestFromAMultithreadedThreadStartsTheProgram) {
    const TGameFolder folder;
    InstallGame(folder.Path());

    // What the requesting thread shares with the test, kept alive by both:
    // should the request never return, the test fails without waiting for
    // the thread for ever.
    struct TRequest {
        std::filesystem::path Game;
        std::wstring Folder;
        HRESULT Joined = E_FAIL;
        HRESULT Again = E_FAIL;
        std::atomic<bool> Done{false};
    };
    const auto request = std::make_shared<TRequest>();
    request->Game = folder.Path() / "WORMS 4 MAYHEM.exe";
    request->Folder = folder.Path().wstring();
    std::thread([request] {
        request->Joined = ::CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        window::ShellStart(nullptr, request->Game.wstring(), L"-one \"two three\"", request->Folder,
                           SW_SHOWNORMAL);
        // The thread's apartment is left as it was.
        request->Again = ::CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        ::CoUninitialize();
        ::CoUninitialize();
        request->Done = true;
    }).detach();
    ASSERT_TRUE(WaitUntil([&] { return request->Done.load(); })) << "the shell request returned";
    ASSERT_EQ(request->Joined, S_OK);
    EXPECT_EQ(request->Again, S_FALSE) << "still in the multithreaded apartment";

    ASSERT_TRUE(WaitUntil([&] { return GameStarts(folder.Path()).size() == 1; }))
        << "no record of the stand-in game's start";
    EXPECT_EQ(ArgumentsOf(GameStarts(folder.Path())[0].CommandLine), "-one \"two three\"");
    EXPECT_EQ(GameStarts(folder.Path())[0].ShowCommand, SW_SHOWNORMAL);
}

} // namespace
