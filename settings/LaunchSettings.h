#pragma once

#include <string>

namespace settings {

// The choices the window shows, as they pass between the window and the
// settings file within one event. Texts are kept exactly as typed or read.
struct TLaunchSettings {
    std::u16string Resolution;
    std::u16string Refresh;
    bool NoVideo = false;
    bool NoSound = false;
    bool Screenshots = false;
    bool CameraFlight = false;
    bool HudOff = false;
    bool LongNick = false;
    std::u16string Nick;

    bool operator==(const TLaunchSettings&) const = default;
};

} // namespace settings
