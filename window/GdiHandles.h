#pragma once

#include "win32/UniqueHandle.h"

#include <windows.h>

namespace window {

using launch::win32::TUnique;
using TUniqueFont = TUnique<HFONT, ::DeleteObject>;
using TUniqueBitmap = TUnique<HBITMAP, ::DeleteObject>;
using TUniqueIcon = TUnique<HICON, ::DestroyIcon>;

} // namespace window
