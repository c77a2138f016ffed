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
using platform::TRefusal;
using platform::TSystemError;

// Scanners, indexers and backup tools open new and changed files for a
// moment. Runs the attempt again while the system refuses it as held, for
// about a second in all. With `deniedIsHold` a denial counts as a hold too:
// Windows answers so when a rename meets a file that someone holds.
template <typename TAttempt> void RetryWhileHeld(TAttempt attempt, bool deniedIsHold = false) {
    constexpr std::uint64_t kPatienceMs = 1000;
    const std::uint64_t deadline = platform::Ticks() + kPatienceMs;
    for (;;) {
        try {
            attempt();
            return;
        } catch (const TSystemError& error) {
            const bool held = error.Refusal() == TRefusal::Held ||
                              (deniedIsHold && error.Refusal() == TRefusal::Denied);
            if (!held || platform::Ticks() >= deadline) {
                throw;
            }
        }
        platform::Pause(20ms);
    }
}

TFile OpenWhenFree(std::u16string_view name, platform::TAccess access) {
    TFile file;
    RetryWhileHeld([&] { file = platform::OpenExisting(name, access); });
    return file;
}

// std::to_string would bring the whole printf family into the executable.
std::u16string Decimal(std::uint64_t number) {
    std::u16string digits;
    do {
        digits.insert(digits.begin(), static_cast<char16_t>(u'0' + number % 10));
        number /= 10;
    } while (number != 0);
    return digits;
}

// New files are named <target>.<process id>.<number>.tmp.
std::u16string TemporaryStem(std::u16string_view target, std::uint32_t processId) {
    return std::u16string(target) + u"." + Decimal(processId) + u".";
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

// A new file beside the target, deleted again unless it is kept. It is
// held open, shared with nobody, from its creation to its end, and renamed
// and deleted through that handle where the system can: under Wine,
// deleting a name that someone turned into a symbolic link deletes the
// file the link points to.
class TNewFile {
  public:
    // A name that is taken is passed over for another. Refused with Denied
    // when the folder allows no new file.
    explicit TNewFile(std::u16string_view target) {
        const std::u16string stem = TemporaryStem(target, platform::CurrentProcessId());
        const std::uint64_t stamp = platform::Stamp();
        std::optional<TSystemError> taken;
        for (unsigned attempt = 0; attempt < 100; ++attempt) {
            name_ = stem + Decimal(stamp + attempt) + u".tmp";
            try {
                RetryWhileHeld([&] { file_ = platform::CreateNew(name_); });
                return;
            } catch (const TSystemError& error) {
                // A folder of that name is refused as a locked folder is.
                if (error.Refusal() != TRefusal::Exists && !platform::NameTaken(name_)) {
                    throw;
                }
                taken = error;
            }
        }
        throw *taken;
    }
    TNewFile(const TNewFile&) = delete;
    TNewFile& operator=(const TNewFile&) = delete;
    ~TNewFile() {
        if (file_) {
            platform::Delete(std::move(file_), name_);
        }
    }

    [[nodiscard]] const TFile& File() const { return file_; }

    // Takes this name in its folder, replacing what is there.
    void Rename(std::u16string_view newName) {
        RetryWhileHeld([&] { platform::Rename(file_, name_, newName); }, true);
        name_ = newName;
    }

    // It has taken the target's place: it stays when it is closed.
    void Keep() { file_.reset(); }

  private:
    std::u16string name_;
    TFile file_;
};

// Removes a name without touching any other file: a new file of our own
// takes the name, which replaces a link itself rather than what it points
// to, and is then deleted. One that cannot go now goes with a later save.
void RemoveName(std::u16string_view target, std::u16string_view name) {
    try {
        TNewFile standIn(target);
        standIn.Rename(name);
    } catch (const TSystemError&) {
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
// launcher may not write.
void WriteInPlace(const TFile& present, std::u16string_view target, std::string_view bytes) {
    if (!platform::IsOwnFile(present, target)) {
        throw platform::TSystemError(TRefusal::Denied, platform::DeniedText());
    }
    constexpr size_t kGap = 2;
    try {
        const std::uint64_t old = platform::SizeOf(present);
        if (bytes.size() > old + kGap) {
            try {
                platform::WriteAt(present, old, std::string(kGap, '\0'));
                platform::WriteAt(present, old + kGap, bytes.substr(old + kGap));
                platform::Flush(present);
            } catch (const TSystemError&) {
                platform::SetEnd(present, old);
                throw;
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
    } catch (const TSystemError&) {
        throw WriteFailure();
    }
}

} // namespace

TOpenedFile OpenForReading(std::u16string_view name) {
    try {
        TOpenedFile opened{OpenWhenFree(name, platform::TAccess::Read)};
        opened.Size = platform::SizeOf(opened.File);
        return opened;
    } catch (const TSystemError& error) {
        throw OpenFailure(platform::FullPath(name), error.Text());
    }
}

void ReplaceWholeFile(std::u16string_view target, std::string_view bytes) {
    try {
        RemoveLeftovers(target);
        // Opening the present file as its sole writer fails exactly when it must
        // not be replaced (read-only, no access, in use), and keeps other
        // launchers out while the new content is prepared.
        TFile present;
        try {
            present = OpenWhenFree(target, platform::TAccess::Write);
        } catch (const TSystemError& error) {
            if (error.Refusal() != TRefusal::NotFound) {
                throw;
            }
        }
        std::optional<TNewFile> replacement;
        try {
            replacement.emplace(target);
        } catch (const TSystemError& error) {
            if (!present || error.Refusal() != TRefusal::Denied) {
                throw;
            }
            WriteInPlace(present, target, bytes);
            return;
        }
        if (present) {
            platform::TakeAttributes(present, replacement->File());
        }
        try {
            platform::WriteAt(replacement->File(), 0, bytes);
            platform::Flush(replacement->File());
        } catch (const TSystemError&) {
            throw WriteFailure();
        }
        // Nobody may rename over a file that is held open without leave to delete it.
        present.reset();
        try {
            replacement->Rename(target);
        } catch (const TSystemError& error) {
            // A folder may refuse the rename while the file itself may be
            // written: one with the sticky bit, where the file is another
            // user's. The new file goes again when this returns.
            if (error.Refusal() != TRefusal::Denied) {
                throw;
            }
            try {
                present = OpenWhenFree(target, platform::TAccess::Write);
            } catch (const TSystemError&) {
                throw error;
            }
            WriteInPlace(present, target, bytes);
            return;
        }
        replacement->Keep();
    } catch (const TSystemError& error) {
        throw CreateFailure(platform::FullPath(target), error.Text());
    }
}

} // namespace settings
