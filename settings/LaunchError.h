#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace settings {

// A failure whose message is shown to the player as it stands.
class TLaunchError : public std::runtime_error {
  public:
    explicit TLaunchError(std::u16string message);
    [[nodiscard]] const std::u16string& Message() const { return message_; }

  private:
    std::u16string message_;
};

// "Cannot open file "<path>". <reason>"
TLaunchError OpenFailure(std::u16string_view fullPath, std::u16string_view systemText);
// "Cannot create file "<path>". <reason>"
TLaunchError CreateFailure(std::u16string_view fullPath, std::u16string_view systemText);
// "Stream write error"
TLaunchError WriteFailure();

// The system's error text loses its trailing spaces, line breaks and full
// stops so that it reads as the end of our own sentence.
std::u16string TrimSystemText(std::u16string_view text);

} // namespace settings
