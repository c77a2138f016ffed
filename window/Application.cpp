#include "Application.h"

#include "LaunchError.h"
#include "Paths.h"
#include "Utf.h"
#include "WideText.h"

#include <exception>
#include <new>
#include <vector>

namespace window {

namespace {

// The message of the failure being handled.
std::wstring CurrentFailureText() {
    try {
        throw;
    } catch (const settings::TLaunchError& error) {
        return os::ToWide(error.Message());
    } catch (const std::bad_alloc&) {
        return L"Out of memory";
    } catch (const std::exception& error) {
        return os::ToWide(settings::DecodeUtf8(error.what()));
    } catch (...) {
        return L"Unknown failure";
    }
}

void ShowReportBox(HWND fallbackOwner, const wchar_t* text, const wchar_t* caption) {
    HWND owner = ::GetActiveWindow();
    if (owner == nullptr) {
        owner = fallbackOwner;
    }
    // A quit already asked for would end the box's own message loop at
    // once, before the player could read it; it is asked for again after.
    MSG quit{};
    const bool quitting = ::PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) != FALSE;
    ::MessageBoxW(owner, text, caption, MB_OK | MB_ICONERROR);
    if (quitting) {
        ::PostQuitMessage(static_cast<int>(quit.wParam));
    }
}

} // namespace

std::wstring ApplicationTitleOf(std::wstring_view executablePath) {
    std::wstring title(os::LastNameOf(executablePath));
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

std::wstring ReportText(std::wstring message) {
    if (!message.empty() && message.back() > L'.') {
        message += L'.';
    }
    return message;
}

void ShowErrorReport(HWND fallbackOwner, const std::wstring& message) {
    ShowReportBox(fallbackOwner, ReportText(message).c_str(), ApplicationTitle().c_str());
}

void ReportCurrentFailure(HWND fallbackOwner) noexcept {
    try {
        ShowErrorReport(fallbackOwner, CurrentFailureText());
    } catch (...) {
        // Not even the report's texts could be made: memory has run out.
        ShowReportBox(fallbackOwner, L"Out of memory.", nullptr);
    }
}

} // namespace window
