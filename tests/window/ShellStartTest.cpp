// A request handed to the shell from a thread that COM already joined to the
// multithreaded apartment, where the shell's set-up cannot make it the
// single-threaded one it asks for: the program is started all the same.
// The shell is set up on a process's first request, so this suite runs in a
// process of its own.

#include "ShellStart.h"

#include "GameFolder.h"

#include <gtest/gtest.h>
#include <objbase.h>
#include <windows.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;
using testing_support::WinePathOf;

// The stand-in game's record of its starts, once it has written one; empty
// when none came within a minute.
std::string RecordedStart(const fs::path& log) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (std::chrono::steady_clock::now() < deadline) {
        std::string record = testing_support::ReadWholeFile(log);
        if (!record.empty() && record.back() == '\n') {
            return record;
        }
        ::Sleep(20);
    }
    return {};
}

TEST(ShellStartTest, RequestFromAMultithreadedThreadStartsTheProgram) {
    const testing_support::TGameFolder folder;
    const fs::path game = folder.Path() / "WORMS 4 MAYHEM.exe";
    fs::copy_file(WinePathOf(FAKE_GAME_EXE), game);

    HRESULT joined = E_FAIL;
    HRESULT again = E_FAIL;
    std::thread requester([&] {
        joined = ::CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        window::ShellStart(nullptr, game.wstring(), L"-one \"two three\"", folder.Path().wstring(),
                           SW_SHOWNORMAL);
        // The thread's apartment is left as it was.
        again = ::CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        ::CoUninitialize();
        ::CoUninitialize();
    });
    requester.join();
    ASSERT_EQ(joined, S_OK);
    EXPECT_EQ(again, S_FALSE) << "still in the multithreaded apartment";

    const std::string record = RecordedStart(folder.Path() / "game-starts.log");
    ASSERT_FALSE(record.empty()) << "no record of the stand-in game's start within a minute";
    EXPECT_NE(record.find("-one \"two three\""), std::string::npos) << record;
}

} // namespace
