#pragma once

#include "UniqueHandle.h"

#include <windows.h>

namespace os {

inline void CloseKernelHandle(HANDLE handle) {
    ::CloseHandle(handle);
}
inline void CloseSearch(HANDLE handle) {
    ::FindClose(handle);
}
inline HANDLE InvalidHandle() {
    return INVALID_HANDLE_VALUE;
}
// Searches say "none" with INVALID_HANDLE_VALUE, processes with null. Files
// have the one owner type of the settings file's system calls.
using TUniqueSearch = TUnique<HANDLE, CloseSearch, InvalidHandle>;
using TUniqueProcess = TUnique<HANDLE, CloseKernelHandle>;

} // namespace os
