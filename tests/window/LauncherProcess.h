#pragma once

#include "Form1Layout.h"
#include "GameFolder.h"
#include "ProcessWindows.h"
#include "StartedProcess.h"

#include <windows.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace testing_support {

using namespace std::chrono_literals;

// How long a wait may take before it counts as a failure. A wait ends as
// soon as what it waits for is there; this only bounds a failing test, and
// is generous for a machine busy with other work.
inline constexpr std::chrono::milliseconds kPatience = 60s;

// The real Launcher.exe started in a game folder, as a player would: by
// default the build's own copied into the folder. Closed (or killed) when
// the test ends.
class TLauncher {
  public:
    // `build` is the executable copied in as Launcher.exe: the shipped one
    // unless a test needs its build with planted failures.
    explicit TLauncher(const TGameFolder& folder, const std::string& build = LAUNCHER_EXE);
    // Started with a show request (SW_...) as a shortcut would give it. With
    // `fileWarnings`, Wine warns of the launcher's failed opens of files (see
    // CountRefusedOpens).
    TLauncher(const std::filesystem::path& gameFolder, const std::filesystem::path& executable,
              WORD showCommand = SW_SHOWDEFAULT, bool fileWarnings = false);
    TLauncher(const TLauncher&) = delete;
    TLauncher& operator=(const TLauncher&) = delete;
    ~TLauncher();

    // Form1, once it is visible, painted with its controls and answering;
    // null if it does not come. Throws when it is shown but never painted.
    HWND WaitForForm();
    // A message box of the launcher with this caption; null if none comes.
    HWND WaitForMessageBox(const std::wstring& caption,
                           std::chrono::milliseconds timeout = kPatience);
    // Whether a message box with this caption stands open once Form1's thread
    // has finished what it was doing: call it after waiting for an effect of
    // the input whose report it looks for.
    [[nodiscard]] bool ShowsMessageBox(const std::wstring& caption) const;
    bool WaitForExit(std::chrono::milliseconds timeout = kPatience);
    // The exit code once it has ended.
    [[nodiscard]] DWORD ExitCode() const;
    [[nodiscard]] HWND FocusedWindow() const;
    // A control of Form1 by its name in the layout table, or by its row.
    [[nodiscard]] HWND Control(form1::TControlName name) const;
    [[nodiscard]] HWND ControlAt(size_t row) const;
    // Whether a check box of Form1 is checked.
    [[nodiscard]] bool IsChecked(form1::TControlName name) const;
    [[nodiscard]] DWORD ProcessId() const { return process_.ProcessId; }
    [[nodiscard]] HANDLE Process() const { return process_.Process.get(); }
    [[nodiscard]] std::filesystem::path Executable() const { return executable_; }

  private:
    std::filesystem::path executable_;
    HWND form_ = nullptr;
    TStartedProcess process_;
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

bool WaitUntil(const std::function<bool()>& condition,
               std::chrono::milliseconds timeout = kPatience);

// Sends a window a message that does nothing and waits until its thread has
// taken it: that thread has then finished the handler it was in, or waits in
// a message box's loop. False when the window is gone or the thread never
// takes it.
bool RoundTrip(HWND window);
// Sends the launcher's window a message whose lParam points to `size`
// bytes, which must lie in the launcher's own memory: a copy of `data` goes
// there, and what the window wrote into it comes back. False when the
// window did not take the message.
bool AskWithData(const TLauncher& launcher, HWND window, UINT message, WPARAM wParam, void* data,
                 size_t size);
// What Windows sends when the window comes onto a screen of another
// density: the density in wParam, the suggested rectangle in lParam.
bool SendDensityChange(const TLauncher& launcher, HWND form, int dpi, RECT suggested);
// Whether the window and every window inside it have been painted since
// they were last invalidated.
bool Painted(HWND window);
// Whether the window's thread goes on taking messages: it takes two, one
// after the other, so it did not end its loop after the first. A window
// that was to close or quit has done so by the second.
bool KeepsTakingMessages(HWND window);

// The file's bytes once it has this size and can be read, or as they are
// when it does not come to it. It is opened only once it has the size: a
// reader holding the file open while the launcher replaces it would make
// that write fail.
std::string ReadOnceSized(const std::filesystem::path& file, std::uintmax_t size);

// How many opens of a file of this name Wine has refused for sharing to the
// launchers started with file warnings. Wine writes its warnings to the
// Unix standard error of the program that runs these tests, which
// tools/wine-run keeps in the file it names in WINE_RUN_STDERR.
int CountRefusedOpens(std::string_view fileName);

std::wstring TextOf(HWND hwnd);
bool WaitForText(HWND hwnd, std::wstring_view text);
// UTF-8, for test messages, and back.
std::string Narrow(std::wstring_view text);
std::wstring Widen(std::string_view text);

// Real input through the system's input queue, to whichever window is in
// the foreground. They return at once: the program takes its input in the
// order it was sent, so a test waits for what the last of it shows. A
// modifier (VK_SHIFT, VK_CONTROL) is held down around the key.
void PressKey(WORD key, WORD modifier = 0);
void ClickAt(POINT screen);
void ClickCentre(HWND hwnd);
// Brings the window to the foreground; throws when it does not come.
void Activate(HWND form);

// The text a message box shows.
std::wstring MessageBoxText(HWND box);
// Presses a message box's OK button.
void PressOk(HWND box);

// The system's DPI for programs started from now on.
void SetSystemDpi(DWORD dpi);

} // namespace testing_support
