#pragma once

#include "LaunchSettings.h"

#include <string_view>

namespace settings {

// The game reads its options from this file in its own folder, which is the
// launcher's current directory.
inline constexpr std::u16string_view kSettingsFileName = u"launcher.cfg";

// Replaces launcher.cfg with the line (each line of it ends in CR LF, in the
// ANSI code page). Throws TLaunchError; launcher.cfg is then unchanged.
void WriteSettingsFile(std::u16string_view line);

// Throws the TLaunchError that ReadSettingsFile would when launcher.cfg
// cannot be opened for reading, without reading it.
void CheckSettingsFile();

// Applies every option token of launcher.cfg to the settings. Throws before
// changing anything when the file cannot be opened.
void ReadSettingsFile(TLaunchSettings& settings);

} // namespace settings
