// Linux stand-ins for the Windows calls, so the core can be tested natively:
// Windows-1251 plays the ANSI code page, strerror the system text, and
// renames and deletions go by the name the open file has.

#include "Platform.h"
#include "Utf.h"

#include <array>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace settings::platform {

namespace {

// Windows-1251, bytes 0x80-0xFF; 0x98 is unassigned and maps to U+0098.
constexpr std::array<char16_t, 64> kHighHalf{
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409,
    0x2039, 0x040A, 0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0,
    0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB,
    0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6,
    0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457};

// Maps one byte in three ranges: ASCII stands for itself, 0x80 to 0xBF go through the table, and
// from 0xC0 on the characters follow Unicode's order, so 0xE0 gives 0x0410 + 0x20 = U+0430.
char16_t DecodeByte(unsigned char byte) {
    if (byte < 0x80) {
        return byte;
    }
    if (byte >= 0xC0) {
        return static_cast<char16_t>(0x0410 + (byte - 0xC0));
    }
    return kHighHalf[byte - 0x80];
}

std::string NativeName(std::u16string_view name) {
    return EncodeUtf8(name);
}

std::u16string SystemText(int error) {
    return DecodeUtf8(std::strerror(error));
}

// Sorts an errno value into the kinds of refusal that callers tell apart. The system's text is
// kept in each case, so an error that stays Other can still be explained.
TRefused RefusalOf(int error) {
    TRefused refused{TRefusal::Other, SystemText(error)};
    switch (error) {
    case ENOENT:
        refused.Refusal = TRefusal::NotFound;
        break;
    case EEXIST:
        refused.Refusal = TRefusal::Exists;
        break;
    case EACCES:
    case EPERM:
        refused.Refusal = TRefusal::Denied;
        break;
    default:
        break;
    }
    return refused;
}

// For calls that return 0 on success. It reads errno, so the call has to be made directly in the
// argument, with nothing after it that could change errno.
TDone Check(int result) {
    if (result != 0) {
        return RefusalOf(errno);
    }
    return {};
}

// The name an open file has now, found through the system's list of this
// process's open files: Linux renames and deletes only by name.
std::string NameOf(const TFile& file) {
    const std::string link = "/proc/self/fd/" + std::to_string(file.get());
    std::string name(PATH_MAX, '\0');
    const ssize_t length = ::readlink(link.c_str(), name.data(), name.size());
    // readlink writes no terminating NUL, so its result is the only measure of the length. On
    // failure the name becomes empty, and a rename or unlink with it is refused.
    name.resize(length > 0 ? static_cast<size_t>(length) : 0);
    return name;
}

TResult<struct stat> StatusOf(const TFile& file) {
    struct stat status {};
    if (::fstat(file.get(), &status) != 0) {
        return RefusalOf(errno);
    }
    return status;
}

} // namespace

void CloseDescriptor(int descriptor) {
    ::close(descriptor);
}

int NoDescriptor() {
    return -1;
}

// Puts the current directory before the name, which must therefore be relative. When the directory
// can't be had, the name comes back as it was given.
std::u16string FullPath(std::u16string_view name) {
    std::string cwd(4096, '\0');
    if (getcwd(cwd.data(), cwd.size()) == nullptr) {
        return std::u16string(name);
    }
    cwd.resize(std::strlen(cwd.c_str()));
    std::u16string path = DecodeUtf8(cwd);
    // The root directory already ends in a slash and must not get a second one.
    if (path.empty() || path.back() != u'/') {
        path += u'/';
    }
    return path + std::u16string(name);
}

// Linux has no sharing modes: others may open the file meanwhile.
TResult<TFile> Open(std::u16string_view name, TOpen mode) {
    int flags = O_RDONLY;
    if (mode == TOpen::Write) {
        // There is no O_TRUNC here: the old content stays until WriteAt or SetEnd changes it.
        flags = O_RDWR;
    } else if (mode == TOpen::CreateNew) {
        // O_EXCL makes the check and the creation one step: if the name is taken, even by a
        // dangling link, the open fails with EEXIST, which RefusalOf reports as Exists.
        flags = O_WRONLY | O_CREAT | O_EXCL;
    }
    TFile file(::open(NativeName(name).c_str(), flags | O_CLOEXEC, 0666));
    if (!file) {
        return RefusalOf(errno);
    }
    return file;
}

bool NameTaken(std::u16string_view name) {
    struct stat status {};
    // lstat looks at a link itself, so a link whose target is gone still counts as taking the
    // name.
    return ::lstat(NativeName(name).c_str(), &status) == 0;
}

TResult<std::uint64_t> SizeOf(const TFile& file) {
    TResult<struct stat> status = StatusOf(file);
    if (!status) {
        return status.Refused();
    }
    return static_cast<std::uint64_t>(status->st_size);
}

// May give fewer bytes than the buffer holds, and 0 at the end of the file, so a caller that needs
// them all has to loop. Only a read interrupted by a signal is repeated here.
TResult<size_t> Read(const TFile& file, std::span<char> buffer) {
    for (;;) {
        const ssize_t got = ::read(file.get(), buffer.data(), buffer.size());
        if (got >= 0) {
            return static_cast<size_t>(got);
        }
        if (errno != EINTR) {
            return RefusalOf(errno);
        }
    }
}

// Succeeds only once every byte is written. pwrite may take just a part: if 4 of 10 bytes go in at
// offset 100, the next round writes the other 6 at 104. After a refusal, the earlier parts stay
// written.
TDone WriteAt(const TFile& file, std::uint64_t offset, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written =
            ::pwrite(file.get(), bytes.data(), bytes.size(), static_cast<off_t>(offset));
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written < 0) {
            return RefusalOf(errno);
        }
        // Without progress the loop would never end, so a write of nothing is reported as a full
        // disk.
        if (written == 0) {
            return RefusalOf(ENOSPC);
        }
        bytes.remove_prefix(static_cast<size_t>(written));
        offset += static_cast<std::uint64_t>(written);
    }
    return {};
}

// Cuts the file at this size, or lengthens it with zero bytes.
TDone SetEnd(const TFile& file, std::uint64_t size) {
    return Check(::ftruncate(file.get(), static_cast<off_t>(size)));
}

TDone Flush(const TFile& file) {
    return Check(::fsync(file.get()));
}

TDone TakeAttributes(const TFile& from, const TFile& to) {
    TResult<struct stat> status = StatusOf(from);
    if (!status) {
        return status.Refused();
    }
    // The mask drops the file type from st_mode and keeps the permission, set-id and sticky bits.
    // Owner and times are not carried over.
    return Check(::fchmod(to.get(), status->st_mode & 07777));
}

// rename puts the file in the place of one that already has the new name, in one step, so others
// see either the old file or the new one.
TDone Rename(const TFile& file, std::u16string_view newName) {
    return Check(::rename(NameOf(file).c_str(), NativeName(newName).c_str()));
}

// The name is looked up through the descriptor, so the file must still be open when it is
// unlinked.
void Delete(TFile file) noexcept {
    ::unlink(NameOf(file).c_str());
}

// True when the name still leads to the very file that is open. Device and inode together identify
// it, whatever it was called when opened; a symbolic link to it doesn't count, as lstat sees the
// link and not a regular file.
bool IsOwnFile(const TFile& file, std::u16string_view name) {
    struct stat named {};
    if (::lstat(NativeName(name).c_str(), &named) != 0 || !S_ISREG(named.st_mode)) {
        return false;
    }
    TResult<struct stat> open = StatusOf(file);
    return open && named.st_dev == open->st_dev && named.st_ino == open->st_ino;
}

std::u16string DeniedText() {
    return SystemText(EACCES);
}

std::vector<TFolderEntry> FindFiles(std::u16string_view prefix, std::u16string_view suffix) {
    std::vector<TFolderEntry> entries;
    const std::unique_ptr<DIR, int (*)(DIR*)> folder(::opendir("."), ::closedir);
    if (!folder) {
        return entries;
    }
    const auto now = std::chrono::system_clock::now();
    while (const dirent* found = ::readdir(folder.get())) {
        // Bytes that are not UTF-8 turn into U+FFFD here, so encoding the name again gives
        // different bytes, and the comparison below drops the entry.
        std::u16string name = DecodeUtf8(found->d_name);
        struct stat status {};
        // A name that is no UTF-8 is none of ours.
        if (EncodeUtf8(name) != found->d_name || !name.starts_with(prefix) ||
            !name.ends_with(suffix) || ::lstat(found->d_name, &status) != 0) {
            continue;
        }
        const auto written = std::chrono::system_clock::from_time_t(status.st_mtime);
        // The flag is set only for a regular file with its owner's write bit. The age is in whole
        // seconds, and is negative if the file's time lies ahead of the clock.
        entries.push_back({std::move(name),
                           S_ISREG(status.st_mode) && (status.st_mode & S_IWUSR) != 0,
                           std::chrono::duration_cast<std::chrono::seconds>(now - written)});
    }
    return entries;
}

std::uint32_t CurrentProcessId() {
    return static_cast<std::uint32_t>(::getpid());
}

bool MayBeRunning(std::uint32_t processId) {
    // To kill, 0 means the caller's own process group, and a number above INT_MAX would turn into
    // a negative one, which addresses groups too. Neither can name a single process.
    if (processId == 0 || processId > static_cast<std::uint32_t>(INT_MAX)) {
        return false;
    }
    // Signal 0 delivers nothing and only checks that the process can be signalled. EPERM means
    // that it exists but belongs to someone else.
    return ::kill(static_cast<pid_t>(processId), 0) == 0 || errno == EPERM;
}

std::uint64_t Stamp() {
    return static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

// Milliseconds of a clock that never goes back. Its starting point is arbitrary, so only the
// difference between two values has a meaning.
std::uint64_t Ticks() {
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                          std::chrono::steady_clock::now().time_since_epoch())
                                          .count());
}

void Pause(std::chrono::milliseconds pause) {
    std::this_thread::sleep_for(pause);
}

// Windows-1251 has one byte for every character.
size_t DecodeAnsi(std::string_view bytes, bool /*final*/, std::u16string& text) {
    for (const char byte : bytes) {
        text += DecodeByte(static_cast<unsigned char>(byte));
    }
    return bytes.size();
}

std::string EncodeAnsi(std::u16string_view text) {
    std::string bytes;
    bytes.reserve(text.size());
    for (const char16_t unit : text) {
        if (unit < 0x80) {
            bytes += static_cast<char>(unit);
            continue;
        }
        // Stays when no byte decodes to this unit. Units are looked up one by one, so a surrogate
        // pair gives two question marks.
        char byte = '?';
        for (unsigned candidate = 0; candidate < 256; ++candidate) {
            // Searching through DecodeByte keeps both directions in agreement: U+0430 is found at
            // 0xE0, the byte that decodes to it.
            if (DecodeByte(static_cast<unsigned char>(candidate)) == unit) {
                byte = static_cast<char>(candidate);
                break;
            }
        }
        bytes += byte;
    }
    return bytes;
}

} // namespace settings::platform
