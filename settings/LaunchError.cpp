/*
 * Builds the exceptions whose text the player sees: open and create failures share one sentence
 * that ends in the system's trimmed reason, while a write failure has fixed words.
 */
#include "LaunchError.h"

#include "Utf.h"

namespace settings {

// The base is initialised before message_, so the UTF-8 copy for what() is made before the text is
// moved away.
TLaunchError::TLaunchError(std::u16string message)
    : std::runtime_error(EncodeUtf8(message)), message_(std::move(message)) {}

namespace {

TLaunchError FileFailure(std::u16string_view verb, std::u16string_view fullPath,
                         std::u16string_view systemText) {
    std::u16string message = u"Cannot ";
    message += verb;
    message += u" file \"";
    message += fullPath;
    message += u"\". ";
    message += TrimSystemText(systemText);
    return TLaunchError(std::move(message));
}

} // namespace

TLaunchError OpenFailure(std::u16string_view fullPath, std::u16string_view systemText) {
    return FileFailure(u"open", fullPath, systemText);
}

TLaunchError CreateFailure(std::u16string_view fullPath, std::u16string_view systemText) {
    return FileFailure(u"create", fullPath, systemText);
}

TLaunchError WriteFailure() {
    return TLaunchError(u"Stream write error");
}

std::u16string TrimSystemText(std::u16string_view text) {
    const auto last = text.find_last_not_of(u" \r\n.");
    // "Access is denied.\r\n" has its last kept character at 15, so 16 remain; a text of nothing
    // but trimmed characters, or an empty one, gives an empty result.
    return std::u16string(text.substr(0, last == std::u16string_view::npos ? 0 : last + 1));
}

} // namespace settings
