/*
 * Lets the window tests see what the launcher caused outside its own form: games started, pages
 * opened, reports shown. The evidence comes from logs on disk, the system's process list and the
 * windows themselves, and nothing is remembered between calls. InstallGame comes first where a
 * game should start, and GameStarts then reads the log in that same folder.
 */
#include "GameChecks.h"

#include "KernelHandles.h"
#include "LaunchErrors.h"
#include "LauncherProcess.h"
#include "ProcessWindows.h"
#include "WideText.h"

#include <tlhelp32.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>

namespace testing_support {

namespace fs = std::filesystem;

void InstallGame(const fs::path& folder) {
    // AGameRuns looks for this same file name, so the two must change together. A second install
    // into one folder throws, as copy_file does not overwrite.
    fs::copy_file(WinePathOf(FAKE_GAME_EXE), folder / "WORMS 4 MAYHEM.exe");
}

// Only the first two bars split a line: "a|12|b|c" gives "a", 12 and "b|c". With no log there yet,
// the result is empty.
std::vector<TGameStart> GameStarts(const fs::path& folder) {
    std::vector<TGameStart> starts;
    std::ifstream log(folder / "game-starts.log", std::ios::binary);
    for (std::string line; std::getline(log, line);) {
        const size_t bar = line.find('|');
        const size_t second = bar == std::string::npos ? bar : line.find('|', bar + 1);
        // A line the game is still writing counts once it is whole.
        if (second == std::string::npos) {
            continue;
        }
        starts.push_back({line.substr(0, bar),
                          static_cast<int>(std::strtol(line.c_str() + bar + 1, nullptr, 10)),
                          line.substr(second + 1)});
    }
    return starts;
}

namespace {

// Whether a stand-in game runs anywhere in this Wine prefix.
bool AGameRuns() {
    // A snapshot is a kernel handle that is none when INVALID_HANDLE_VALUE,
    // as a file's is.
    const os::TUniqueFile snapshot(::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot) {
        throw std::runtime_error("no snapshot of the running processes: error " +
                                 std::to_string(::GetLastError()));
    }
    PROCESSENTRY32W entry{};
    // Process32FirstW fails unless the size is set beforehand.
    entry.dwSize = sizeof entry;
    for (BOOL more = ::Process32FirstW(snapshot.get(), &entry); more != FALSE;
         more = ::Process32NextW(snapshot.get(), &entry)) {
        if (::_wcsicmp(entry.szExeFile, L"WORMS 4 MAYHEM.exe") == 0) {
            return true;
        }
    }
    return false;
}

} // namespace

bool NoGameStarted(const fs::path& folder) {
    // A running game may not have written its line yet, so the log is read only after none runs.
    if (!WaitUntil([] { return !AGameRuns(); })) {
        throw std::runtime_error("a stand-in game still runs after a minute");
    }
    return GameStarts(folder).empty();
}

void OpenSitePage(HWND siteButton) {
    const fs::path log = RequiredHostPath("LAUNCHER_BROWSER_LOG");
    // A page left from an earlier click would end the wait below at once.
    fs::remove(log);
    Ask(siteButton, BM_CLICK, 0, 0);
    if (!WaitUntil([&] { return !FirstLineOf(log).empty(); })) {
        throw std::runtime_error("the stand-in browser recorded no page within a minute");
    }
}

std::string ArgumentsOf(const std::string& commandLine) {
    const size_t end = commandLine[0] == '"' ? commandLine.find('"', 1) + 1 : commandLine.find(' ');
    const std::string rest = end >= commandLine.size() ? "" : commandLine.substr(end);
    // When only spaces follow the program, min turns npos into the length, and substr gives an
    // empty string instead of throwing.
    return rest.substr(std::min(rest.find_first_not_of(' '), rest.size()));
}

std::wstring ExpectedFileError(const char16_t* verb, const fs::path& config, DWORD error) {
    // The error report ends the sentence with a full stop.
    return os::ToWide(FileErrorText(verb, config, error)) + L".";
}

bool ShowsIcon(HWND messageBox) {
    for (HWND child = ::GetWindow(messageBox, GW_CHILD); child != nullptr;
         child = ::GetWindow(child, GW_HWNDNEXT)) {
        const LONG style = ::GetWindowLongW(child, GWL_STYLE);
        // The static control's type is a number in the low bits, not a flag, hence the mask and
        // the comparison.
        if ((style & WS_VISIBLE) != 0 && (style & SS_TYPEMASK) == SS_ICON &&
            testing_support::Ask(child, STM_GETICON, 0, 0) != 0) {
            return true;
        }
    }
    return false;
}

} // namespace testing_support
