#pragma once

#include "LaunchSettings.h"

#include <string>
#include <string_view>

namespace launch {

// The game reads its options from this file in its own folder, which is the
// launcher's current directory.
inline constexpr std::u16string_view kSettingsFileName = u"launcher.cfg";

// Replaces launcher.cfg with the line (each line of it ends in CR LF, in the
// ANSI code page). Throws TLaunchError; launcher.cfg is then unchanged.
void WriteSettingsFile(std::u16string_view line);

// The text of launcher.cfg, its lines joined by CR LF. Throws TLaunchError
// when the file cannot be opened.
std::u16string ReadSettingsText();

// Throws the TLaunchError that ReadSettingsText would when launcher.cfg
// cannot be opened for reading, without reading it.
void CheckSettingsFile();

// Applies every option token of launcher.cfg to the settings. Throws before
// changing anything when the file cannot be opened.
void ReadSettingsFile(TLaunchSettings& settings);

} // namespace launch
