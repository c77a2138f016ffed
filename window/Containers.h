#pragma once

#include <windows.h>

namespace window {

// Window classes of the windows that hold other controls: panels with their
// etched frame, and the pages of the tab control. Both pass their children's
// notifications on to the top-level window, which handles every event.
inline constexpr wchar_t kPanelClass[] = L"TPanel";
inline constexpr wchar_t kTabSheetClass[] = L"TTabSheet";

void RegisterContainerClasses(HINSTANCE instance);

} // namespace window
