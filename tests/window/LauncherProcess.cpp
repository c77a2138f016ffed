/*
 * Starts the launcher as a process of its own and tests it from outside, through window messages,
 * simulated input and process handles. The launcher runs at its own pace, so a test acts and then
 * polls through WaitUntil for the effect; RoundTrip shows that a window's thread has come back to
 * taking messages. Control lookups start from form_, which WaitForForm sets, so that call has to
 * come before Control, ControlAt or IsChecked. Keys and clicks go to whichever window is in the
 * foreground, so Activate comes before them.
 */
#include "LauncherProcess.h"

#include "Form1Layout.h"

#include <cstdlib>
#include <cwchar>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <thread>
#include <vector>

namespace testing_support {

namespace fs = std::filesystem;

namespace {

// Overwrites an earlier copy, so a second launcher can be started in a folder that already holds a
// Launcher.exe.
fs::path CopyInto(const TGameFolder& folder, const std::string& build) {
    fs::path copy = folder.Path() / "Launcher.exe";
    fs::copy_file(WinePathOf(build), copy, fs::copy_options::overwrite_existing);
    return copy;
}

// Hands the folder back so that the write can sit inside a member initialiser, ahead of the
// launcher's start.
const TGameFolder& WithSettings(const TGameFolder& folder, const std::string& settings) {
    folder.Write("launcher.cfg", settings);
    return folder;
}

} // namespace

// Members are initialised in the order they are declared: Folder, then Launcher, then Form.
// Launcher needs the folder and Form needs the launcher, so reordering the declarations would use
// a member before it exists. Destruction runs the other way, so the launcher is closed before its
// folder object goes.
TStartedLauncher::TStartedLauncher(const std::string& settings, const std::string& build)
    : Launcher(WithSettings(Folder, settings), build), Form(Launcher.WaitForForm()) {}

TLauncher::TLauncher(const TGameFolder& folder, const std::string& build)
    : TLauncher(folder.Path(), CopyInto(folder, build)) {}

namespace {

// This process's environment with WINEDEBUG set for the warnings of Wine's
// file functions, and nothing else.
std::wstring EnvironmentWithFileWarnings() {
    std::wstring block;
    const wchar_t* strings = ::GetEnvironmentStringsW();
    // The block is a run of null-terminated entries ended by an empty one, so each step skips the
    // entry and its null.
    for (const wchar_t* entry = strings; *entry != L'\0'; entry += wcslen(entry) + 1) {
        if (!std::wstring_view(entry).starts_with(L"WINEDEBUG=")) {
            block.append(entry).push_back(L'\0');
        }
    }
    ::FreeEnvironmentStringsW(const_cast<wchar_t*>(strings));
    block.append(L"WINEDEBUG=-all,warn+file").push_back(L'\0');
    // The last entry brings its own null, and the string's built-in terminator supplies the second
    // one that ends the block: "A=1", null, "WINEDEBUG=-all,warn+file", null, null.
    return block;
}

} // namespace

TLauncher::TLauncher(const fs::path& gameFolder, const fs::path& executable, WORD showCommand,
                     bool fileWarnings)
    : executable_(executable) {
    std::wstring commandLine = L"\"" + executable_.wstring() + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    // Without the flag wShowWindow is ignored, so SW_SHOWDEFAULT stands for a start with no show
    // request at all.
    if (showCommand != SW_SHOWDEFAULT) {
        startup.dwFlags = STARTF_USESHOWWINDOW;
        startup.wShowWindow = showCommand;
    }
    std::wstring environment = fileWarnings ? EnvironmentWithFileWarnings() : L"";
    PROCESS_INFORMATION started{};
    // Wine answers ERROR_INTERNAL_ERROR when the new process ended before
    // its own start-up was done, before a line of the launcher ran: its
    // loader failed, about once in a few hundred starts on a machine busy
    // with much else. Such a start is made again; the launcher was not run.
    constexpr int kTries = 3;
    // Any other error throws at the first try; ERROR_INTERNAL_ERROR is retried twice and throws
    // when the third try fails too.
    for (int tries = 1;; ++tries) {
        if (::CreateProcessW(executable_.c_str(), commandLine.data(), nullptr, nullptr, FALSE,
                             fileWarnings ? CREATE_UNICODE_ENVIRONMENT : 0,
                             fileWarnings ? environment.data() : nullptr, gameFolder.c_str(),
                             &startup, &started)) {
            break;
        }
        const DWORD error = ::GetLastError();
        if (error != ERROR_INTERNAL_ERROR || tries == kTries) {
            throw std::runtime_error("cannot start " + executable_.string() + ": error " +
                                     std::to_string(error) + " at try " + std::to_string(tries));
        }
    }
    process_ = TStartedProcess(started);
}

// The closing quote in the pattern ties the match to the end of the name: "launcher.cfg" counts in
// any directory, but "launcher.cfg.bak" does not. The count covers the whole file so far, so a
// test that wants the refusals of one step compares the counts before and after it.
int CountRefusedOpens(std::string_view fileName) {
    // Wine's own words for a refused open, as CreateFileW warns of it.
    const std::string refused = std::string(fileName) + "\" (status c0000043)";
    std::ifstream in(RequiredHostPath("WINE_RUN_STDERR"), std::ios::binary);
    int count = 0;
    for (std::string line; std::getline(in, line);) {
        count += line.find(refused) != std::string::npos ? 1 : 0;
    }
    return count;
}

TLauncher::~TLauncher() {
    if (!process_.Process) {
        return;
    }
    // A wait of zero only asks whether the process still runs. If so, the window is asked to close
    // and gets five seconds before the process is killed.
    if (::WaitForSingleObject(process_.Process.get(), 0) == WAIT_TIMEOUT) {
        if (HWND form = FindWindowOf(process_.ProcessId, L"TForm1", L"Form1")) {
            ::PostMessageW(form, WM_CLOSE, 0, 0);
        }
        if (::WaitForSingleObject(process_.Process.get(), 5000) == WAIT_TIMEOUT) {
            ::TerminateProcess(process_.Process.get(), 1);
            ::WaitForSingleObject(process_.Process.get(), 5000);
        }
    }
}

// The condition is tested before the clock, so it runs at least once even with a zero timeout. It
// may run many times, and a condition that blocks can stretch the wait past the timeout.
bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

std::string ReadOnceSized(const std::filesystem::path& file, std::uintmax_t size) {
    std::string bytes;
    WaitUntil([&] {
        // With an error_code a file that is missing for the moment means another poll, where the
        // other overload would throw.
        std::error_code error;
        if (std::filesystem::file_size(file, error) != size || error) {
            return false;
        }
        // The launcher holds its new file, shared with nobody, for a moment
        // after it has its size: until then the file cannot be read.
        bytes = ReadWholeFile(file);
        return bytes.size() == size;
    });
    return bytes;
}

bool WaitForText(HWND hwnd, std::wstring_view text) {
    return WaitUntil([&] { return TextOf(hwnd) == text; });
}

// A sent message is taken ahead of posted messages and input still queued. True therefore means
// that the current handler has ended, not that earlier key presses have been handled.
bool RoundTrip(HWND window) {
    DWORD_PTR ignored = 0;
    return ::SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL,
                                 static_cast<UINT>(kPatience.count()), &ignored) != 0;
}

bool AskWithData(const TLauncher& launcher, HWND window, UINT message, WPARAM wParam, void* data,
                 size_t size) {
    void* remote = ::VirtualAllocEx(launcher.Process(), nullptr, size, MEM_COMMIT | MEM_RESERVE,
                                    PAGE_READWRITE);
    if (remote == nullptr) {
        return false;
    }
    DWORD_PTR ignored = 0;
    // The steps stop at the first failure, and the remote block is freed either way. `data` is
    // both input and output: on success it holds what the window left there.
    const bool sent =
        ::WriteProcessMemory(launcher.Process(), remote, data, size, nullptr) != FALSE &&
        ::SendMessageTimeoutW(window, message, wParam, reinterpret_cast<LPARAM>(remote),
                              SMTO_NORMAL, static_cast<UINT>(kPatience.count()), &ignored) != 0 &&
        ::ReadProcessMemory(launcher.Process(), remote, data, size, nullptr) != FALSE;
    ::VirtualFreeEx(launcher.Process(), remote, 0, MEM_RELEASE);
    return sent;
}

// `suggested` is a copy, so whatever the window writes back stays out of the caller's rectangle.
bool SendDensityChange(const TLauncher& launcher, HWND form, int dpi, RECT suggested) {
    return AskWithData(launcher, form, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), &suggested,
                       sizeof suggested);
}

bool Painted(HWND window) {
    if (::GetUpdateRect(window, nullptr, FALSE) != FALSE) {
        return false;
    }
    // Each child window has an update region of its own, so a painted parent says nothing about
    // its children.
    for (HWND child = ::GetWindow(window, GW_CHILD); child != nullptr;
         child = ::GetWindow(child, GW_HWNDNEXT)) {
        if (!Painted(child)) {
            return false;
        }
    }
    return true;
}

bool KeepsTakingMessages(HWND window) {
    return RoundTrip(window) && RoundTrip(window);
}

HWND TLauncher::WaitForForm() {
    HWND form = nullptr;
    WaitUntil([&] {
        form = FindWindowOf(process_.ProcessId, L"TForm1", L"Form1");
        return form != nullptr && ::IsWindowVisible(form) != FALSE;
    });
    // Visible comes before the first paint, which comes once the thread
    // waits for input.
    if (form != nullptr && !(WaitUntil([&] { return Painted(form); }) && RoundTrip(form))) {
        throw std::runtime_error("Form1 was shown but never painted");
    }
    form_ = form;
    return form;
}

HWND TLauncher::Control(form1::TControlName name) const {
    return ControlAt(name.Row);
}

// GetDlgItem looks only at direct children, so a nested control is reached through its parent's
// row, recursively, until a row without a parent (npos) is looked up in form_ itself.
HWND TLauncher::ControlAt(size_t row) const {
    const size_t parent = form1::kParentRows[row];
    return ::GetDlgItem(parent == std::wstring_view::npos ? form_ : ControlAt(parent),
                        form1::ControlIdAt(row));
}

bool TLauncher::IsChecked(form1::TControlName name) const {
    return testing_support::Ask(Control(name), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

HWND TLauncher::WaitForMessageBox(const std::wstring& caption, std::chrono::milliseconds timeout) {
    HWND box = nullptr;
    const bool shown = WaitUntil(
        [&] {
            box = FindWindowOf(process_.ProcessId, L"#32770", caption.c_str());
            return box != nullptr && ::IsWindowVisible(box) != FALSE;
        },
        timeout);
    // `box` may hold a window that was found but never became visible, so it counts only if the
    // wait succeeded.
    return shown ? box : nullptr;
}

bool TLauncher::ShowsMessageBox(const std::wstring& caption) const {
    RoundTrip(form_);
    return FindWindowOf(process_.ProcessId, L"#32770", caption.c_str()) != nullptr;
}

std::wstring MessageBoxText(HWND box) {
    return TextOf(::GetDlgItem(box, 0xFFFF));
}

void PressOk(HWND box) {
    testing_support::Ask(::GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
}

bool TLauncher::WaitForExit(std::chrono::milliseconds timeout) {
    return ::WaitForSingleObject(process_.Process.get(), static_cast<DWORD>(timeout.count())) ==
           WAIT_OBJECT_0;
}

// While the process still runs, Windows reports STILL_ACTIVE (259) here, so call WaitForExit
// first.
DWORD TLauncher::ExitCode() const {
    DWORD code = 0;
    ::GetExitCodeProcess(process_.Process.get(), &code);
    return code;
}

// GetFocus would see only the calling thread's focus. The result is null when the launcher's
// thread has none.
HWND TLauncher::FocusedWindow() const {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    ::GetGUIThreadInfo(process_.ThreadId, &info);
    return info.hwndFocus;
}

std::wstring TextOf(HWND hwnd) {
    // GetWindowText would read only the stored caption of another process's
    // window, not what an edit field or a drop-down box shows.
    const auto length = testing_support::Ask(hwnd, WM_GETTEXTLENGTH, 0, 0);
    // The extra character is for the terminator, which WM_GETTEXT counts in the buffer size but
    // not in its answer: "75 Гц" needs a buffer of 6 and is cut back to 5.
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    text.resize(static_cast<size_t>(testing_support::Ask(hwnd, WM_GETTEXT, text.size(),
                                                         reinterpret_cast<LPARAM>(text.data()))));
    return text;
}

// The first call only measures and the second converts. The length is passed explicitly, so the
// view needs no terminator and none is counted: "60 Гц" is 5 characters and becomes 7 bytes. Empty
// text gives an empty string.
std::string Narrow(std::wstring_view text) {
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                           nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<size_t>(size), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(),
                          size, nullptr, nullptr);
    return bytes;
}

std::wstring Widen(std::string_view text) {
    const int size =
        ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(size), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(),
                          size);
    return wide;
}

// The whole stroke goes out in one SendInput call, so other input cannot slip in between. With 'V'
// and VK_CONTROL the order is Ctrl down, V down, V up, Ctrl up.
void PressKey(WORD key, WORD modifier) {
    std::vector<INPUT> inputs;
    const auto add = [&](WORD vk, DWORD flags) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = vk;
        input.ki.dwFlags = flags;
        inputs.push_back(input);
    };
    if (modifier != 0) {
        add(modifier, 0);
    }
    add(key, 0);
    add(key, KEYEVENTF_KEYUP);
    if (modifier != 0) {
        add(modifier, KEYEVENTF_KEYUP);
    }
    ::SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

void ClickAt(POINT screen) {
    const int width = ::GetSystemMetrics(SM_CXVIRTUALSCREEN);
    const int height = ::GetSystemMetrics(SM_CYVIRTUALSCREEN);
    // A press without a move lands wherever the pointer is when Wine takes
    // it, and the launcher moves the pointer too while it catches up with
    // what the X server told it, such as where the pointer stood when its
    // window appeared. So every event carries the point itself.
    INPUT inputs[3]{};
    for (auto& input : inputs) {
        input.type = INPUT_MOUSE;
        // Absolute coordinates run from 0 to 65535 across the screen: at a width of 1024, pixel 0
        // gives 0 and pixel 1023 gives 65535. The LL keeps the product in 64 bits, since a 32-bit
        // one would overflow beyond pixel 32768.
        input.mi.dx = static_cast<LONG>((screen.x * 65535LL) / (width - 1));
        input.mi.dy = static_cast<LONG>((screen.y * 65535LL) / (height - 1));
        input.mi.dwFlags = MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_VIRTUALDESK | MOUSEEVENTF_MOVE;
    }
    inputs[1].mi.dwFlags |= MOUSEEVENTF_LEFTDOWN;
    inputs[2].mi.dwFlags |= MOUSEEVENTF_LEFTUP;
    ::SendInput(3, inputs, sizeof(INPUT));
}

void ClickCentre(HWND hwnd) {
    RECT box{};
    ::GetWindowRect(hwnd, &box);
    ClickAt({(box.left + box.right) / 2, (box.top + box.bottom) / 2});
}

void Activate(HWND form) {
    ::SetForegroundWindow(form);
    // The switch may take effect after the call returns, so the foreground window itself is
    // polled.
    if (!WaitUntil([&] { return ::GetForegroundWindow() == form; })) {
        throw std::runtime_error("the window never came to the foreground");
    }
}

// The value is stored in the user's registry and outlives this process, so it holds for later
// programs until it is written again.
void SetSystemDpi(DWORD dpi) {
    HKEY key = nullptr;
    ::RegCreateKeyExW(HKEY_CURRENT_USER, L"Control Panel\\Desktop", 0, nullptr, 0, KEY_SET_VALUE,
                      nullptr, &key, nullptr);
    ::RegSetValueExW(key, L"LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dpi),
                     sizeof dpi);
    ::RegCloseKey(key);
}

} // namespace testing_support
