/*
 * Fetches the system's message for an error code as UTF-16 text.
 */
#include "WideText.h"

#include "UniqueHandle.h"

#include <windows.h>

namespace os {

namespace {

void ReleaseLocal(wchar_t* memory) {
    ::LocalFree(memory);
}

} // namespace

std::u16string SystemErrorText(unsigned long error) {
    wchar_t* buffer = nullptr;
    // With ALLOCATE_BUFFER the system stores a pointer through this argument, hence the cast.
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    // Owned before the conversion, so the buffer is freed even if that throws.
    const TUnique<wchar_t*, ReleaseLocal> owned(buffer);
    return length != 0 ? FromWide({owned.get(), length}) : std::u16string{};
}

} // namespace os
