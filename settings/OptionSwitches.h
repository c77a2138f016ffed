#pragma once

#include "LaunchSettings.h"

#include <array>
#include <string_view>

namespace settings {

// The game's on/off options, in the order the option line lists them. The
// line carries each as " //" and its word; reading finds the word anywhere
// in a token, slashes or not.
struct TOptionSwitch {
    std::u16string_view Word;
    bool TLaunchSettings::*Flag;
};

inline constexpr std::array kOptionSwitches{
    TOptionSwitch{u"nomovies", &TLaunchSettings::NoVideo},
    TOptionSwitch{u"nosound", &TLaunchSettings::NoSound},
    TOptionSwitch{u"ALLOWSCREENSHOTS", &TLaunchSettings::Screenshots},
    TOptionSwitch{u"MANUALCAMERA", &TLaunchSettings::CameraFlight},
    TOptionSwitch{u"NOHUD", &TLaunchSettings::HudOff},
};

} // namespace settings
