#include "LauncherProcess.h"

#include "Form1Layout.h"

#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

namespace testing_support {

namespace fs = std::filesystem;

namespace {

fs::path CopyInto(const TGameFolder& folder, const std::string& build) {
    const fs::path copy = folder.Path() / "Launcher.exe";
    fs::copy_file(WinePathOf(build), copy, fs::copy_options::overwrite_existing);
    return copy;
}

const TGameFolder& WithSettings(const TGameFolder& folder, const std::string& settings) {
    folder.Write("launcher.cfg", settings);
    return folder;
}

} // namespace

TStartedLauncher::TStartedLauncher(const std::string& settings, const std::string& build)
    : Launcher(WithSettings(Folder, settings), build), Form(Launcher.WaitForForm()) {}

TLauncher::TLauncher(const TGameFolder& folder, const std::string& build)
    : TLauncher(folder.Path(), CopyInto(folder, build)) {}

TLauncher::TLauncher(const fs::path& gameFolder, const fs::path& executable, WORD showCommand)
    : executable_(executable) {
    std::wstring commandLine = L"\"" + executable_.wstring() + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    if (showCommand != SW_SHOWDEFAULT) {
        startup.dwFlags = STARTF_USESHOWWINDOW;
        startup.wShowWindow = showCommand;
    }
    if (!::CreateProcessW(executable_.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0,
                          nullptr, gameFolder.c_str(), &startup, &process_)) {
        throw std::runtime_error("cannot start Launcher.exe");
    }
}

TLauncher::~TLauncher() {
    if (process_.hProcess == nullptr) {
        return;
    }
    if (::WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) {
        if (HWND form = FindLauncherWindow(process_.dwProcessId, L"TForm1", L"Form1")) {
            ::PostMessageW(form, WM_CLOSE, 0, 0);
        }
        if (::WaitForSingleObject(process_.hProcess, 5000) == WAIT_TIMEOUT) {
            ::TerminateProcess(process_.hProcess, 1);
            ::WaitForSingleObject(process_.hProcess, 5000);
        }
    }
    ::CloseHandle(process_.hThread);
    ::CloseHandle(process_.hProcess);
}

HWND FindLauncherWindow(DWORD processId, const wchar_t* className, const wchar_t* caption) {
    HWND found = nullptr;
    while ((found = ::FindWindowExW(nullptr, found, className, caption)) != nullptr) {
        DWORD owner = 0;
        ::GetWindowThreadProcessId(found, &owner);
        if (owner == processId) {
            return found;
        }
    }
    return nullptr;
}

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
    WaitUntil([&] {
        std::error_code error;
        return std::filesystem::file_size(file, error) == size && !error;
    });
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool WaitForText(HWND hwnd, std::wstring_view text) {
    return WaitUntil([&] { return TextOf(hwnd) == text; }, 3s);
}

HWND TLauncher::WaitForForm() {
    HWND form = nullptr;
    WaitUntil([&] {
        form = FindLauncherWindow(process_.dwProcessId, L"TForm1", L"Form1");
        return form != nullptr && ::IsWindowVisible(form) != FALSE;
    });
    if (form != nullptr) {
        ::WaitForInputIdle(process_.hProcess, 5000);
    }
    form_ = form;
    return form;
}

HWND TLauncher::Control(form1::TControlName name) const {
    return ControlAt(name.Row);
}

HWND TLauncher::ControlAt(size_t row) const {
    const size_t parent = form1::kParentRows[row];
    return ::GetDlgItem(parent == std::wstring_view::npos ? form_ : ControlAt(parent),
                        form1::ControlIdAt(row));
}

HWND TLauncher::WaitForMessageBox(const std::wstring& caption, std::chrono::milliseconds timeout) {
    HWND box = nullptr;
    const bool shown = WaitUntil(
        [&] {
            box = FindLauncherWindow(process_.dwProcessId, L"#32770", caption.c_str());
            return box != nullptr && ::IsWindowVisible(box) != FALSE;
        },
        timeout);
    return shown ? box : nullptr;
}

std::wstring MessageBoxText(HWND box) {
    return TextOf(::GetDlgItem(box, 0xFFFF));
}

void PressOk(HWND box) {
    ::SendMessageW(::GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
}

bool TLauncher::WaitForExit(std::chrono::milliseconds timeout) {
    return ::WaitForSingleObject(process_.hProcess, static_cast<DWORD>(timeout.count())) ==
           WAIT_OBJECT_0;
}

DWORD TLauncher::ExitCode() const {
    DWORD code = 0;
    ::GetExitCodeProcess(process_.hProcess, &code);
    return code;
}

HWND TLauncher::FocusedWindow() const {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    ::GetGUIThreadInfo(process_.dwThreadId, &info);
    return info.hwndFocus;
}

std::wstring TextOf(HWND hwnd) {
    // GetWindowText would read only the stored caption of another process's
    // window, not what an edit field or a drop-down box shows.
    const auto length = ::SendMessageW(hwnd, WM_GETTEXTLENGTH, 0, 0);
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    text.resize(static_cast<size_t>(
        ::SendMessageW(hwnd, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()))));
    return text;
}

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

namespace {

// Waits until the program in the foreground has taken all the input sent to
// it and waits for more, rather than for a time that a slow machine may
// overrun.
void WaitUntilInputIsTaken() {
    DWORD processId = 0;
    ::GetWindowThreadProcessId(::GetForegroundWindow(), &processId);
    const HANDLE process = ::OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION, FALSE, processId);
    if (process != nullptr) {
        ::WaitForInputIdle(process, 5000);
        ::CloseHandle(process);
    }
}

} // namespace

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
    WaitUntilInputIsTaken();
}

void ClickAt(POINT screen) {
    const int width = ::GetSystemMetrics(SM_CXVIRTUALSCREEN);
    const int height = ::GetSystemMetrics(SM_CYVIRTUALSCREEN);
    INPUT inputs[3]{};
    for (auto& input : inputs) {
        input.type = INPUT_MOUSE;
        input.mi.dx = static_cast<LONG>((screen.x * 65535LL) / (width - 1));
        input.mi.dy = static_cast<LONG>((screen.y * 65535LL) / (height - 1));
        input.mi.dwFlags = MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_VIRTUALDESK;
    }
    inputs[0].mi.dwFlags |= MOUSEEVENTF_MOVE;
    inputs[1].mi.dwFlags |= MOUSEEVENTF_LEFTDOWN;
    inputs[2].mi.dwFlags |= MOUSEEVENTF_LEFTUP;
    ::SendInput(3, inputs, sizeof(INPUT));
    WaitUntilInputIsTaken();
}

void ClickCentre(HWND hwnd) {
    RECT box{};
    ::GetWindowRect(hwnd, &box);
    ClickAt({(box.left + box.right) / 2, (box.top + box.bottom) / 2});
}

void Activate(HWND form) {
    ::SetForegroundWindow(form);
    WaitUntil([&] { return ::GetForegroundWindow() == form; }, 3s);
}

void SetSystemDpi(DWORD dpi) {
    HKEY key = nullptr;
    ::RegCreateKeyExW(HKEY_CURRENT_USER, L"Control Panel\\Desktop", 0, nullptr, 0, KEY_SET_VALUE,
                      nullptr, &key, nullptr);
    ::RegSetValueExW(key, L"LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dpi),
                     sizeof dpi);
    ::RegCloseKey(key);
}

} // namespace testing_support
