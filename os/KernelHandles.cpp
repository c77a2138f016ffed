/*
 * Releases handles for the owner types; searches need FindClose, not CloseHandle.
 */
#include "KernelHandles.h"

#include <windows.h>

namespace os {

void CloseKernelHandle(void* handle) {
    ::CloseHandle(handle);
}

void CloseSearch(void* handle) {
    ::FindClose(handle);
}

} // namespace os
