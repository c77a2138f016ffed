#pragma once

#include "UniqueHandle.h"

#include <windows.h>

namespace settings::win32 {

inline HANDLE NoFile() {
    return INVALID_HANDLE_VALUE;
}
inline void CloseKernelHandle(HANDLE handle) {
    ::CloseHandle(handle);
}
inline void CloseSearch(HANDLE handle) {
    ::FindClose(handle);
}
// Files and searches say "none" with INVALID_HANDLE_VALUE, processes with null.
using TUniqueFile = TUnique<HANDLE, CloseKernelHandle, NoFile>;
using TUniqueSearch = TUnique<HANDLE, CloseSearch, NoFile>;
using TUniqueProcess = TUnique<HANDLE, CloseKernelHandle>;

} // namespace settings::win32
