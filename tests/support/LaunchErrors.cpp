#include "LaunchErrors.h"

#include "win32/WideText.h"

namespace testing_support {

std::u16string FileErrorText(std::u16string_view verb, const std::filesystem::path& config,
                             unsigned long error) {
    return u"Cannot " + std::u16string(verb) + u" file \"" + config.u16string() + u"\". " +
           launch::TrimSystemText(launch::win32::SystemErrorText(error));
}

} // namespace testing_support
