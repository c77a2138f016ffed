#pragma once

// Owners of the kernel's handles. They are declared on void*, which HANDLE
// is, so that the settings core can hold a file without windows.h.

#include "UniqueHandle.h"

#include <cstdint>

namespace os {

void CloseKernelHandle(void* handle);
void CloseSearch(void* handle);
// INVALID_HANDLE_VALUE.
inline void* InvalidHandle() {
    return reinterpret_cast<void*>(std::intptr_t{-1}); // NOLINT(performance-no-int-to-ptr)
}

// Files and searches say "none" with INVALID_HANDLE_VALUE, processes with null.
using TUniqueFile = TUnique<void*, CloseKernelHandle, InvalidHandle>;
using TUniqueSearch = TUnique<void*, CloseSearch, InvalidHandle>;
using TUniqueProcess = TUnique<void*, CloseKernelHandle>;

} // namespace os
