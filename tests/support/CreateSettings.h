#pragma once

// launcher.cfg made for a test where there is none. The launcher itself
// never makes it: its save refuses a missing file.

#include <string_view>

namespace testing_support {

// Saves the line as the launcher's save does, creating launcher.cfg when
// there is none, and throws the save's TLaunchError.
void CreateSettingsFile(std::u16string_view line);

} // namespace testing_support
