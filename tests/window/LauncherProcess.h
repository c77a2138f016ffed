#pragma once

#include "Form1Layout.h"
#include "GameFolder.h"

#include <windows.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace testing_support {

using namespace std::chrono_literals;

// The real Launcher.exe started in a game folder, as a player would: by
// default the build's own copied into the folder. Closed (or killed) when
// the test ends.
class TLauncher {
  public:
    // `build` is the executable copied in as Launcher.exe: the shipped one
    // unless a test needs its build with planted failures.
    explicit TLauncher(const TGameFolder& folder, const std::string& build = LAUNCHER_EXE);
    // Started with a show request (SW_...) as a shortcut would give it.
    TLauncher(const std::filesystem::path& gameFolder, const std::filesystem::path& executable,
              WORD showCommand = SW_SHOWDEFAULT);
    TLauncher(const TLauncher&) = delete;
    TLauncher& operator=(const TLauncher&) = delete;
    ~TLauncher();

    // Form1, once it is visible and idle; null if it does not come.
    HWND WaitForForm();
    // A message box of the launcher with this caption; null if none comes.
    HWND WaitForMessageBox(const std::wstring& caption, std::chrono::milliseconds timeout = 10s);
    bool WaitForExit(std::chrono::milliseconds timeout = 10s);
    // The exit code once it has ended.
    [[nodiscard]] DWORD ExitCode() const;
    [[nodiscard]] HWND FocusedWindow() const;
    // A control of Form1 by its name in the layout table, or by its row.
    [[nodiscard]] HWND Control(form1::TControlName name) const;
    [[nodiscard]] HWND ControlAt(size_t row) const;
    [[nodiscard]] DWORD ProcessId() const { return process_.dwProcessId; }
    [[nodiscard]] HANDLE Process() const { return process_.hProcess; }
    [[nodiscard]] std::filesystem::path Executable() const { return executable_; }

  private:
    std::filesystem::path executable_;
    HWND form_ = nullptr;
    PROCESS_INFORMATION process_{};
};

// The usual start of a window test: a fresh game folder holding
// launcher.cfg with these bytes, the launcher started in it once the file is
// there, and Form1 once it is shown (null if it is not).
struct TStartedLauncher {
    explicit TStartedLauncher(const std::string& settings, const std::string& build = LAUNCHER_EXE);

    TGameFolder Folder;
    TLauncher Launcher;
    HWND Form;
};

// The window the launcher shows with this class and caption, visible or not.
HWND FindLauncherWindow(DWORD processId, const wchar_t* className, const wchar_t* caption);

bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout = 10s);

// The file's bytes once it has this size, or as they are when it does not
// come to it. Only the size is watched meanwhile: a reader holding the file
// open while the launcher replaces it would make that write fail.
std::string ReadOnceSized(const std::filesystem::path& file, std::uintmax_t size);

std::wstring TextOf(HWND hwnd);
bool WaitForText(HWND hwnd, std::wstring_view text);
// UTF-8, for test messages, and back.
std::string Narrow(std::wstring_view text);
std::wstring Widen(std::string_view text);

// Real input through the system's input queue, to whichever window is in
// the foreground; each returns once that program has taken it. A modifier
// (VK_SHIFT, VK_CONTROL) is held down around the key.
void PressKey(WORD key, WORD modifier = 0);
void ClickAt(POINT screen);
void ClickCentre(HWND hwnd);
void Activate(HWND form);

// The text a message box shows.
std::wstring MessageBoxText(HWND box);
// Presses a message box's OK button.
void PressOk(HWND box);

// The system's DPI for programs started from now on.
void SetSystemDpi(DWORD dpi);

} // namespace testing_support
