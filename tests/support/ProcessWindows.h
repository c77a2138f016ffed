#pragma once

#include <windows.h>

namespace testing_support {

enum class TVisibility { Any, Shown };

// The first top-level window of this class and caption (null: any caption)
// that belongs to the process; null when it has none.
HWND FindWindowOf(DWORD processId, const wchar_t* className, const wchar_t* caption,
                  TVisibility visibility = TVisibility::Any);

} // namespace testing_support
