#include "LaunchErrors.h"

#include <windows.h>

namespace testing_support {

namespace {

// The system's own text for an error, asked here and not of the launcher.
std::u16string SystemText(unsigned long error) {
    wchar_t* text = nullptr;
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::u16string result(reinterpret_cast<const char16_t*>(text), length);
    ::LocalFree(text);
    return result;
}

} // namespace

std::u16string FileErrorText(std::u16string_view verb, const std::filesystem::path& config,
                             unsigned long error) {
    // The system's text ends the sentence without its trailing spaces, line
    // breaks and full stops: "Access denied.\r\n" gives "Access denied".
    std::u16string reason = SystemText(error);
    while (!reason.empty() && (reason.back() == u' ' || reason.back() == u'\r' ||
                               reason.back() == u'\n' || reason.back() == u'.')) {
        reason.pop_back();
    }
    return u"Cannot " + std::u16string(verb) + u" file \"" + config.u16string() + u"\". " + reason;
}

} // namespace testing_support
