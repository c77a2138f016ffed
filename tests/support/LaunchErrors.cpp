#include "LaunchErrors.h"

#include "WideText.h"

namespace testing_support {

std::u16string FileErrorText(std::u16string_view verb, const std::filesystem::path& config,
                             unsigned long error) {
    // The system's text ends the sentence without its trailing spaces, line
    // breaks and full stops: "Access denied.\r\n" gives "Access denied".
    std::u16string reason = settings::win32::SystemErrorText(error);
    while (!reason.empty() && (reason.back() == u' ' || reason.back() == u'\r' ||
                               reason.back() == u'\n' || reason.back() == u'.')) {
        reason.pop_back();
    }
    return u"Cannot " + std::u16string(verb) + u" file \"" + config.u16string() + u"\". " + reason;
}

} // namespace testing_support
