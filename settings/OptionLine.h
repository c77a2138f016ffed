#pragma once

#include "LaunchSettings.h"

#include <string>

namespace settings {

// The game's option line for these settings, e.g.
// "/W1024 /H768 /REFRESH:75 //nosound /HOST /NAME:Gizmo".
std::u16string ComposeOptionLine(const TLaunchSettings& settings);

} // namespace settings
