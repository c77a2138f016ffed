/*
 * Gives file handles an owning type for which INVALID_HANDLE_VALUE, not null, means none.
 */
#pragma once

#include "UniqueHandle.h"

#include <windows.h>

namespace launch::win32 {

inline HANDLE NoFile() {
    return INVALID_HANDLE_VALUE;
}
inline void CloseFile(HANDLE handle) {
    ::CloseHandle(handle);
}
using TUniqueFile = TUnique<HANDLE, CloseFile, NoFile>;

} // namespace launch::win32
