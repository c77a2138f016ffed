#pragma once

#include <windows.h>

#include <string>

namespace window {

// The full path of the launcher's own executable, at any length.
std::wstring ExecutablePath();

// The executable's name without folder, cut at its first dot, with every
// letter after the first in lower case: LAUNCHER.EXE gives "Launcher".
std::wstring ApplicationTitle();
std::wstring ApplicationTitleOf(std::wstring_view executablePath);

// A failure's message as the report shows it: a sentence gets its full stop
// unless it already ends in one or in a character below it (a space, a
// quotation mark, a parenthesis).
std::wstring ReportText(std::wstring message);

// The default report of a failure that reached the top of an event: an error
// box owned by the active window, captioned with the application title. It
// stays up until dismissed, even when the program is about to quit.
void ShowErrorReport(HWND fallbackOwner, const std::wstring& message);

// Reports the failure being handled; call only from inside a catch block.
// Never throws: it runs where Windows called the program.
void ReportCurrentFailure(HWND fallbackOwner) noexcept;

// Runs work that Windows called for (a window procedure, the message loop,
// the start): a failure is reported there and goes no further, since no
// exception may cross into Windows. True when the work succeeded.
template <typename Action> bool RunEvent(HWND owner, Action&& action) noexcept {
    try {
        action();
        return true;
    } catch (...) {
        ReportCurrentFailure(owner);
        return false;
    }
}

// A window procedure's work behind the same boundary; it answers 0 when the
// work failed.
template <typename Procedure> LRESULT RunProcedure(HWND hwnd, Procedure&& procedure) noexcept {
    LRESULT result = 0;
    RunEvent(hwnd, [&] { result = procedure(); });
    return result;
}

} // namespace window
