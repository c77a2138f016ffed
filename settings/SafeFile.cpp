// The new content goes to a file of a name nobody else chose, which then
// takes the old one's place in one rename, so that the name always holds
// one whole file, the old or the new. Where the folder allows no new file
// or refuses the rename, the file is written in place, in steps that leave
// the old line or the new one wherever a kill comes.

#include "SafeFile.h"

#include "LaunchError.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace settings {

namespace {

using namespace std::chrono_literals;
using platform::TFile;
using platform::TOpen;
using platform::TRefusal;
using platform::TSystemError;

// One step of reading or saving, passed on by reference, so that the
// weighing and the retry around every step are compiled once.
class TStep {
  public:
    template <typename TCall>
    TStep(const TCall& call) // NOLINT(google-explicit-constructor): steps are written as lambdas
        : call_(&call), run_([](const void* call) { (*static_cast<const TCall*>(call))(); }) {}
    void operator()() const { run_(call_); }

  private:
    const void* call_;
    void (*run_)(const void*);
};

// Takes the step and hands back the system's refusal, if any, to be weighed.
std::optional<TSystemError> Attempt(TStep step) {
    try {
        step();
        return std::nullopt;
    } catch (const TSystemError& error) {
        return error;
    }
}

// Scanners, indexers and backup tools open new and changed files for a
// moment. Takes the step again while the system refuses it as held, for
// about a second in all. With `deniedIsHold` a denial counts as a hold too:
// Windows answers so when a rename meets a file that someone holds.
void RetryWhileHeld(TStep step, bool deniedIsHold = false) {
    constexpr std::uint64_t kPatienceMs = 1000;
    std::uint64_t deadline = 0;
    for (;;) {
        try {
            step();
            return;
        } catch (const TSystemError& error) {
            const bool held = error.Refusal() == TRefusal::Held ||
                              (deniedIsHold && error.Refusal() == TRefusal::Denied);
            if (deadline == 0) {
                deadline = platform::Ticks() + kPatienceMs;
            }
            if (!held || platform::Ticks() >= deadline) {
                throw;
            }
        }
        platform::Pause(20ms);
    }
}

// New files are named <target>.<process id>.<number>.tmp.
std::u16string NewFileName(std::u16string_view target, std::uint32_t processId,
                           std::uint64_t number) {
    // std::to_string would bring the whole printf family into the executable.
    const auto decimal = [](std::uint64_t value) {
        std::u16string digits;
        do {
            digits.insert(digits.begin(), static_cast<char16_t>(u'0' + value % 10));
            value /= 10;
        } while (value != 0);
        return digits;
    };
    return std::u16string(target) + u"." + decimal(processId) + u"." + decimal(number) + u".tmp";
}

// The process id in a name of that pattern, or nothing when the name is not
// exactly of it.
std::optional<std::uint32_t> OwnerOfTemporary(std::u16string_view name,
                                              std::u16string_view target) {
    const auto digits = [&]() -> std::optional<std::uint64_t> {
        size_t count = 0;
        std::uint64_t value = 0;
        while (count < name.size() && count < 19 && name[count] >= u'0' && name[count] <= u'9') {
            value = value * 10 + (name[count] - u'0');
            ++count;
        }
        if (count == 0) {
            return std::nullopt;
        }
        name.remove_prefix(count);
        return value;
    };
    if (!name.starts_with(target) || name.substr(target.size(), 1) != u".") {
        return std::nullopt;
    }
    name.remove_prefix(target.size() + 1);
    const auto processId = digits();
    if (!processId || *processId > UINT32_MAX || !name.starts_with(u".")) {
        return std::nullopt;
    }
    name.remove_prefix(1);
    if (!digits() || name != u".tmp") {
        return std::nullopt;
    }
    return static_cast<std::uint32_t>(*processId);
}

// A new file beside the target, deleted again unless it is closed first. It
// is held open, shared with nobody, from its creation to its end, and
// renamed and deleted through that handle: under Wine, deleting a name that
// someone turned into a symbolic link deletes the file the link points to.
struct TNewFile {
    // A name that is taken is passed over for another. Refused with Denied
    // when the folder allows no new file.
    explicit TNewFile(std::u16string_view target) {
        const std::uint32_t processId = platform::CurrentProcessId();
        const std::uint64_t stamp = platform::Stamp();
        std::optional<TSystemError> taken;
        for (unsigned attempt = 0; attempt < 100; ++attempt) {
            const std::u16string name = NewFileName(target, processId, stamp + attempt);
            taken = Attempt(
                [&] { RetryWhileHeld([&] { File = platform::Open(name, TOpen::CreateNew); }); });
            if (!taken) {
                return;
            }
            // A folder of that name is refused as a locked folder is.
            if (taken->Refusal() != TRefusal::Exists && !platform::NameTaken(name)) {
                break;
            }
        }
        throw *taken;
    }
    TNewFile(const TNewFile&) = delete;
    TNewFile& operator=(const TNewFile&) = delete;
    TNewFile(TNewFile&&) = default;
    ~TNewFile() {
        if (File) {
            platform::Delete(std::move(File));
        }
    }

    // Takes this name in its folder, replacing what is there.
    void Rename(std::u16string_view newName) {
        RetryWhileHeld([&] { platform::Rename(File, newName); }, true);
    }

    TFile File;
};

// Removes a name without touching any other file: a new file of our own
// takes the name, which replaces a link itself rather than what it points
// to, and is then deleted. One that cannot go now goes with a later save.
void RemoveName(std::u16string_view target, std::u16string_view name) {
    (void)Attempt([&] {
        TNewFile standIn(target);
        standIn.Rename(name);
    });
}

// Whether the process may still be writing its new file. Ours is not: this
// process saves one file at a time, and a file of its id is left from an
// earlier save that could not delete it or from a dead process whose id it
// now has.
bool MayBeSaving(std::uint32_t processId) {
    return processId != platform::CurrentProcessId() && platform::MayBeRunning(processId);
}

// Launchers killed in the middle of a save leave their new files behind;
// these go once their owner has ended and they have lain untouched for a
// minute. A launcher in another Wine prefix or on another machine that
// shares the folder runs unseen, but writes its file within moments.
// Folders and read-only files are passed over: they are no leftovers of ours.
void RemoveLeftovers(std::u16string_view target) {
    for (const auto& found : platform::FindFiles(std::u16string(target) + u".", u".tmp")) {
        const auto owner = OwnerOfTemporary(found.Name, target);
        if (owner && found.Plain && found.SinceWritten >= 1min && !MayBeSaving(*owner)) {
            RemoveName(target, found.Name);
        }
    }
}

// For a folder that allows no new file although the file itself may be
// written. A zero byte ends the text for every reader, so that wherever a
// kill comes the file reads as the whole old line or the whole new one: a
// longer line first takes the room beyond the old end, two zero bytes after
// the old line meanwhile, so that a full disk shows before anything old is
// overwritten; then one write puts the new line over the old, followed by a
// zero byte where a longer old line goes on; the end is set last. Each step
// reaches the disk before the next, so that a power cut keeps their order.
// Writing in place goes through a link to whatever it points to, which may
// be any file the player can write: a linked file is refused as one the
// launcher may not write.
void WriteInPlace(const TFile& present, std::u16string_view target, std::string_view bytes) {
    if (!platform::IsOwnFile(present, target)) {
        throw TSystemError(TRefusal::Denied, platform::DeniedText());
    }
    constexpr size_t kGap = 2;
    const auto refused = Attempt([&] {
        const std::uint64_t old = platform::SizeOf(present);
        if (bytes.size() > old + kGap) {
            const auto noRoom = Attempt([&] {
                platform::WriteAt(present, old, std::string(kGap, '\0'));
                platform::WriteAt(present, old + kGap, bytes.substr(old + kGap));
                platform::Flush(present);
            });
            if (noRoom) {
                platform::SetEnd(present, old);
                throw *noRoom;
            }
        }
        std::string head(bytes.substr(0, std::min<std::uint64_t>(bytes.size(), old + kGap)));
        if (head.size() < old) {
            head.push_back('\0');
        }
        platform::WriteAt(present, 0, head);
        platform::Flush(present);
        platform::SetEnd(present, bytes.size());
        platform::Flush(present);
    });
    if (refused) {
        throw WriteFailure();
    }
}

// What the first step of a save leaves for the second.
struct TPreparedSave {
    TFile Present; // as its sole writer; none when there was no file yet
    // The new content, on the disk; none in a folder that allows no new file.
    std::optional<TNewFile> Replacement;
};

// The first step, which changes nothing that anyone sees. Leftovers of
// killed launchers go; the present file is opened as its sole writer, which
// fails exactly when it must not be replaced (read-only, no access, in use)
// and keeps other launchers out meanwhile; the new content goes to a new
// file and reaches the disk.
TPreparedSave PrepareSave(std::u16string_view target, std::string_view bytes,
                          TMissingFile missing) {
    RemoveLeftovers(target);
    TPreparedSave save;
    const auto unopened = Attempt(
        [&] { RetryWhileHeld([&] { save.Present = platform::Open(target, TOpen::Write); }); });
    if (unopened) {
        // A save that must find the file refuses one that cannot even be
        // read as reading refuses it; any other is a file it may not replace.
        if (missing == TMissingFile::Refuse) {
            OpenForReading(target);
            throw *unopened;
        }
        if (unopened->Refusal() != TRefusal::NotFound) {
            throw *unopened;
        }
    }
    const auto noNewFile = Attempt([&] { save.Replacement.emplace(target); });
    if (noNewFile) {
        // A folder that allows no new file may still let the file be written.
        if (!save.Present || noNewFile->Refusal() != TRefusal::Denied) {
            throw *noNewFile;
        }
        return save;
    }
    if (save.Present) {
        platform::TakeAttributes(save.Present, save.Replacement->File);
    }
    const auto unwritten = Attempt([&] {
        platform::WriteAt(save.Replacement->File, 0, bytes);
        platform::Flush(save.Replacement->File);
    });
    if (unwritten) {
        throw WriteFailure();
    }
    return save;
}

// The second step: the new file takes the present one's name. Where there
// is no new file, or the folder refuses the rename while the file itself
// may be written (one with the sticky bit, where the file is another
// user's), the bytes go over the present file in place.
void CommitSave(TPreparedSave& save, std::u16string_view target, std::string_view bytes) {
    if (save.Replacement) {
        // Nobody may rename over a file that is held open without leave to delete it.
        save.Present.reset();
        const auto notRenamed = Attempt([&] { save.Replacement->Rename(target); });
        if (!notRenamed) {
            // It has taken the target's place: closed, it stays.
            save.Replacement->File.reset();
            return;
        }
        if (notRenamed->Refusal() != TRefusal::Denied || Attempt([&] {
                RetryWhileHeld([&] { save.Present = platform::Open(target, TOpen::Write); });
            })) {
            throw *notRenamed;
        }
    }
    WriteInPlace(save.Present, target, bytes);
}

} // namespace

TOpenedFile OpenForReading(std::u16string_view name) {
    TOpenedFile opened;
    try {
        RetryWhileHeld([&] { opened.File = platform::Open(name, TOpen::Read); });
        opened.Size = platform::SizeOf(opened.File);
    } catch (const TSystemError& error) {
        throw OpenFailure(platform::FullPath(name), error.Text());
    }
    return opened;
}

void ReplaceWholeFile(std::u16string_view target, std::string_view bytes, TMissingFile missing) {
    const auto refused = Attempt([&] {
        TPreparedSave save = PrepareSave(target, bytes, missing);
        CommitSave(save, target, bytes);
    });
    if (refused) {
        throw CreateFailure(platform::FullPath(target), refused->Text());
    }
}

} // namespace settings
