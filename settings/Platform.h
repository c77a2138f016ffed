#pragma once

// The system calls that reading and saving the settings file are made of.
// The Windows build uses the real file API and ANSI code page; the Linux
// build, which exists for fast tests, stands in Windows-1251 and the C
// library. What the steps are, and in which order, is decided above this.

#include "UniqueHandle.h"

#ifdef _WIN32
#include "KernelHandles.h"
#endif

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace settings::platform {

// What the system's refusal means to a reader or a saver of the file.
enum class TRefusal {
    NotFound, // no file of that name
    Exists,   // a new file's name is taken
    Denied,   // no access, or no new file allowed in the folder
    Held,     // another program has the file open for a moment
    Other,
};

// A call the system refused, with the system's own text for the player.
struct TRefused {
    TRefusal Refusal = TRefusal::Other;
    std::u16string Text;
};

// What a call that the system may refuse answers: its value, or the refusal
// for the caller to weigh.
template <typename T = std::monostate> class [[nodiscard]] TResult {
  public:
    // A call that gives nothing back answers `{}` when it succeeds.
    TResult() = default;
    TResult(T value) : answer_(std::move(value)) {} // NOLINT(google-explicit-constructor)
    TResult(TRefused refused)
        : answer_(std::move(refused)) {} // NOLINT(google-explicit-constructor)

    explicit operator bool() const { return answer_.index() == 0; }
    [[nodiscard]] bool Is(TRefusal refusal) const { return !*this && Refused().Refusal == refusal; }
    // Only when the call succeeded.
    T& operator*() { return *std::get_if<T>(&answer_); }
    T* operator->() { return std::get_if<T>(&answer_); }
    // Only when the system refused the call.
    [[nodiscard]] const TRefused& Refused() const { return *std::get_if<TRefused>(&answer_); }

  private:
    std::variant<T, TRefused> answer_;
};
using TDone = TResult<>;

// The sole owner of an open file: a Windows file handle, or a descriptor in
// the Linux build, whose owner is that build's own.
#ifdef _WIN32
using TFile = os::TUniqueFile;
#else
void CloseDescriptor(int descriptor);
int NoDescriptor();
using TFile = os::TUnique<int, CloseDescriptor, NoDescriptor>;
#endif

// Names are relative to the current directory, which is the game's folder.

// The full path of a name, for messages.
std::u16string FullPath(std::u16string_view name);

enum class TOpen {
    Read,  // an existing file; others may read it meanwhile, but not write it
    Write, // an existing file, read and written; nobody else may open it meanwhile
    // A new file for writing that nobody else may open; never opens what is
    // there already and never follows a link. Refused with Exists when the
    // name is taken by a file, with Denied when the folder allows no new
    // file, and (on Windows) when a folder has the name.
    CreateNew,
};
TResult<TFile> Open(std::u16string_view name, TOpen mode);
// Whether anything at all has the name.
bool NameTaken(std::u16string_view name);

TResult<std::uint64_t> SizeOf(const TFile& file);
// The next bytes, at most the buffer's size; none at the end.
TResult<size_t> Read(const TFile& file, std::span<char> buffer);
// All the bytes, or a refusal (a full disk among others).
TDone WriteAt(const TFile& file, std::uint64_t offset, std::string_view bytes);
TDone SetEnd(const TFile& file, std::uint64_t size);
TDone Flush(const TFile& file);
// The attributes a player may have set on the file it replaces (hidden,
// system); the new file counts as changed for backups.
TDone TakeAttributes(const TFile& from, const TFile& to);
// Gives the open file the name `newName` in its own folder, replacing what
// is there: a link itself, never what it points to. Windows refuses with
// Denied a rename over a file that someone holds.
TDone Rename(const TFile& file, std::u16string_view newName);
// Deletes a file of our own through its handle.
void Delete(TFile file) noexcept;
// Whether the open file is what the name in its folder holds, and not a
// file that a link of that name points to.
bool IsOwnFile(const TFile& file, std::u16string_view name);
// The system's text for a denied access.
std::u16string DeniedText();

// A file of the current folder.
struct TFolderEntry {
    std::u16string Name;
    bool Plain = false; // neither a folder nor read-only
    std::chrono::seconds SinceWritten{0};
};
// The files whose names begin with the prefix and end with the suffix;
// none when the folder cannot be listed.
std::vector<TFolderEntry> FindFiles(std::u16string_view prefix, std::u16string_view suffix);

std::uint32_t CurrentProcessId();
// False only when no process of that id is running; true for one that
// may not be looked at.
bool MayBeRunning(std::uint32_t processId);
// A number that differs from one call to the next.
std::uint64_t Stamp();
// Milliseconds on a clock that only goes forward.
std::uint64_t Ticks();
void Pause(std::chrono::milliseconds pause);

// Appends the text of the bytes in the ANSI code page, which hold no NUL,
// and answers how many of them it took: all when they are the `final` ones,
// else those that make whole characters; the rest begin a character that
// the bytes after them complete (some code pages have characters of two
// bytes, UTF-8 of up to four). Pieces of at most INT_MAX bytes.
size_t DecodeAnsi(std::string_view bytes, bool final, std::u16string& text);
// Characters the code page lacks become look-alikes or its default character.
std::string EncodeAnsi(std::u16string_view text);

} // namespace settings::platform
