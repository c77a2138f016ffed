#pragma once

#include <windows.h>

namespace os {

// A FILETIME as one number of 100-nanosecond ticks.
inline ULONGLONG Ticks100ns(const FILETIME& time) {
    return (static_cast<ULONGLONG>(time.dwHighDateTime) << 32U) | time.dwLowDateTime;
}

} // namespace os
