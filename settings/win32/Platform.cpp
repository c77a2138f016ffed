// The settings file's system calls and the ANSI code page on the Windows API.

#include "Platform.h"
#include "FileTime.h"
#include "KernelHandles.h"
#include "Paths.h"
#include "WideText.h"

#include <windows.h>

#include <algorithm>
#include <array>
#include <optional>

namespace settings::platform {

namespace {

TRefused RefusalOf(DWORD error) {
    TRefused refused{TRefusal::Other, os::SystemErrorText(error)};
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
        refused.Refusal = TRefusal::NotFound;
        break;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        refused.Refusal = TRefusal::Exists;
        break;
    case ERROR_ACCESS_DENIED:
        refused.Refusal = TRefusal::Denied;
        break;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        refused.Refusal = TRefusal::Held;
        break;
    default:
        break;
    }
    return refused;
}

TRefused LastRefusal() {
    return RefusalOf(::GetLastError());
}

TDone Check(BOOL succeeded) {
    if (succeeded == FALSE) {
        return LastRefusal();
    }
    return {};
}

// The path Windows resolves an open file or folder to; empty when it cannot
// tell.
std::wstring FinalPathOf(HANDLE handle) {
    std::wstring path(MAX_PATH, L'\0');
    DWORD length =
        ::GetFinalPathNameByHandleW(handle, path.data(), static_cast<DWORD>(path.size()), 0);
    if (length >= path.size()) {
        path.resize(length);
        length =
            ::GetFinalPathNameByHandleW(handle, path.data(), static_cast<DWORD>(path.size()), 0);
    }
    path.resize(length < path.size() ? length : 0);
    return path;
}

} // namespace

std::u16string FullPath(std::u16string_view name) {
    const std::wstring wide = os::ToWide(name);
    const DWORD needed = ::GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    std::wstring path(needed, L'\0');
    const DWORD length = ::GetFullPathNameW(wide.c_str(), needed, path.data(), nullptr);
    path.resize(length < needed ? length : 0);
    return os::FromWide(path);
}

TResult<TFile> Open(std::u16string_view name, TOpen mode) {
    DWORD access = GENERIC_READ;
    DWORD share = FILE_SHARE_READ;
    DWORD disposition = OPEN_EXISTING;
    if (mode == TOpen::Write) {
        access = GENERIC_READ | GENERIC_WRITE;
        share = 0;
    } else if (mode == TOpen::CreateNew) {
        // Delete access, to delete it again through its own handle.
        access = GENERIC_WRITE | DELETE;
        share = 0;
        disposition = CREATE_NEW;
    }
    TFile file(::CreateFileW(os::ToWide(name).c_str(), access, share, nullptr, disposition,
                             FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
        return LastRefusal();
    }
    return file;
}

bool NameTaken(std::u16string_view name) {
    return ::GetFileAttributesW(os::ToWide(name).c_str()) != INVALID_FILE_ATTRIBUTES;
}

TResult<std::uint64_t> SizeOf(const TFile& file) {
    LARGE_INTEGER size{};
    if (::GetFileSizeEx(file.get(), &size) == FALSE) {
        return LastRefusal();
    }
    return static_cast<std::uint64_t>(size.QuadPart);
}

TResult<size_t> Read(const TFile& file, std::span<char> buffer) {
    const auto want = static_cast<DWORD>(std::min<size_t>(buffer.size(), 0x10000000));
    DWORD got = 0;
    if (::ReadFile(file.get(), buffer.data(), want, &got, nullptr) == FALSE) {
        return LastRefusal();
    }
    return size_t{got};
}

TDone WriteAt(const TFile& file, std::uint64_t offset, std::string_view bytes) {
    // One large WriteFile may report success with a short count when the
    // disk fills up, so every count is checked.
    while (!bytes.empty()) {
        const auto chunk = static_cast<DWORD>(std::min<size_t>(bytes.size(), 0x10000000));
        // On a file opened for plain writing, the offset says where the write goes.
        OVERLAPPED at{};
        at.Offset = static_cast<DWORD>(offset);
        at.OffsetHigh = static_cast<DWORD>(offset >> 32U);
        DWORD written = 0;
        if (::WriteFile(file.get(), bytes.data(), chunk, &written, &at) == FALSE) {
            return LastRefusal();
        }
        if (written == 0) {
            return RefusalOf(ERROR_DISK_FULL);
        }
        bytes.remove_prefix(written);
        offset += written;
    }
    return {};
}

TDone SetEnd(const TFile& file, std::uint64_t size) {
    LARGE_INTEGER end{};
    end.QuadPart = static_cast<LONGLONG>(size);
    if (::SetFilePointerEx(file.get(), end, nullptr, FILE_BEGIN) == FALSE) {
        return LastRefusal();
    }
    return Check(::SetEndOfFile(file.get()));
}

TDone Flush(const TFile& file) {
    return Check(::FlushFileBuffers(file.get()));
}

TDone TakeAttributes(const TFile& from, const TFile& to) {
    BY_HANDLE_FILE_INFORMATION information{};
    if (::GetFileInformationByHandle(from.get(), &information) == FALSE) {
        return LastRefusal();
    }
    FILE_BASIC_INFO basic{}; // times of zero are left as they are
    basic.FileAttributes =
        (information.dwFileAttributes &
         (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED)) |
        FILE_ATTRIBUTE_ARCHIVE;
    return Check(::SetFileInformationByHandle(to.get(), FileBasicInfo, &basic, sizeof basic));
}

TDone Rename(const TFile& file, std::u16string_view newName) {
    // A name without a folder renames the file within its own folder.
    std::vector<char> buffer(sizeof(FILE_RENAME_INFO) + newName.size() * sizeof(wchar_t));
    auto* rename = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
    rename->ReplaceIfExists = TRUE;
    rename->FileNameLength = static_cast<DWORD>(newName.size() * sizeof(wchar_t));
    std::copy(newName.begin(), newName.end(), rename->FileName);
    return Check(::SetFileInformationByHandle(file.get(), FileRenameInfo, rename,
                                              static_cast<DWORD>(buffer.size())));
}

void Delete(TFile file) noexcept {
    FILE_DISPOSITION_INFO remove{TRUE};
    ::SetFileInformationByHandle(file.get(), FileDispositionInfo, &remove, sizeof remove);
}

// Under Wine a host's symbolic link looks like a plain file, but its final
// path names the file it points to. A folder that is itself reached through
// a link is no concern.
bool IsOwnFile(const TFile& file, std::u16string_view name) {
    const std::wstring path = os::ToWide(FullPath(name));
    const std::wstring_view fileName = os::LastNameOf(path);
    const std::wstring folderName = path.substr(0, path.size() - fileName.size());
    const TFile folder(::CreateFileW(folderName.c_str(), FILE_READ_ATTRIBUTES,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                     nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!folder) {
        return false;
    }
    std::wstring expected = FinalPathOf(folder.get());
    const std::wstring actual = FinalPathOf(file.get());
    if (expected.empty() || actual.empty()) {
        return false;
    }
    if (expected.back() != L'\\') {
        expected += L'\\';
    }
    expected += fileName;
    return ::CompareStringOrdinal(expected.c_str(), static_cast<int>(expected.size()),
                                  actual.c_str(), static_cast<int>(actual.size()),
                                  TRUE) == CSTR_EQUAL;
}

std::u16string DeniedText() {
    return os::SystemErrorText(ERROR_ACCESS_DENIED);
}

std::vector<TFolderEntry> FindFiles(std::u16string_view prefix, std::u16string_view suffix) {
    std::vector<TFolderEntry> entries;
    const std::wstring pattern = os::ToWide(prefix) + L"*" + os::ToWide(suffix);
    WIN32_FIND_DATAW found{};
    const os::TUniqueSearch search(::FindFirstFileW(pattern.c_str(), &found));
    if (!search) {
        return entries;
    }
    FILETIME now{};
    ::GetSystemTimeAsFileTime(&now);
    do {
        TFolderEntry entry{os::FromWide(found.cFileName)};
        entry.Plain =
            (found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) == 0;
        const auto since =
            static_cast<LONGLONG>(os::Ticks100ns(now) - os::Ticks100ns(found.ftLastWriteTime));
        entry.SinceWritten = std::chrono::seconds(since / 10'000'000);
        if (entry.Name.starts_with(prefix) && entry.Name.ends_with(suffix)) {
            entries.push_back(std::move(entry));
        }
    } while (::FindNextFileW(search.get(), &found));
    return entries;
}

std::uint32_t CurrentProcessId() {
    return ::GetCurrentProcessId();
}

bool MayBeRunning(std::uint32_t processId) {
    const os::TUniqueProcess process(
        ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId));
    if (!process) {
        // Any other answer than "no such process" is a process we may not see.
        return ::GetLastError() != ERROR_INVALID_PARAMETER;
    }
    DWORD exitCode = 0;
    return ::GetExitCodeProcess(process.get(), &exitCode) == FALSE || exitCode == STILL_ACTIVE;
}

std::uint64_t Stamp() {
    LARGE_INTEGER stamp{};
    ::QueryPerformanceCounter(&stamp);
    return static_cast<std::uint64_t>(stamp.QuadPart);
}

std::uint64_t Ticks() {
    return ::GetTickCount64();
}

void Pause(std::chrono::milliseconds pause) {
    ::Sleep(static_cast<DWORD>(pause.count()));
}

namespace {

// The ANSI code page as the reader needs it, asked of the system once.
struct TAnsiCodePage {
    // Windows 10 and later can make UTF-8 the ANSI code page.
    bool Utf8 = false;
    // Each byte's character where every character is one byte, as in most
    // code pages: the file then decodes with one look-up per byte.
    std::optional<std::array<char16_t, 256>> Table;
};

TAnsiCodePage AskAnsiCodePage() {
    TAnsiCodePage codePage;
    codePage.Utf8 = ::GetACP() == CP_UTF8;
    CPINFO info{};
    if (::GetCPInfo(CP_ACP, &info) && info.MaxCharSize == 1) {
        std::array<char, 256> bytes{};
        std::array<wchar_t, 256> wide{};
        for (size_t byte = 0; byte < bytes.size(); ++byte) {
            bytes[byte] = static_cast<char>(byte);
        }
        if (::MultiByteToWideChar(CP_ACP, 0, bytes.data(), 256, wide.data(), 256) == 256) {
            codePage.Table.emplace();
            std::copy(wide.begin(), wide.end(), codePage.Table->begin());
        }
    }
    return codePage;
}

// How many of the bytes make whole characters of a code page of longer
// characters; the rest begin one that the bytes after them complete.
size_t WholeCharacters(const TAnsiCodePage& codePage, std::string_view bytes) {
    if (codePage.Utf8) {
        // A sequence that the end cuts begins among the last three bytes;
        // a byte that begins none counts as whole.
        for (size_t back = 1; back <= std::min<size_t>(3, bytes.size()); ++back) {
            const auto byte = static_cast<unsigned char>(bytes[bytes.size() - back]);
            if ((byte & 0xC0) != 0x80) {
                const size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
                return length > back ? bytes.size() - back : bytes.size();
            }
        }
        return bytes.size();
    }
    // A trail byte may look like a lead byte: characters are counted from
    // the start.
    size_t whole = 0;
    while (whole < bytes.size()) {
        const size_t next = whole + (::IsDBCSLeadByte(static_cast<BYTE>(bytes[whole])) ? 2 : 1);
        if (next > bytes.size()) {
            break;
        }
        whole = next;
    }
    return whole;
}

} // namespace

size_t DecodeAnsi(std::string_view bytes, bool final, std::u16string& text) {
    static const TAnsiCodePage codePage = AskAnsiCodePage();
    if (codePage.Table) {
        const size_t at = text.size();
        text.resize(at + bytes.size());
        for (size_t i = 0; i < bytes.size(); ++i) {
            text[at + i] = (*codePage.Table)[static_cast<unsigned char>(bytes[i])];
        }
        return bytes.size();
    }
    const size_t whole = final ? bytes.size() : WholeCharacters(codePage, bytes);
    if (whole == 0) {
        return 0;
    }
    const int size = static_cast<int>(whole);
    const int length = ::MultiByteToWideChar(CP_ACP, 0, bytes.data(), size, nullptr, 0);
    std::wstring wide(static_cast<size_t>(length), L'\0');
    ::MultiByteToWideChar(CP_ACP, 0, bytes.data(), size, wide.data(), length);
    text += os::FromWide(wide);
    return whole;
}

std::string EncodeAnsi(std::u16string_view text) {
    if (text.empty()) {
        return {};
    }
    const std::wstring wide = os::ToWide(text);
    const int size = static_cast<int>(wide.size());
    const int length =
        ::WideCharToMultiByte(CP_ACP, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<size_t>(length), '\0');
    ::WideCharToMultiByte(CP_ACP, 0, wide.data(), size, bytes.data(), length, nullptr, nullptr);
    return bytes;
}

} // namespace settings::platform
