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
using platform::TDone;
using platform::TFile;
using platform::TOpen;
using platform::TRefusal;
using platform::TResult;

// Scanners, indexers and backup tools open new and changed files for a
// moment: a call they refuse as held is tried again, for about a second in
// all.
struct TPatience {
    // Whether to try again after this refusal; pauses first when so.
    bool TryAgain(TRefusal refusal) {
        constexpr std::uint64_t kPatienceMs = 1000;
        const bool held =
            refusal == TRefusal::Held || (DeniedIsHold && refusal == TRefusal::Denied);
        if (Deadline == 0) {
            Deadline = platform::Ticks() + kPatienceMs;
        }
        if (!held || platform::Ticks() >= Deadline) {
            return false;
        }
        platform::Pause(20ms);
        return true;
    }

    // A denial counts as a hold too: Windows answers so when a rename meets
    // a file that someone holds.
    bool DeniedIsHold = false;
    std::uint64_t Deadline = 0; // set at the first refusal
};

TResult<TFile> OpenPatiently(std::u16string_view name, TOpen mode) {
    TPatience patience;
    for (;;) {
        TResult<TFile> file = platform::Open(name, mode);
        if (file || !patience.TryAgain(file.Refused().Refusal)) {
            return file;
        }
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

// Takes the decimal number at the start of the name off it; nothing when
// the name does not start with a digit. Nineteen digits at most, which
// cannot overflow.
std::optional<std::uint64_t> TakeNumber(std::u16string_view& name) {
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
}

// The process id in a name of that pattern, or nothing when the name is not
// exactly of it.
std::optional<std::uint32_t> OwnerOfTemporary(std::u16string_view name,
                                              std::u16string_view target) {
    if (!name.starts_with(target) || name.substr(target.size(), 1) != u".") {
        return std::nullopt;
    }
    name.remove_prefix(target.size() + 1);
    const auto processId = TakeNumber(name);
    if (!processId || *processId > UINT32_MAX || !name.starts_with(u".")) {
        return std::nullopt;
    }
    name.remove_prefix(1);
    if (!TakeNumber(name) || name != u".tmp") {
        return std::nullopt;
    }
    return static_cast<std::uint32_t>(*processId);
}

// A new file beside the target, deleted again unless it is closed first. It
// is held open, shared with nobody, from its creation to its end, and
// renamed and deleted through that handle: under Wine, deleting a name that
// someone turned into a symbolic link deletes the file the link points to.
struct TNewFile {
    explicit TNewFile(TFile file) : File(std::move(file)) {}
    TNewFile(const TNewFile&) = delete;
    TNewFile& operator=(const TNewFile&) = delete;
    TNewFile(TNewFile&&) = default;
    TNewFile& operator=(TNewFile&&) = delete;
    ~TNewFile() {
        if (File) {
            platform::Delete(std::move(File));
        }
    }

    // Takes this name in its folder, replacing what is there.
    TDone Rename(std::u16string_view newName) {
        TPatience patience{.DeniedIsHold = true};
        for (;;) {
            TDone renamed = platform::Rename(File, newName);
            if (renamed || !patience.TryAgain(renamed.Refused().Refusal)) {
                return renamed;
            }
        }
    }

    TFile File;
};

// A name that is taken is passed over for another. Refused with Denied
// when the folder allows no new file.
TResult<TNewFile> CreateNewFile(std::u16string_view target) {
    constexpr unsigned kNames = 100;
    const std::uint32_t processId = platform::CurrentProcessId();
    const std::uint64_t stamp = platform::Stamp();
    for (unsigned attempt = 0;; ++attempt) {
        const std::u16string name = NewFileName(target, processId, stamp + attempt);
        TResult<TFile> file = OpenPatiently(name, TOpen::CreateNew);
        if (file) {
            return TNewFile(std::move(*file));
        }
        // A folder of that name is refused as a locked folder is.
        const bool taken = file.Is(TRefusal::Exists) || platform::NameTaken(name);
        if (!taken || attempt + 1 == kNames) {
            return file.Refused();
        }
    }
}

// Removes a name without touching any other file: a new file of our own
// takes the name, which replaces a link itself rather than what it points
// to, and is then deleted. A name that cannot go now goes with a later save.
void RemoveName(std::u16string_view target, std::u16string_view name) {
    TResult<TNewFile> standIn = CreateNewFile(target);
    if (standIn) {
        (void)standIn->Rename(name);
    }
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
// launcher may not write. Throws WriteFailure when the bytes do not fit.
TDone WriteInPlace(const TFile& present, std::u16string_view target, std::string_view bytes) {
    if (!platform::IsOwnFile(present, target)) {
        return platform::TRefused{TRefusal::Denied, platform::DeniedText()};
    }
    constexpr size_t kGap = 2;
    TResult<std::uint64_t> size = platform::SizeOf(present);
    if (!size) {
        throw WriteFailure();
    }
    const std::uint64_t old = *size;
    if (bytes.size() > old + kGap) {
        const bool roomTaken = platform::WriteAt(present, old, std::string(kGap, '\0')) &&
                               platform::WriteAt(present, old + kGap, bytes.substr(old + kGap)) &&
                               platform::Flush(present);
        if (!roomTaken) {
            // The room taken goes back; the save has failed either way.
            (void)platform::SetEnd(present, old);
            throw WriteFailure();
        }
    }
    std::string head(bytes.substr(0, std::min<std::uint64_t>(bytes.size(), old + kGap)));
    if (head.size() < old) {
        head.push_back('\0');
    }
    const bool written = platform::WriteAt(present, 0, head) && platform::Flush(present) &&
                         platform::SetEnd(present, bytes.size()) && platform::Flush(present);
    if (!written) {
        throw WriteFailure();
    }
    return {};
}

// What the first step of a save leaves for the second.
struct TPreparedSave {
    TFile Present; // as its sole writer
    // The new content, on the disk; none in a folder that allows no new file.
    std::optional<TNewFile> Replacement;
};

// The first step, which changes nothing that anyone sees. Leftovers of
// killed launchers go; the present file is opened as its sole writer, which
// fails exactly when it must not be replaced (read-only, no access, in use)
// and keeps other launchers out meanwhile; the new content goes to a new
// file and reaches the disk. Throws WriteFailure when it does not fit.
TResult<TPreparedSave> PrepareSave(std::u16string_view target, std::string_view bytes) {
    RemoveLeftovers(target);
    TResult<TFile> present = OpenPatiently(target, TOpen::Write);
    if (!present) {
        // A file that cannot even be read is refused as reading refuses it;
        // any other is a file that may not be replaced.
        OpenForReading(target);
        return present.Refused();
    }
    TPreparedSave save{std::move(*present), std::nullopt};
    TResult<TNewFile> replacement = CreateNewFile(target);
    if (!replacement) {
        // A folder that allows no new file may still let the file be written.
        if (!replacement.Is(TRefusal::Denied)) {
            return replacement.Refused();
        }
        return save;
    }
    save.Replacement.emplace(std::move(*replacement));
    const TFile& file = save.Replacement->File;
    TDone taken = platform::TakeAttributes(save.Present, file);
    if (!taken) {
        return taken.Refused();
    }
    if (!platform::WriteAt(file, 0, bytes) || !platform::Flush(file)) {
        throw WriteFailure();
    }
    return save;
}

// The second step: the new file takes the present one's name. Where there
// is no new file, or the folder refuses the rename while the file itself
// may be written (one with the sticky bit, where the file is another
// user's), the bytes go over the present file in place.
TDone CommitSave(TPreparedSave& save, std::u16string_view target, std::string_view bytes) {
    if (save.Replacement) {
        // Nobody may rename over a file that is held open without leave to delete it.
        save.Present.reset();
        TDone renamed = save.Replacement->Rename(target);
        if (renamed) {
            // It has taken the target's place: closed, it stays.
            save.Replacement->File.reset();
            return renamed;
        }
        if (!renamed.Is(TRefusal::Denied)) {
            return renamed;
        }
        TResult<TFile> present = OpenPatiently(target, TOpen::Write);
        if (!present) {
            return renamed;
        }
        save.Present = std::move(*present);
    }
    return WriteInPlace(save.Present, target, bytes);
}

} // namespace

TOpenedFile OpenForReading(std::u16string_view name) {
    TResult<TFile> file = OpenPatiently(name, TOpen::Read);
    if (!file) {
        throw OpenFailure(platform::FullPath(name), file.Refused().Text);
    }
    TResult<std::uint64_t> size = platform::SizeOf(*file);
    if (!size) {
        throw OpenFailure(platform::FullPath(name), size.Refused().Text);
    }
    return {std::move(*file), *size};
}

void ReplaceWholeFile(std::u16string_view target, std::string_view bytes) {
    TResult<TPreparedSave> save = PrepareSave(target, bytes);
    TDone saved = save ? CommitSave(*save, target, bytes) : TDone(save.Refused());
    if (!saved) {
        throw CreateFailure(platform::FullPath(target), saved.Refused().Text);
    }
}

} // namespace settings
