/*
 * Reads whole files and converts text between UTF-16 and the ANSI code page through Win32. Probing
 * and reading share one open routine, so they fail alike. AnsiPieceLength finds a cut that leaves
 * two-byte characters whole for DecodeAnsi, and both conversions call the system twice, first for
 * the output size and then to fill a buffer of that size.
 */
#include "../Platform.h"
#include "../LaunchError.h"
#include "FileHandle.h"
#include "Files.h"
#include "WideText.h"

#include <windows.h>

#include <algorithm>
#include <climits>
#include <stdexcept>

namespace launch::win32 {

namespace {

// The conversions count in int; the callers cut longer texts into pieces.
int CheckedCount(size_t count) {
    // The conversion functions take a count of -1 to mean null-terminated text, so a wrapped size
    // must not reach them.
    if (count > static_cast<size_t>(INT_MAX)) {
        throw std::length_error("text piece too long to convert");
    }
    return static_cast<int>(count);
}

} // namespace

} // namespace launch::win32

namespace launch::platform {

using win32::FromWide;
using win32::SystemErrorText;
using win32::ToWide;
using win32::TUniqueFile;

namespace {

TUniqueFile OpenForReading(std::u16string_view name) {
    const std::wstring path = ToWide(name);
    // Readers may share it; a writer holding it open makes this open fail.
    DWORD error = 0;
    TUniqueFile file = win32::OpenExisting(path, GENERIC_READ, FILE_SHARE_READ, error);
    if (!file) {
        throw OpenFailure(win32::FullPath(path), SystemErrorText(error));
    }
    return file;
}

} // namespace

void ProbeFile(std::u16string_view name) {
    // The returned owner is a temporary, so the file is closed again at the end of this statement.
    OpenForReading(name);
}

std::string ReadWholeFile(std::u16string_view name) {
    const TUniqueFile file = OpenForReading(name);
    LARGE_INTEGER size{};
    ::GetFileSizeEx(file.get(), &size);
    // A read that stops short leaves zero bytes, which end the text.
    std::string bytes(static_cast<size_t>(size.QuadPart), '\0');
    size_t done = 0;
    while (done < bytes.size()) {
        const size_t left = bytes.size() - done;
        DWORD got = 0;
        // ReadFile counts in a DWORD and may deliver less than asked, so the rest is requested in
        // steps of at most 256 MiB until the buffer is full or nothing more comes.
        if (!::ReadFile(file.get(), bytes.data() + done,
                        left > 0x10000000 ? 0x10000000 : static_cast<DWORD>(left), &got, nullptr) ||
            got == 0) {
            break;
        }
        done += got;
    }
    return bytes;
}

size_t AnsiPieceLength(std::string_view bytes, size_t limit) {
    static const UINT maxCharSize = [] {
        CPINFO info{};
        return ::GetCPInfo(CP_ACP, &info) ? info.MaxCharSize : 2U;
    }();
    if (maxCharSize == 1 || limit >= bytes.size()) {
        return std::min(bytes.size(), limit);
    }
    // A trail byte may look like a lead byte, so characters are counted
    // from the start.
    size_t length = 0;
    while (length < bytes.size()) {
        const size_t next = length + (::IsDBCSLeadByte(static_cast<BYTE>(bytes[length])) ? 2 : 1);
        // The first character is taken even when it exceeds the limit, so that a caller's loop
        // moves on. With limit 3 and two two-byte characters, length stops at 2.
        if (next > limit && length > 0) {
            break;
        }
        length = next;
    }
    // A lead byte at the very end counts as two and would overrun the bytes.
    return std::min(length, bytes.size());
}

std::u16string DecodeAnsi(std::string_view bytes) {
    // MultiByteToWideChar treats a zero size as an error, so empty input returns before it.
    if (bytes.empty()) {
        return {};
    }
    const int size = win32::CheckedCount(bytes.size());
    const int length = ::MultiByteToWideChar(CP_ACP, 0, bytes.data(), size, nullptr, 0);
    std::wstring text(static_cast<size_t>(length), L'\0');
    ::MultiByteToWideChar(CP_ACP, 0, bytes.data(), size, text.data(), length);
    return FromWide(text);
}

std::string EncodeAnsi(std::u16string_view text) {
    if (text.empty()) {
        return {};
    }
    const std::wstring wide = ToWide(text);
    const int size = win32::CheckedCount(wide.size());
    const int length =
        ::WideCharToMultiByte(CP_ACP, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<size_t>(length), '\0');
    ::WideCharToMultiByte(CP_ACP, 0, wide.data(), size, bytes.data(), length, nullptr, nullptr);
    return bytes;
}

} // namespace launch::platform
