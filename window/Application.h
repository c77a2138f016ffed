#pragma once

#include <windows.h>

#include <functional>
#include <string>

namespace window {

// The full path of the launcher's own executable, at any length.
std::wstring ExecutablePath();

// The executable's name without folder, cut at its first dot, with every
// letter after the first in lower case: LAUNCHER.EXE gives "Launcher".
std::wstring ApplicationTitle();
std::wstring ApplicationTitleOf(std::wstring_view executablePath);

// The default report of a failure that reached the top of an event: an error
// box owned by the active window, captioned with the application title.
void ShowErrorReport(HWND fallbackOwner, std::wstring message);

// Runs one event's work; a failure is reported, never let out of the window
// procedure.
void RunEvent(HWND owner, const std::function<void()>& action);

} // namespace window
