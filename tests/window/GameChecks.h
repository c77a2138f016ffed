#pragma once

#include "GameFolder.h"

#include <windows.h>

#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

// One start of the stand-in game: the folder it ran in, the show command
// it was given (SW_..., -1 for none) and its command line.
struct TGameStart {
    std::string Folder;
    int ShowCommand;
    std::string CommandLine;
};

// Puts the stand-in game into the folder as WORMS 4 MAYHEM.exe.
void InstallGame(const std::filesystem::path& folder);
std::vector<TGameStart> GameStarts(const std::filesystem::path& folder);
// Whether no game has started from the folder, once every stand-in game
// running has ended: a game started before this call has written its record
// by then. A test calls it after an effect of a later input, so that a game
// started on an earlier one has been started by then.
bool NoGameStarted(const std::filesystem::path& folder);
// Presses " Cайт мода" and waits until the stand-in browser has recorded the
// page it was asked for; throws when it never does.
void OpenSitePage(HWND siteButton);
// What follows the program's name on a command line.
std::string ArgumentsOf(const std::string& commandLine);

// The launcher's error report for launcher.cfg at this path.
std::wstring ExpectedFileError(const char16_t* verb, const std::filesystem::path& config,
                               DWORD error);
bool ShowsIcon(HWND messageBox);

inline const std::wstring kErrorCaption = L"Launcher";
inline const std::wstring kWrongFolderCaption = L"В РОТ МНЕ НОГИ";
// The web page " Cайт мода" opens in a build that names no page of its own.
inline const std::string kModPage = "http://example.com/";

} // namespace testing_support
