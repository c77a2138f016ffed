#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace launch::win32 {

// The full path of a name relative to the current directory.
std::u16string FullPath(const std::wstring& name);

// Writes all the bytes and flushes them; false when the disk refused any.
bool WriteAll(HANDLE file, std::string_view bytes);

} // namespace launch::win32
