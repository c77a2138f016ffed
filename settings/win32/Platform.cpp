// The settings file's reading and the ANSI code page on the Windows API.

#include "Platform.h"
#include "FileHandle.h"
#include "Files.h"
#include "LaunchError.h"
#include "Utf.h"
#include "WideText.h"

#include <windows.h>

#include <algorithm>
#include <climits>
#include <stdexcept>

namespace settings::platform {

namespace {

// The conversions count in int; the callers cut longer texts into pieces.
int CheckedCount(size_t count) {
    if (count > static_cast<size_t>(INT_MAX)) {
        throw std::length_error("text piece too long to convert");
    }
    return static_cast<int>(count);
}

HANDLE HandleOf(std::intptr_t handle) {
    return reinterpret_cast<HANDLE>(handle);
}

} // namespace

void CloseFile(std::intptr_t file) {
    ::CloseHandle(HandleOf(file));
}

TReadOnlyFile::TReadOnlyFile(std::u16string_view name) {
    const std::wstring path = win32::ToWide(name);
    // Readers may share it; a writer holding it open makes this open fail.
    DWORD error = 0;
    win32::TUniqueFile file = win32::OpenExisting(path, GENERIC_READ, FILE_SHARE_READ, error);
    LARGE_INTEGER size{};
    if (file && !::GetFileSizeEx(file.get(), &size)) {
        error = ::GetLastError();
        file.reset();
    }
    if (!file) {
        throw OpenFailure(win32::FullPath(path), win32::SystemErrorText(error));
    }
    left_ = static_cast<std::uint64_t>(size.QuadPart);
    file_.reset(reinterpret_cast<std::intptr_t>(file.release()));
}

std::string_view TReadOnlyFile::Read(std::span<char> buffer) {
    const auto want =
        static_cast<DWORD>(std::min<std::uint64_t>({buffer.size(), left_, 0x10000000}));
    if (want > 0 && !failed_) {
        DWORD got = 0;
        if (::ReadFile(HandleOf(file_.get()), buffer.data(), want, &got, nullptr) && got > 0) {
            left_ -= got;
            return {buffer.data(), got};
        }
        failed_ = true;
    }
    std::fill_n(buffer.data(), want, '\0');
    left_ -= want;
    return {buffer.data(), want};
}

size_t AnsiWholeLength(std::string_view bytes) {
    static const UINT maxCharSize = [] {
        CPINFO info{};
        return ::GetCPInfo(CP_ACP, &info) ? info.MaxCharSize : 2U;
    }();
    if (maxCharSize == 1) {
        return bytes.size();
    }
    // Windows 10 and later can make UTF-8 the ANSI code page, where no byte
    // is a DBCS lead byte.
    if (::GetACP() == CP_UTF8) {
        return Utf8WholeLength(bytes);
    }
    // A trail byte may look like a lead byte, so characters are counted
    // from the start.
    size_t length = 0;
    while (length < bytes.size()) {
        const size_t next = length + (::IsDBCSLeadByte(static_cast<BYTE>(bytes[length])) ? 2 : 1);
        if (next > bytes.size()) {
            break;
        }
        length = next;
    }
    return length;
}

std::u16string DecodeAnsi(std::string_view bytes) {
    if (bytes.empty()) {
        return {};
    }
    const int size = CheckedCount(bytes.size());
    const int length = ::MultiByteToWideChar(CP_ACP, 0, bytes.data(), size, nullptr, 0);
    std::wstring text(static_cast<size_t>(length), L'\0');
    ::MultiByteToWideChar(CP_ACP, 0, bytes.data(), size, text.data(), length);
    return win32::FromWide(text);
}

std::string EncodeAnsi(std::u16string_view text) {
    if (text.empty()) {
        return {};
    }
    const std::wstring wide = win32::ToWide(text);
    const int size = CheckedCount(wide.size());
    const int length =
        ::WideCharToMultiByte(CP_ACP, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<size_t>(length), '\0');
    ::WideCharToMultiByte(CP_ACP, 0, wide.data(), size, bytes.data(), length, nullptr, nullptr);
    return bytes;
}

} // namespace settings::platform
