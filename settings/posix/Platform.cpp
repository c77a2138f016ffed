// Linux stand-ins for the Windows file layer, so the core can be tested
// natively: Windows-1251 plays the ANSI code page, strerror the system text.

#include "Platform.h"
#include "LaunchError.h"
#include "UniqueHandle.h"
#include "Utf.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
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

// Every byte has a result: ASCII passes through, 0xC0-0xFF run in step with the Cyrillic letters
// from U+0410 to U+044F (0xC6 gives U+0416), and only 0x80-0xBF need the table, at index 0 to 63.
char16_t DecodeByte(unsigned char byte) {
    if (byte < 0x80) {
        return byte;
    }
    if (byte >= 0xC0) {
        return static_cast<char16_t>(0x0410 + (byte - 0xC0));
    }
    return kHighHalf[byte - 0x80];
}

std::u16string SystemText(int error) {
    return DecodeUtf8Strict(std::strerror(error)).value_or(u"Unknown error");
}

std::u16string FullPath(std::u16string_view name) {
    std::string cwd(4096, '\0');
    if (getcwd(cwd.data(), cwd.size()) == nullptr) {
        return std::u16string(name);
    }
    // The buffer was filled with zeros to its full 4096 bytes, so it is cut at the terminator
    // before decoding.
    cwd.resize(std::strlen(cwd.c_str()));
    std::u16string path = DecodeUtf8Strict(cwd).value_or(u"");
    // The root directory already ends in a slash and must not get a second one.
    if (path.empty() || path.back() != u'/') {
        path += u'/';
    }
    return path + std::u16string(name);
}

std::string NativeName(std::u16string_view name) {
    return EncodeUtf8(name);
}

// Descriptor 0 is a valid one, so the empty state has to be -1.
int NoDescriptor() {
    return -1;
}
void CloseDescriptor(int fd) {
    ::close(fd);
}
using TDescriptor = TUnique<int, CloseDescriptor, NoDescriptor>;

// A short write continues with the bytes that remain, and an interrupted one is repeated. Empty
// input succeeds without a system call.
bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        // A count of zero is a failure too, otherwise the loop could spin without progress.
        if (written <= 0) {
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

} // namespace

TReadOnlyFile::TReadOnlyFile(std::u16string_view name) {
    TDescriptor file(::open(NativeName(name).c_str(), O_RDONLY | O_CLOEXEC));
    struct stat status {};
    if (!file || ::fstat(file.get(), &status) != 0) {
        throw OpenFailure(FullPath(name), SystemText(errno));
    }
    // The size at opening fixes how many bytes Read hands out in total, even if the file changes
    // later.
    left_ = static_cast<std::uint64_t>(status.st_size);
    // Ownership moves only after fstat has succeeded; until then the local owner closes the
    // descriptor when the constructor throws.
    file_.reset(file.release());
}

void CloseFile(std::intptr_t file) {
    CloseDescriptor(static_cast<int>(file));
}

// Gives at most one buffer of the bytes still due, and an empty view once none are. If a file of
// 10 bytes shrinks to 6, a buffer of 8 first yields 6 bytes, then 4 zero bytes.
std::string_view TReadOnlyFile::Read(std::span<char> buffer) {
    const auto want = static_cast<size_t>(std::min<std::uint64_t>(buffer.size(), left_));
    while (want > 0 && !failed_) {
        const ssize_t got = ::read(static_cast<int>(file_.get()), buffer.data(), want);
        if (got > 0) {
            left_ -= static_cast<std::uint64_t>(got);
            return {buffer.data(), static_cast<size_t>(got)};
        }
        // Only an interrupted read is tried again. An early end or any other error sticks, so
        // later calls go straight to the zero filling.
        failed_ = got == 0 || errno != EINTR;
    }
    std::fill_n(buffer.data(), want, '\0');
    left_ -= want;
    return {buffer.data(), want};
}

void ReplaceWholeFile(std::u16string_view name, std::string_view bytes) {
    const std::string target = NativeName(name);
    // Opening for writing makes a file that may not be written fail here, although a rename needs
    // rights on the folder only. A missing file is fine.
    const TDescriptor present(::open(target.c_str(), O_RDWR | O_CLOEXEC));
    if (!present && errno != ENOENT) {
        throw CreateFailure(FullPath(name), SystemText(errno));
    }
    // A name nobody else chose: O_EXCL never opens what is there already and
    // never follows a link.
    std::string temporary;
    TDescriptor out(-1);
    // A taken name moves the number on by one, up to 100 tries; any other error ends the search at
    // once.
    for (unsigned attempt = 0; attempt < 100 && !out; ++attempt) {
        temporary = target + "." + std::to_string(::getpid()) + "." +
                    std::to_string(::time(nullptr) + attempt) + ".tmp";
        out = TDescriptor(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
        if (!out && errno != EEXIST) {
            break;
        }
    }
    if (!out) {
        // Saved at once, because the calls that build the message may change errno.
        const int error = errno;
        // A folder that allows no new file: the file itself is cut and written.
        if (present && error == EACCES) {
            // Nothing has been read through this descriptor, so its offset is still 0 and the new
            // bytes start at the beginning.
            if (::ftruncate(present.get(), 0) != 0 || !WriteAll(present.get(), bytes)) {
                throw WriteFailure();
            }
            return;
        }
        throw CreateFailure(FullPath(name), SystemText(error));
    }
    // The data is flushed before the rename, so that the name is not given to content still
    // waiting to reach the disk.
    const bool written = WriteAll(out.get(), bytes) && ::fsync(out.get()) == 0;
    // The close comes first so that it also runs after a failed write, and release keeps the owner
    // from closing again. An error reported only at closing counts as a failed write.
    if (::close(out.release()) != 0 || !written) {
        ::unlink(temporary.c_str());
        throw WriteFailure();
    }
    // Both names lie in the same folder, so the rename swaps the file in one step and replaces a
    // link itself.
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        throw CreateFailure(FullPath(name), SystemText(error));
    }
}

size_t AnsiWholeLength(std::string_view bytes) {
    // Windows-1251 has one byte for every character.
    return bytes.size();
}

std::u16string DecodeAnsi(std::string_view bytes) {
    static const auto kTable = [] {
        std::array<char16_t, 256> table{};
        for (unsigned byte = 0; byte < table.size(); ++byte) {
            table[byte] = DecodeByte(static_cast<unsigned char>(byte));
        }
        return table;
    }();
    std::u16string text(bytes.size(), u'\0');
    for (size_t i = 0; i < bytes.size(); ++i) {
        // Plain char may be signed, and a negative value would index outside the table.
        text[i] = kTable[static_cast<unsigned char>(bytes[i])];
    }
    return text;
}

std::string EncodeAnsi(std::u16string_view text) {
    std::string bytes;
    bytes.reserve(text.size());
    for (const char16_t unit : text) {
        if (unit < 0x80) {
            bytes += static_cast<char>(unit);
            continue;
        }
        char byte = '?';
        // Searches the decoding backwards: U+0416 is found at 0xC6. A unit with no byte stays '?',
        // and a surrogate pair becomes two of them, since each unit is looked up alone.
        for (unsigned candidate = 0; candidate < 256; ++candidate) {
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
