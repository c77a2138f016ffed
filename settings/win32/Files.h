#pragma once

#include "FileHandle.h"

#include <windows.h>

#include <string>
#include <string_view>

namespace settings::win32 {

// A path's last name, after its last backslash; all of it without one.
inline std::wstring_view LastNameOf(std::wstring_view path) {
    return path.substr(path.find_last_of(L'\\') + 1);
}

// The full path of a name relative to the current directory.
std::u16string FullPath(const std::wstring& name);

// Writes all the bytes at the file's current position and flushes them;
// false when the disk refused any.
bool WriteAll(HANDLE file, std::string_view bytes);

// Scanners, indexers and backup tools open new and changed files for a
// moment. Runs the attempt (which gives 0 or the system's error) again while
// it fails with a sharing or lock violation, for about a second in all, and
// gives its last result. With `deniedIsHold` an "access denied" counts as a
// hold too: Windows answers so when a rename meets a file someone holds.
template <typename TAttempt> DWORD RetryWhileHeld(TAttempt attempt, bool deniedIsHold = false) {
    constexpr ULONGLONG kPatienceMs = 1000;
    constexpr DWORD kPauseMs = 20;
    const ULONGLONG deadline = ::GetTickCount64() + kPatienceMs;
    for (;;) {
        const DWORD error = attempt();
        const bool held = error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION ||
                          (deniedIsHold && error == ERROR_ACCESS_DENIED);
        if (!held || ::GetTickCount64() >= deadline) {
            return error;
        }
        ::Sleep(kPauseMs);
    }
}

// Opens an existing file, retrying while another program briefly holds it.
// Invalid, with the system's error in `error`, when it cannot be opened.
TUniqueFile OpenExisting(const std::wstring& path, DWORD access, DWORD share, DWORD& error);

} // namespace settings::win32
