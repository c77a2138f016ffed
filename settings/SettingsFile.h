#pragma once

#include "LaunchSettings.h"
#include "SettingsText.h"

#include <string_view>

namespace settings {

// The game reads its options from this file in its own folder, which is the
// launcher's current directory.
inline constexpr std::u16string_view kSettingsFileName = u"launcher.cfg";

// Replaces launcher.cfg with the line (each line of it ends in CR LF, in the
// ANSI code page). A launcher that lost its settings file must not quietly
// make a new one: a missing file, or one that cannot even be read, throws
// OpenFailure as reading it would. Throws TLaunchError; launcher.cfg is then
// unchanged.
void WriteSettingsFile(std::u16string_view line);

// Applies every option token of launcher.cfg to the settings. Throws before
// changing anything when the file cannot be opened.
void ReadSettingsFile(TLaunchSettings& settings);

// The text of launcher.cfg, read as it is asked for. Throws OpenFailure
// when the file cannot be opened.
TSettingsText ReadSettingsText();

} // namespace settings
