#pragma once

#include "Platform.h"
#include "UniqueHandle.h"

#include <windows.h>

namespace settings::win32 {

inline void CloseKernelHandle(HANDLE handle) {
    ::CloseHandle(handle);
}
inline void CloseSearch(HANDLE handle) {
    ::FindClose(handle);
}
// Files and searches say "none" with INVALID_HANDLE_VALUE, processes with
// null. A file has one owner type, the settings file's.
using TUniqueFile = platform::TFile;
using TUniqueSearch = TUnique<HANDLE, CloseSearch, platform::NoFile>;
using TUniqueProcess = TUnique<HANDLE, CloseKernelHandle>;

} // namespace settings::win32
