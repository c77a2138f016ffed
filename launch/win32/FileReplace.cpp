// Replacing launcher.cfg in a folder that others may write to: the new
// content goes to a file of a name nobody else chose, which then takes the
// old file's place and keeps its attributes, security and streams.

#include "../LaunchError.h"
#include "../Platform.h"
#include "FileHandle.h"
#include "Files.h"
#include "WideText.h"

#include <windows.h>

#include <string>

namespace launch::platform {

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

// A new file beside the target, deleted again unless it was put in place.
class TTemporaryFile {
  public:
    TTemporaryFile() = default;
    TTemporaryFile(const TTemporaryFile&) = delete;
    TTemporaryFile& operator=(const TTemporaryFile&) = delete;
    ~TTemporaryFile() {
        handle_.reset();
        if (!name_.empty()) {
            ::DeleteFileW(name_.c_str());
        }
    }

    // Made with CREATE_NEW, which never opens what is there already and never
    // follows a link; a name that is taken is passed over for another. False,
    // with the system's error, when the folder allows no new file.
    bool Create(const std::wstring& target) {
        LARGE_INTEGER stamp{};
        ::QueryPerformanceCounter(&stamp);
        const std::wstring stem = target + L"." + Decimal(::GetCurrentProcessId()) + L".";
        for (unsigned attempt = 0; attempt < 100; ++attempt) {
            const std::wstring name =
                stem + Decimal(static_cast<ULONGLONG>(stamp.QuadPart) + attempt) + L".tmp";
            handle_.reset(::CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                        FILE_ATTRIBUTE_NORMAL, nullptr));
            if (handle_) {
                name_ = name;
                return true;
            }
            const DWORD error = ::GetLastError();
            // A folder of that name answers "access denied" as a locked folder does.
            const bool taken = error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS ||
                               ::GetFileAttributesW(name.c_str()) != INVALID_FILE_ATTRIBUTES;
            if (!taken) {
                ::SetLastError(error);
                return false;
            }
        }
        ::SetLastError(ERROR_FILE_EXISTS);
        return false;
    }

    bool Write(std::string_view bytes) {
        const bool written = win32::WriteAll(handle_.get(), bytes);
        handle_.reset();
        return written;
    }

    [[nodiscard]] const std::wstring& Name() const { return name_; }
    // It has become the target: nothing is left to delete.
    void Keep() { name_.clear(); }

  private:
    std::wstring name_;
    TUniqueFile handle_;
};

[[noreturn]] void ThrowCreateFailure(const std::wstring& target, DWORD error) {
    throw CreateFailure(win32::FullPath(target), win32::SystemErrorText(error));
}

// The old way, for a folder that allows no new file although the file itself
// may be written: cut the file and write it. A full disk then leaves it short.
void WriteInPlace(HANDLE present, std::string_view bytes) {
    LARGE_INTEGER start{};
    if (!::SetFilePointerEx(present, start, nullptr, FILE_BEGIN) || !::SetEndOfFile(present) ||
        !win32::WriteAll(present, bytes)) {
        throw WriteFailure();
    }
}

// What a launch must not take from the file: hidden and system stay, and
// the file counts as changed for backups.
void KeepAttributes(const std::wstring& target, DWORD before) {
    const DWORD kept = before & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                 FILE_ATTRIBUTE_NOT_CONTENT_INDEXED);
    const DWORD wanted = kept | FILE_ATTRIBUTE_ARCHIVE;
    const DWORD now = ::GetFileAttributesW(target.c_str());
    if (now != INVALID_FILE_ATTRIBUTES &&
        (now & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED |
                FILE_ATTRIBUTE_ARCHIVE)) != wanted) {
        ::SetFileAttributesW(target.c_str(), wanted);
    }
}

} // namespace

void ReplaceWholeFile(std::u16string_view name, std::string_view bytes) {
    // Wine's ReplaceFileW takes full paths only.
    const std::wstring target = win32::ToWide(win32::FullPath(win32::ToWide(name)));
    // Opening the present file as a sole writer fails exactly when it must not
    // be replaced (read-only, no access, in use), and keeps others out while
    // the new content is prepared.
    TUniqueFile present(::CreateFileW(target.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!present && ::GetLastError() != ERROR_FILE_NOT_FOUND) {
        ThrowCreateFailure(target, ::GetLastError());
    }
    TTemporaryFile temporary;
    if (!temporary.Create(target)) {
        const DWORD error = ::GetLastError();
        if (present && error == ERROR_ACCESS_DENIED) {
            WriteInPlace(present.get(), bytes);
            return;
        }
        ThrowCreateFailure(target, error);
    }
    if (!temporary.Write(bytes)) {
        throw WriteFailure();
    }
    if (!present) {
        if (!::MoveFileExW(temporary.Name().c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH)) {
            ThrowCreateFailure(target, ::GetLastError());
        }
        temporary.Keep();
        return;
    }
    BY_HANDLE_FILE_INFORMATION information{};
    ::GetFileInformationByHandle(present.get(), &information);
    present.reset();
    if (!::ReplaceFileW(target.c_str(), temporary.Name().c_str(), nullptr,
                        REPLACEFILE_IGNORE_MERGE_ERRORS | REPLACEFILE_IGNORE_ACL_ERRORS, nullptr,
                        nullptr)) {
        const DWORD error = ::GetLastError();
        // Here the old file is already gone and the new one still waits
        // under its own name: it must take the place all the same.
        const bool replacedGone = error == ERROR_UNABLE_TO_MOVE_REPLACEMENT ||
                                  error == ERROR_UNABLE_TO_MOVE_REPLACEMENT_2;
        if (!replacedGone || !::MoveFileExW(temporary.Name().c_str(), target.c_str(),
                                            MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
            ThrowCreateFailure(target, error);
        }
    }
    temporary.Keep();
    KeepAttributes(target, information.dwFileAttributes);
}

} // namespace launch::platform
