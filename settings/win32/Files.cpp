/*
 * Wraps Win32 path, write and open calls so that callers see whole results: a complete path or
 * none, all bytes flushed or false, an open file or an error code.
 */
#include "Files.h"

#include "WideText.h"

namespace settings::win32 {

std::u16string FullPath(const std::wstring& name) {
    const DWORD needed = ::GetFullPathNameW(name.c_str(), 0, nullptr, nullptr);
    std::wstring path(needed, L'\0');
    const DWORD length = ::GetFullPathNameW(name.c_str(), needed, path.data(), nullptr);
    // The first call counts the terminator, the second does not: 5, then 4 for "C:\a". A failure,
    // or a path that has since grown, gives an empty result.
    path.resize(length < needed ? length : 0);
    return FromWide(path);
}

bool WriteAll(HANDLE file, std::string_view bytes) {
    // One large WriteFile may report success with a short count when the
    // disk fills up, so every count is checked.
    while (!bytes.empty()) {
        // WriteFile takes a 32-bit count, so larger input goes out in pieces.
        const DWORD chunk =
            bytes.size() > 0x10000000 ? 0x10000000 : static_cast<DWORD>(bytes.size());
        DWORD written = 0;
        if (!::WriteFile(file, bytes.data(), chunk, &written, nullptr) || written == 0) {
            return false;
        }
        bytes.remove_prefix(written);
    }
    return ::FlushFileBuffers(file) != 0;
}

TUniqueFile OpenExisting(const std::wstring& path, DWORD access, DWORD share, DWORD& error) {
    TUniqueFile file;
    error = RetryWhileHeld([&]() -> DWORD {
        file.reset(::CreateFileW(path.c_str(), access, share, nullptr, OPEN_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL, nullptr));
        // The error is read right after the attempt, before another call can replace it.
        return file ? ERROR_SUCCESS : ::GetLastError();
    });
    return file;
}

} // namespace settings::win32
