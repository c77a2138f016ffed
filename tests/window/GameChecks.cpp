#include "GameChecks.h"

#include "LaunchErrors.h"
#include "ProcessWindows.h"
#include "WideText.h"

#include <fstream>
#include <iterator>
#include <sstream>

namespace testing_support {

namespace fs = std::filesystem;

void InstallGame(const fs::path& folder) {
    fs::copy_file(WinePathOf(FAKE_GAME_EXE), folder / "WORMS 4 MAYHEM.exe");
}

std::vector<TGameStart> GameStarts(const fs::path& folder) {
    std::vector<TGameStart> starts;
    std::ifstream log(folder / "game-starts.log", std::ios::binary);
    for (std::string line; std::getline(log, line);) {
        const size_t bar = line.find('|');
        starts.push_back({line.substr(0, bar), line.substr(bar + 1)});
    }
    return starts;
}

std::string ArgumentsOf(const std::string& commandLine) {
    const size_t end = commandLine[0] == '"' ? commandLine.find('"', 1) + 1 : commandLine.find(' ');
    const std::string rest = end >= commandLine.size() ? "" : commandLine.substr(end);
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
        if ((style & WS_VISIBLE) != 0 && (style & SS_TYPEMASK) == SS_ICON &&
            testing_support::Ask(child, STM_GETICON, 0, 0) != 0) {
            return true;
        }
    }
    return false;
}

} // namespace testing_support
