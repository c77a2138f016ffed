#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace window {

// Hands a request to the Windows shell with the default verb: a program is
// started, a web address opened in the default browser. The texts reach the
// shell whole; what the shell makes of the request is its own affair.
void ShellStart(HWND owner, std::wstring_view file, std::wstring_view parameters,
                std::wstring_view directory, int showMode);

// The folder of a file's full path: everything before the last backslash,
// which a drive root such as C:\ keeps.
std::wstring FolderOf(std::wstring_view path);

// The folder of the launcher's own executable.
std::wstring ExecutableFolder();

} // namespace window
