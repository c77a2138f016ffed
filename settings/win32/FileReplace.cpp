// Replacing launcher.cfg in a folder that others may write to, by a program
// that may be killed at any moment: the new content goes to a file of a name
// nobody else chose, which then takes the old one's place in one rename, so
// that the name always holds one whole file, the old or the new.

#include "FileHandle.h"
#include "Files.h"
#include "LaunchError.h"
#include "Platform.h"
#include "WideText.h"

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace settings::platform {

namespace {

using win32::TUniqueFile;

// std::to_wstring would bring the whole printf family into the executable.
std::wstring Decimal(ULONGLONG number) {
    std::wstring digits;
    do {
        digits.insert(digits.begin(), static_cast<wchar_t>(L'0' + number % 10));
        number /= 10;
    } while (number != 0);
    return digits;
}

// Temporary files are named <target>.<process id>.<number>.tmp.
std::wstring TemporaryStem(const std::wstring& target, DWORD processId) {
    return target + L"." + Decimal(processId) + L".";
}

// The process id in a name of that pattern, or nothing when the name is not
// exactly of it.
std::optional<DWORD> OwnerOfTemporary(std::wstring_view name, std::wstring_view targetName) {
    const auto digits = [&]() -> std::optional<ULONGLONG> {
        size_t count = 0;
        ULONGLONG value = 0;
        while (count < name.size() && count < 19 && name[count] >= L'0' && name[count] <= L'9') {
            value = value * 10 + (name[count] - L'0');
            ++count;
        }
        if (count == 0) {
            return std::nullopt;
        }
        name.remove_prefix(count);
        return value;
    };
    if (!name.starts_with(targetName) || name.substr(targetName.size(), 1) != L".") {
        return std::nullopt;
    }
    name.remove_prefix(targetName.size() + 1);
    const auto processId = digits();
    if (!processId || *processId > MAXDWORD || !name.starts_with(L".")) {
        return std::nullopt;
    }
    name.remove_prefix(1);
    if (!digits() || name != L".tmp") {
        return std::nullopt;
    }
    return static_cast<DWORD>(*processId);
}

// Whether the process may still be writing its temporary file. Ours is not:
// this process saves one file at a time, and a file of its id is left from
// an earlier save that could not delete it or from a dead process whose id
// it now has.
bool MayBeSaving(DWORD processId) {
    if (processId == ::GetCurrentProcessId()) {
        return false;
    }
    const win32::TUniqueProcess process(
        ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId));
    if (!process) {
        // Any other answer than "no such process" is a process we may not see.
        return ::GetLastError() != ERROR_INVALID_PARAMETER;
    }
    DWORD exitCode = 0;
    return ::GetExitCodeProcess(process.get(), &exitCode) == FALSE || exitCode == STILL_ACTIVE;
}

// A new file beside the target, deleted again unless it was put in place.
// It is held open, shared with nobody, from its creation to its end, and
// renamed and deleted through that handle, never by its name: under Wine,
// DeleteFileW on a name that someone turned into a symbolic link deletes
// the file the link points to.
class TTemporaryFile {
  public:
    TTemporaryFile() = default;
    TTemporaryFile(const TTemporaryFile&) = delete;
    TTemporaryFile& operator=(const TTemporaryFile&) = delete;
    ~TTemporaryFile() {
        if (handle_ && !kept_) {
            FILE_DISPOSITION_INFO remove{TRUE};
            ::SetFileInformationByHandle(handle_.get(), FileDispositionInfo, &remove,
                                         sizeof remove);
        }
    }

    // Made with CREATE_NEW, which never opens what is there already and never
    // follows a link; a name that is taken is passed over for another. Gives
    // 0 or the system's error: "access denied" when the folder allows no new
    // file.
    DWORD Create(const std::wstring& target) {
        LARGE_INTEGER stamp{};
        ::QueryPerformanceCounter(&stamp);
        const std::wstring stem = TemporaryStem(target, ::GetCurrentProcessId());
        for (unsigned attempt = 0; attempt < 100; ++attempt) {
            const std::wstring name =
                stem + Decimal(static_cast<ULONGLONG>(stamp.QuadPart) + attempt) + L".tmp";
            const DWORD error = win32::RetryWhileHeld([&]() -> DWORD {
                handle_.reset(::CreateFileW(name.c_str(), GENERIC_WRITE | DELETE, 0, nullptr,
                                            CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
                return handle_ ? 0 : ::GetLastError();
            });
            if (error == 0) {
                return 0;
            }
            // A folder of that name answers "access denied" as a locked folder does.
            const bool taken = error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS ||
                               ::GetFileAttributesW(name.c_str()) != INVALID_FILE_ATTRIBUTES;
            if (!taken) {
                return error;
            }
        }
        return ERROR_FILE_EXISTS;
    }

    // Hidden, system and not-indexed come from the file it replaces, and it
    // counts as changed for backups: set before it takes the name, so that
    // the name never holds the file without them. 0 or the system's error.
    DWORD TakeAttributesOf(HANDLE present) {
        BY_HANDLE_FILE_INFORMATION information{};
        if (!::GetFileInformationByHandle(present, &information)) {
            return ::GetLastError();
        }
        FILE_BASIC_INFO basic{}; // times of zero are left as they are
        basic.FileAttributes =
            (information.dwFileAttributes &
             (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED)) |
            FILE_ATTRIBUTE_ARCHIVE;
        return ::SetFileInformationByHandle(handle_.get(), FileBasicInfo, &basic, sizeof basic)
                   ? 0
                   : ::GetLastError();
    }

    bool Write(std::string_view bytes) { return win32::WriteAll(handle_.get(), bytes); }

    // Renames it within its folder to this name, replacing what is there (a
    // link itself, never what it points to). 0 or the system's error; a
    // rename over a file that someone holds is refused with "access denied"
    // on Windows.
    DWORD MoveTo(std::wstring_view fileName) {
        // A name without a folder renames the file within its own folder.
        std::vector<char> buffer(sizeof(FILE_RENAME_INFO) + fileName.size() * sizeof(wchar_t));
        auto* rename = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
        rename->ReplaceIfExists = TRUE;
        rename->FileNameLength = static_cast<DWORD>(fileName.size() * sizeof(wchar_t));
        fileName.copy(rename->FileName, fileName.size());
        return win32::RetryWhileHeld(
            [&]() -> DWORD {
                return ::SetFileInformationByHandle(handle_.get(), FileRenameInfo, rename,
                                                    static_cast<DWORD>(buffer.size()))
                           ? 0
                           : ::GetLastError();
            },
            true);
    }

    // It has taken the target's place: it stays when it is closed.
    void Keep() { kept_ = true; }

  private:
    TUniqueFile handle_;
    bool kept_ = false;
};

// Removes a name without touching any other file: a new file of our own
// takes the name, which replaces a link itself rather than what it points
// to, and is then deleted through its handle.
void RemoveName(const std::wstring& target, std::wstring_view fileName) {
    TTemporaryFile standIn;
    if (standIn.Create(target) == 0) {
        standIn.MoveTo(fileName);
    }
}

// Whether a file was last written at least a minute ago. A launcher in
// another Wine prefix or on another machine that shares the folder runs
// unseen by OpenProcess, but writes its temporary file within moments.
bool WrittenLongAgo(const FILETIME& written) {
    constexpr ULONGLONG kMinute = 60ULL * 10'000'000ULL; // in 100 ns
    FILETIME now{};
    ::GetSystemTimeAsFileTime(&now);
    const auto ticks = [](const FILETIME& time) {
        return (static_cast<ULONGLONG>(time.dwHighDateTime) << 32U) | time.dwLowDateTime;
    };
    return ticks(now) >= ticks(written) && ticks(now) - ticks(written) >= kMinute;
}

// Launchers killed in the middle of a save leave their temporary files
// behind; these go once their owner has ended and they have lain untouched
// for a minute, and one that cannot go now goes with a later save. Folders
// and read-only files are passed over: they are no leftovers of ours.
void RemoveLeftovers(const std::wstring& target) {
    const std::wstring_view targetName = win32::LastNameOf(target);
    WIN32_FIND_DATAW found{};
    const win32::TUniqueSearch search(::FindFirstFileW((target + L".*.tmp").c_str(), &found));
    if (!search) {
        return;
    }
    do {
        const auto owner = OwnerOfTemporary(found.cFileName, targetName);
        if (owner &&
            (found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) == 0 &&
            WrittenLongAgo(found.ftLastWriteTime) && !MayBeSaving(*owner)) {
            RemoveName(target, found.cFileName);
        }
    } while (::FindNextFileW(search.get(), &found));
}

[[noreturn]] void ThrowCreateFailure(const std::wstring& target, DWORD error) {
    throw CreateFailure(win32::FullPath(target), win32::SystemErrorText(error));
}

bool SetEnd(HANDLE file, size_t size) {
    LARGE_INTEGER position{};
    position.QuadPart = static_cast<LONGLONG>(size);
    return ::SetFilePointerEx(file, position, nullptr, FILE_BEGIN) && ::SetEndOfFile(file);
}

bool WriteAt(HANDLE file, size_t offset, std::string_view bytes) {
    LARGE_INTEGER position{};
    position.QuadPart = static_cast<LONGLONG>(offset);
    return ::SetFilePointerEx(file, position, nullptr, FILE_BEGIN) && win32::WriteAll(file, bytes);
}

// For a folder that allows no new file although the file itself may be
// written. A zero byte ends the text for every reader, so that wherever a
// kill comes the file reads as the whole old line or the whole new one: a
// longer line first takes the room beyond the old end, two zero bytes after
// the old line meanwhile, so that a full disk shows before anything old is
// overwritten; then one write puts the new line over the old, followed by a
// zero byte where a longer old line goes on; the end is set last.
void WriteInPlace(HANDLE present, std::string_view bytes) {
    constexpr size_t kGap = 2;
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(present, &size)) {
        throw WriteFailure();
    }
    const auto old = static_cast<size_t>(size.QuadPart);
    if (bytes.size() > old + kGap && !(WriteAt(present, old, std::string(kGap, '\0')) &&
                                       WriteAt(present, old + kGap, bytes.substr(old + kGap)))) {
        SetEnd(present, old);
        throw WriteFailure();
    }
    std::string head(bytes.substr(0, old + kGap));
    if (head.size() < old) {
        head.push_back('\0');
    }
    if (!WriteAt(present, 0, head) || !SetEnd(present, bytes.size()) ||
        !::FlushFileBuffers(present)) {
        throw WriteFailure();
    }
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

// Whether the open file is what its name in its folder holds, and not a
// file that a link in its place points to. Under Wine a host's symbolic
// link looks like a plain file, but its final path names the file it
// points to. A folder that is itself reached through a link is no concern.
bool IsOwnFile(HANDLE file, const std::wstring& target) {
    const std::wstring folderName =
        target.substr(0, target.size() - win32::LastNameOf(target).size());
    const TUniqueFile folder(::CreateFileW(folderName.c_str(), FILE_READ_ATTRIBUTES,
                                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                           nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS,
                                           nullptr));
    if (!folder) {
        return false;
    }
    std::wstring expected = FinalPathOf(folder.get());
    const std::wstring actual = FinalPathOf(file);
    if (expected.empty() || actual.empty()) {
        return false;
    }
    if (expected.back() != L'\\') {
        expected += L'\\';
    }
    expected += win32::LastNameOf(target);
    return ::CompareStringOrdinal(expected.c_str(), static_cast<int>(expected.size()),
                                  actual.c_str(), static_cast<int>(actual.size()),
                                  TRUE) == CSTR_EQUAL;
}

// Writing in place goes through a link to whatever it points to, which may
// be any file the player can write: a linked launcher.cfg is refused as a
// file the launcher may not write.
void WriteInPlaceUnlessLinked(HANDLE present, const std::wstring& target, std::string_view bytes) {
    if (!IsOwnFile(present, target)) {
        ThrowCreateFailure(target, ERROR_ACCESS_DENIED);
    }
    WriteInPlace(present, bytes);
}

} // namespace

void ReplaceWholeFile(std::u16string_view name, std::string_view bytes) {
    const std::wstring target = win32::ToWide(win32::FullPath(win32::ToWide(name)));
    RemoveLeftovers(target);
    // Opening the present file as its sole writer fails exactly when it must
    // not be replaced (read-only, no access, in use), and keeps other
    // launchers out while the new content is prepared.
    DWORD error = 0;
    TUniqueFile present = win32::OpenExisting(target, GENERIC_READ | GENERIC_WRITE, 0, error);
    if (!present && error != ERROR_FILE_NOT_FOUND) {
        ThrowCreateFailure(target, error);
    }
    TTemporaryFile temporary;
    error = temporary.Create(target);
    if (error != 0) {
        if (present && error == ERROR_ACCESS_DENIED) {
            WriteInPlaceUnlessLinked(present.get(), target, bytes);
            return;
        }
        ThrowCreateFailure(target, error);
    }
    if (present) {
        error = temporary.TakeAttributesOf(present.get());
        if (error != 0) {
            ThrowCreateFailure(target, error);
        }
    }
    if (!temporary.Write(bytes)) {
        throw WriteFailure();
    }
    // Nobody may rename over a file that is held open without leave to delete it.
    present.reset();
    error = temporary.MoveTo(win32::LastNameOf(target));
    if (error == ERROR_ACCESS_DENIED) {
        // A folder may refuse the rename while the file itself may be
        // written: one with the sticky bit, where the file is another
        // user's. The temporary file goes again when this returns.
        DWORD reopened = 0;
        present = win32::OpenExisting(target, GENERIC_READ | GENERIC_WRITE, 0, reopened);
        if (present) {
            WriteInPlaceUnlessLinked(present.get(), target, bytes);
            return;
        }
    }
    if (error != 0) {
        ThrowCreateFailure(target, error);
    }
    temporary.Keep();
}

} // namespace settings::platform
