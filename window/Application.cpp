#include "Application.h"

#include "LaunchError.h"
#include "win32/WideText.h"

#include <exception>
#include <vector>

namespace window {

namespace {

std::wstring Utf8ToWide(const char* text) {
    const int length = ::MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
    std::wstring wide(static_cast<size_t>(length > 0 ? length : 1), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, text, -1, wide.data(), length);
    wide.resize(wide.size() - 1);
    return wide;
}

} // namespace

std::wstring ApplicationTitleOf(std::wstring_view executablePath) {
    const size_t slash = executablePath.find_last_of(L"\\/:");
    std::wstring title(slash == std::wstring_view::npos ? executablePath
                                                        : executablePath.substr(slash + 1));
    title = title.substr(0, title.find(L'.'));
    if (title.size() > 1) {
        ::CharLowerBuffW(title.data() + 1, static_cast<DWORD>(title.size() - 1));
    }
    return title;
}

std::wstring ExecutablePath() {
    std::vector<wchar_t> path(MAX_PATH);
    for (;;) {
        const DWORD length =
            ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length < path.size()) {
            return {path.data(), length};
        }
        path.resize(path.size() * 2);
    }
}

std::wstring ApplicationTitle() {
    return ApplicationTitleOf(ExecutablePath());
}

void ShowErrorReport(HWND fallbackOwner, std::wstring message) {
    // A sentence gets its full stop unless it already ends in one or in a
    // character below it (a space, a quotation mark, a parenthesis).
    if (!message.empty() && message.back() > L'.') {
        message += L'.';
    }
    HWND owner = ::GetActiveWindow();
    if (owner == nullptr) {
        owner = fallbackOwner;
    }
    ::MessageBoxW(owner, message.c_str(), ApplicationTitle().c_str(), MB_OK | MB_ICONERROR);
}

void RunEvent(HWND owner, const std::function<void()>& action) {
    try {
        action();
    } catch (const launch::TLaunchError& error) {
        ShowErrorReport(owner, launch::win32::ToWide(error.Message()));
    } catch (const std::exception& error) {
        ShowErrorReport(owner, Utf8ToWide(error.what()));
    }
}

} // namespace window
