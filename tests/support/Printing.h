/*
 * Prints launch settings as one braced line, with the text fields converted to UTF-8.
 */
#pragma once

#include "LaunchSettings.h"
#include "Utf.h"

#include <ostream>
#include <string>

// Readable failure output for settings.
namespace settings {

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// TLaunchSettings.
inline void PrintTo(const TLaunchSettings& s, std::ostream* os) {
    *os << "{Resolution=\"" << EncodeUtf8(s.Resolution) << "\" Refresh=\"" << EncodeUtf8(s.Refresh)
        << "\" NoVideo=" << s.NoVideo << " NoSound=" << s.NoSound
        << " Screenshots=" << s.Screenshots << " CameraFlight=" << s.CameraFlight
        << " HudOff=" << s.HudOff << " LongNick=" << s.LongNick << " Nick=\"" << EncodeUtf8(s.Nick)
        << "\"}";
}

} // namespace settings
