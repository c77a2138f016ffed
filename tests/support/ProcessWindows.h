#pragma once

#include <windows.h>

#include <chrono>

namespace testing_support {

enum class TVisibility { Any, Shown };

// The first top-level window of this class and caption (null: any caption)
// that belongs to the process; null when it has none.
HWND FindWindowOf(DWORD processId, const wchar_t* className, const wchar_t* caption,
                  TVisibility visibility = TVisibility::Any);

// How long a window may take to answer a message.
inline constexpr std::chrono::milliseconds kAnswerLimit = std::chrono::seconds(60);

// Sends the message and gives the window's answer. Throws, naming the
// window's class and the message, when no answer comes within the limit: a
// window whose thread is held, by a message box among others, never hangs a
// test.
LRESULT Ask(HWND window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

} // namespace testing_support
