#pragma once

#include "LaunchSettings.h"

namespace testing_support {

// What the window shows before launcher.cfg is read: the first item of each
// list, every box clear. A function, so that tables of cases built at start
// may use it whatever the order their files are initialised in.
inline settings::TLaunchSettings ShownAtStart() {
    return {.Resolution = u"680x480", .Refresh = u"60 Гц"};
}

} // namespace testing_support
