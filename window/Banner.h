#pragma once

#include "GdiHandles.h"

namespace window {

// The banner picture from the executable's resources, decoded by stb_image
// into an opaque bitmap of its own size.
TUniqueBitmap LoadBanner(HINSTANCE instance);

} // namespace window
