// Saving launcher.cfg where it is hardest: the launcher killed in the middle
// of a save, a scanner opening every new file, a link in the file's place,
// two launchers in one folder. The name launcher.cfg must always hold one
// whole line, and nothing of the launcher's may stay behind.

#include "CaseName.h"
#include "GameChecks.h"
#include "KernelHandles.h"
#include "LauncherProcess.h"

#include <gtest/gtest.h>

#include <psapi.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <thread>
#include <tuple>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using namespace testing_support;

// The line "Запуск" stores for a nick, as the window starts out from
// launcher.cfg holding such a line: the long nick is on.
std::string LineFor(const std::string& nick) {
    return "/W800 /H600 /REFRESH:60 /HOST /NAME:" + nick + "\r\n";
}

// Types a nick into the name field and presses "Запуск", and waits until the
// launcher is done with it; false when it is not within the time (an error
// report stands open, say).
bool LaunchWithNick(const TLauncher& launcher, const std::string& nick,
                    std::chrono::milliseconds timeout = kPatience) {
    const std::wstring text = Widen(nick);
    DWORD_PTR ignored = 0;
    return ::SendMessageTimeoutW(launcher.Control(L"LabeledEdit1"), WM_SETTEXT, 0,
                                 reinterpret_cast<LPARAM>(text.c_str()), SMTO_NORMAL,
                                 static_cast<UINT>(timeout.count()), &ignored) != 0 &&
           ::SendMessageTimeoutW(launcher.Control(L"Button1"), BM_CLICK, 0, 0, SMTO_NORMAL,
                                 static_cast<UINT>(timeout.count()), &ignored) != 0;
}

// Looks for the name launcher.cfg as often as it can, on a thread of its own.
class TNameWatch {
  public:
    explicit TNameWatch(const fs::path& file)
        : thread_([this, file](const std::stop_token& stop) {
              while (!stop.stop_requested()) {
                  ++looks_;
                  if (::GetFileAttributesW(file.c_str()) == INVALID_FILE_ATTRIBUTES) {
                      ++missing_;
                  }
                  std::this_thread::yield();
              }
          }) {}
    [[nodiscard]] int Looks() const { return looks_; }
    [[nodiscard]] int Missing() const { return missing_; }

  private:
    std::atomic<int> looks_{0};
    std::atomic<int> missing_{0};
    std::jthread thread_;
};

// The names beside launcher.cfg that begin with its name and a dot.
std::set<std::string> NewFilesIn(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("launcher.cfg.")) {
            names.insert(name);
        }
    }
    return names;
}

// Launchers killed at random moments while they save as fast as they can.
// A kill that leaves the killed launcher's new file behind came between its
// creation and its rename, inside a save: the rounds go on until ten kills
// have landed there.
TEST(SaveSafetyTest, LauncherKilledWhileSavingLeavesOneWholeLineUnderTheName) {
    constexpr int kKillsInSaves = 10;
    constexpr int kMostRounds = 300;
    const TGameFolder folder;
    folder.Write("launcher.cfg", LineFor("start"));
    // Not ours to touch: a name of the pattern whose process, this test, runs.
    const std::string living = "launcher.cfg." + std::to_string(::GetCurrentProcessId()) + ".1.tmp";
    folder.Write(living, "a running launcher's");
    std::mutex lock;
    std::set<std::string> written{LineFor("start")};
    std::set<std::string> stored;
    std::mt19937 random(20261215);
    const TNameWatch watch(folder.Path() / "launcher.cfg");
    std::atomic<int> launches{0};
    std::set<std::string> leftovers = NewFilesIn(folder.Path());
    int rounds = 0;
    int killsInSaves = 0;
    for (; rounds < kMostRounds && killsInSaves < kKillsInSaves; ++rounds) {
        TLauncher launcher(folder);
        ASSERT_NE(launcher.WaitForForm(), nullptr) << "round " << rounds;
        const auto killAfter =
            std::chrono::milliseconds(std::uniform_int_distribution<int>(30, 400)(random));
        std::uniform_int_distribution<int> length(1, 300);
        std::uniform_int_distribution<int> letter(0, 25);
        std::atomic<bool> killed{false};
        std::atomic<bool> stalled{false};
        std::jthread clicker([&](const std::stop_token& stop) {
            while (!stop.stop_requested()) {
                const std::string nick(static_cast<size_t>(length(random)),
                                       static_cast<char>('a' + letter(random)));
                {
                    const std::lock_guard guard(lock);
                    written.insert(LineFor(nick));
                }
                if (!LaunchWithNick(launcher, nick)) {
                    // Only the kill may end the clicks.
                    stalled = !killed;
                    return;
                }
                ++launches;
            }
        });
        // Not a wait for an effect: the kill is to come at a moment nobody
        // chose, whatever the save is doing then.
        std::this_thread::sleep_for(killAfter);
        killed = true;
        ASSERT_TRUE(::TerminateProcess(launcher.Process(), 9));
        ASSERT_TRUE(launcher.WaitForExit());
        clicker.request_stop();
        clicker.join();
        EXPECT_FALSE(stalled) << "round " << rounds << ": a click was not taken before the kill";
        const std::string line = folder.Read("launcher.cfg");
        ASSERT_TRUE(written.contains(line))
            << "round " << rounds << ": " << line.size() << " bytes: " << line.substr(0, 60);
        stored.insert(line);
        // A name no earlier round left, of the killed launcher's process id.
        const std::string own = "launcher.cfg." + std::to_string(launcher.ProcessId()) + ".";
        const std::set<std::string> now = NewFilesIn(folder.Path());
        killsInSaves +=
            std::ranges::any_of(now,
                                [&](const std::string& name) {
                                    return name.starts_with(own) && !leftovers.contains(name);
                                })
                ? 1
                : 0;
        leftovers.insert(now.begin(), now.end());
    }
    std::cout << rounds << " rounds, " << killsInSaves << " kills inside a save, "
              << launches.load() << " launches, " << stored.size() << " lines stored; "
              << "launcher.cfg missing at " << watch.Missing() << " of " << watch.Looks()
              << " looks\n";
    EXPECT_EQ(killsInSaves, kKillsInSaves) << "kills that left a new file behind";
    EXPECT_GT(stored.size(), 1U) << "the killed launchers' saves changed the line";
    EXPECT_EQ(watch.Missing(), 0);

    // The next save takes away what the killed launchers left, once it has
    // lain untouched for a minute. The last round left one.
    const std::set<std::string> left = NewFilesIn(folder.Path());
    ASSERT_GT(left.size(), 1U) << "only the running launcher's name is left";
    for (const auto& name : left) {
        const fs::path file = folder.Path() / name;
        fs::last_write_time(file, fs::last_write_time(file) - 2min);
    }
    TLauncher last(folder);
    ASSERT_NE(last.WaitForForm(), nullptr);
    ASSERT_TRUE(LaunchWithNick(last, "last"));
    EXPECT_EQ(folder.Read("launcher.cfg"), LineFor("last"));
    EXPECT_EQ(folder.Listing(), "Launcher.exe launcher.cfg " + living + " ");
}

// Opens every new or changed file in the folder, one at a time, as virus
// scanners, indexers and backup tools do, and counts the moments
// launcher.cfg was missing meanwhile. Other files it holds for a moment;
// launcher.cfg it holds until the launcher has met the hold: until Wine has
// warned of one more of its opens refused.
class TScanner {
    // A file's last write time and size, as a search finds them.
    using TFileState = std::tuple<DWORD, DWORD, DWORD>;

  public:
    TScanner(const fs::path& folder, DWORD share)
        : thread_([this, folder, share](const std::stop_token& stop) {
              std::map<std::wstring, TFileState> seen;
              while (!stop.stop_requested()) {
                  if (::GetFileAttributesW((folder / "launcher.cfg").c_str()) ==
                      INVALID_FILE_ATTRIBUTES) {
                      ++missing_;
                  }
                  for (const auto& [name, state] : Changed(folder, seen)) {
                      const fs::path file = folder / name;
                      const os::TUniqueFile handle(::CreateFileW(file.c_str(), GENERIC_READ, share,
                                                                 nullptr, OPEN_EXISTING,
                                                                 FILE_ATTRIBUTE_NORMAL, nullptr));
                      // A file its writer still holds is looked at again later.
                      if (!handle) {
                          continue;
                      }
                      seen[name] = state;
                      ++scans_;
                      if (file.filename() == "launcher.cfg") {
                          HoldUntilRefused(stop);
                      } else {
                          // Any other file it holds for a moment, as a
                          // scanner does; no test waits for this.
                          std::this_thread::sleep_for(150ms);
                      }
                  }
                  // Looks again shortly: a poll, not a pause the test relies on.
                  std::this_thread::sleep_for(2ms);
              }
          }) {}
    [[nodiscard]] int Scans() const { return scans_; }
    [[nodiscard]] int Missing() const { return missing_; }
    // How many holds of launcher.cfg the launcher met, and how many it did
    // not meet before the scanner's patience ran out.
    [[nodiscard]] int HoldsMet() const { return met_; }
    [[nodiscard]] int HoldsUnmet() const { return unmet_; }
    // Waits until the scanner holds launcher.cfg.
    [[nodiscard]] bool WaitUntilHolding() const {
        return WaitUntil([&] { return holding_.load(); });
    }

  private:
    void HoldUntilRefused(const std::stop_token& stop) {
        const int before = CountRefusedOpens("launcher.cfg");
        holding_ = true;
        const bool met = WaitUntil(
            [&] { return stop.stop_requested() || CountRefusedOpens("launcher.cfg") > before; });
        if (!stop.stop_requested()) {
            ++(met ? met_ : unmet_);
        }
        holding_ = false;
    }

    // The files whose last write time or size is new since they were last
    // looked at, with their new state.
    static std::map<std::wstring, TFileState>
    Changed(const fs::path& folder, const std::map<std::wstring, TFileState>& seen) {
        std::map<std::wstring, TFileState> changed;
        WIN32_FIND_DATAW found{};
        const HANDLE search = ::FindFirstFileW((folder / "*").c_str(), &found);
        if (search == INVALID_HANDLE_VALUE) {
            return changed;
        }
        do {
            if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
                continue;
            }
            const TFileState state{found.ftLastWriteTime.dwHighDateTime,
                                   found.ftLastWriteTime.dwLowDateTime, found.nFileSizeLow};
            const auto last = seen.find(found.cFileName);
            if (last == seen.end() || last->second != state) {
                changed[found.cFileName] = state;
            }
        } while (::FindNextFileW(search, &found));
        ::FindClose(search);
        return changed;
    }

    std::atomic<int> scans_{0};
    std::atomic<int> missing_{0};
    std::atomic<int> met_{0};
    std::atomic<int> unmet_{0};
    std::atomic<bool> holding_{false};
    std::jthread thread_;
};

struct TScannerCase {
    const char* Name;
    DWORD Share;
};

const TScannerCase kScanners[] = {
    {"sharing everything", FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE},
    {"not sharing delete", FILE_SHARE_READ | FILE_SHARE_WRITE},
};

class SaveWithScannerTest : public testing::TestWithParam<TScannerCase> {};

TEST_P(SaveWithScannerTest, EveryLaunchWaitsOutTheHoldStoresItsLineAndStartsTheGame) {
    constexpr int kLaunches = 12;
    const TGameFolder folder;
    folder.Write("launcher.cfg", LineFor("start"));
    InstallGame(folder.Path());
    fs::copy_file(WinePathOf(LAUNCHER_EXE), folder.Path() / "Launcher.exe");
    TLauncher launcher(folder.Path(), folder.Path() / "Launcher.exe", SW_SHOWDEFAULT, true);
    ASSERT_NE(launcher.WaitForForm(), nullptr);
    {
        const TScanner scanner(folder.Path(), GetParam().Share);
        for (int i = 0; i < kLaunches; ++i) {
            // Each launch meets the scanner holding launcher.cfg, which the
            // last launch replaced, and the scanner lets go only once the
            // launcher has been refused: every launch takes the retry.
            ASSERT_TRUE(scanner.WaitUntilHolding()) << "launch " << i;
            const std::string nick = "scan" + std::to_string(i);
            ASSERT_TRUE(LaunchWithNick(launcher, nick))
                << "launch " << i << " did not end: "
                << Narrow(MessageBoxText(launcher.WaitForMessageBox(kErrorCaption, 0ms)));
            EXPECT_FALSE(launcher.ShowsMessageBox(kErrorCaption)) << "launch " << i;
            EXPECT_EQ(folder.Read("launcher.cfg"), LineFor(nick)) << "launch " << i;
            EXPECT_TRUE(WaitUntil([&] { return GameStarts(folder.Path()).size() == i + 1U; }))
                << "launch " << i;
        }
        EXPECT_EQ(scanner.HoldsMet(), kLaunches);
        EXPECT_EQ(scanner.HoldsUnmet(), 0);
        EXPECT_GE(scanner.Scans(), kLaunches);
        EXPECT_EQ(scanner.Missing(), 0);
    }
    EXPECT_EQ(folder.Listing(), "Launcher.exe WORMS 4 MAYHEM.exe game-starts.log launcher.cfg ");
}

INSTANTIATE_TEST_SUITE_P(Cases, SaveWithScannerTest, testing::ValuesIn(kScanners), TCaseName());

TEST(SaveSafetyTest, TwoLaunchersSavingInTurnNeverMissTheFile) {
    constexpr int kRounds = 15;
    const TGameFolder folder;
    folder.Write("launcher.cfg", LineFor("start"));
    TLauncher first(folder);
    ASSERT_NE(first.WaitForForm(), nullptr);
    TLauncher second(folder.Path(), first.Executable());
    ASSERT_NE(second.WaitForForm(), nullptr);
    for (int round = 0; round < kRounds; ++round) {
        const std::string nicks[] = {"first" + std::to_string(round),
                                     "second" + std::to_string(round)};
        bool ended[2] = {false, false};
        {
            const std::jthread other([&] { ended[1] = LaunchWithNick(second, nicks[1]); });
            ended[0] = LaunchWithNick(first, nicks[0]);
        }
        for (TLauncher* launcher : {&first, &second}) {
            if (HWND box = launcher->WaitForMessageBox(kErrorCaption, 0ms)) {
                ADD_FAILURE() << "round " << round << ": " << Narrow(MessageBoxText(box));
                PressOk(box);
            }
        }
        ASSERT_TRUE(ended[0] && ended[1]) << "round " << round;
        const std::string stored = folder.Read("launcher.cfg");
        EXPECT_TRUE(stored == LineFor(nicks[0]) || stored == LineFor(nicks[1]))
            << "round " << round << ": " << stored;
    }
    EXPECT_EQ(folder.Listing(), "Launcher.exe launcher.cfg ");
}

// The path Windows resolves a file to: under Wine a host's symbolic link
// looks like a plain file, but resolves to the file it points to.
std::wstring ResolvedPathOf(const fs::path& file, DWORD flags = 0) {
    const os::TUniqueFile opened(::CreateFileW(
        file.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        nullptr, OPEN_EXISTING, flags, nullptr));
    wchar_t path[MAX_PATH]{};
    ::GetFinalPathNameByHandleW(opened.get(), path, MAX_PATH, 0);
    return path;
}

// Runs with LAUNCHER_LINKED_FOLDER naming a folder prepared on the host,
// where Wine makes no symbolic links: game/launcher.cfg links to
// outside/config, and game/launcher.cfg.1.1.tmp, a leftover of a process long
// gone, to outside/own.
TEST(SaveSafetyTest, LinkedFileIsNeitherDeletedNorWrittenThrough) {
    const fs::path root = RequiredHostPath("LAUNCHER_LINKED_FOLDER");
    const std::string config = ReadWholeFile(root / "outside" / "config");
    ASSERT_EQ(config, LineFor("outside"));
    const std::wstring inGame =
        ResolvedPathOf(root / "game", FILE_FLAG_BACKUP_SEMANTICS) + L"\\launcher.cfg";
    ASSERT_NE(ResolvedPathOf(root / "game" / "launcher.cfg"), inGame) << "not a link";
    TLauncher launcher(root / "game", WinePathOf(LAUNCHER_EXE));
    ASSERT_NE(launcher.WaitForForm(), nullptr);
    ASSERT_TRUE(LaunchWithNick(launcher, "linked"));
    EXPECT_EQ(ReadWholeFile(root / "game" / "launcher.cfg"), LineFor("linked"));
    EXPECT_EQ(ResolvedPathOf(root / "game" / "launcher.cfg"), inGame) << "still a link";
    EXPECT_EQ(ReadWholeFile(root / "outside" / "config"), config);
    EXPECT_EQ(ReadWholeFile(root / "outside" / "own"), "the player's own bytes");
    EXPECT_EQ(Listing(root / "game"), "launcher.cfg ");
    EXPECT_EQ(Listing(root / "outside"), "config own ");
}

} // namespace
