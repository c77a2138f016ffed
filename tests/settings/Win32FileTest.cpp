// The settings file on the real Windows file API: exact failure messages,
// sharing, read-only files, a full disk and the ANSI code page.

#include "CaseName.h"
#include "CreateSettings.h"
#include "GameFolder.h"
#include "ImportHook.h"
#include "KernelHandles.h"
#include "LaunchError.h"
#include "LaunchErrors.h"
#include "SettingsFile.h"
#include "Utf.h"
#include "WholeText.h"
#include "WideText.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace settings {
namespace {

using namespace std::string_literals;
using namespace std::chrono_literals;
using os::TUniqueFile;
using testing_support::CreateSettingsFile;
using testing_support::ErrorOf;
using testing_support::ReadSettingsText;
using testing_support::TGameFolder;

std::u16string Expected(std::u16string_view verb, const TGameFolder& folder, DWORD error) {
    return testing_support::FileErrorText(verb, folder.Path() / "launcher.cfg", error);
}

TUniqueFile OpenConfig(DWORD access, DWORD share) {
    return TUniqueFile(::CreateFileW(L"launcher.cfg", access, share, nullptr, OPEN_EXISTING,
                                     FILE_ATTRIBUTE_NORMAL, nullptr));
}

const std::string kOldBytes = "/W800 /H600 /REFRESH:60 //nosound\r\n";
const std::u16string kNewLine = u"/W1024 /H768 /REFRESH:75";

TEST(Win32SettingsFileTest, MissingFileFailsToOpenWithTheSystemText) {
    const TGameFolder folder;
    EXPECT_EQ(ErrorOf([] { ReadSettingsText(); }), Expected(u"open", folder, ERROR_FILE_NOT_FOUND));
    EXPECT_FALSE(folder.Has("launcher.cfg"));
}

// launcher.cfg held by another program, or marked read-only.
struct TLockCase {
    const char* Name;
    TUniqueFile (*Lock)();
    DWORD ReadError; // 0: it can still be read
    DWORD WriteError;
};

const TLockCase kLockCases[] = {
    {"open for writing elsewhere",
     [] {
         return OpenConfig(GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE);
     },
     ERROR_SHARING_VIOLATION, ERROR_SHARING_VIOLATION},
    {"open for reading elsewhere", [] { return OpenConfig(GENERIC_READ, FILE_SHARE_READ); }, 0,
     ERROR_SHARING_VIOLATION},
    {"read-only",
     [] {
         EXPECT_TRUE(::SetFileAttributesW(L"launcher.cfg", FILE_ATTRIBUTE_READONLY));
         return TUniqueFile();
     },
     0, ERROR_ACCESS_DENIED},
};

class LockedFileTest : public testing::TestWithParam<TLockCase> {};

TEST_P(LockedFileTest, IsReadIfItMayBeButNeverReplaced) {
    const TGameFolder folder;
    folder.Write("launcher.cfg", kOldBytes);
    {
        const TUniqueFile held = GetParam().Lock();
        if (GetParam().ReadError == 0) {
            EXPECT_EQ(ReadSettingsText(), u"/W800 /H600 /REFRESH:60 //nosound");
        } else {
            EXPECT_EQ(ErrorOf([] { ReadSettingsText(); }),
                      Expected(u"open", folder, GetParam().ReadError));
        }
        // The save says it cannot open what cannot even be read.
        EXPECT_EQ(ErrorOf([] { WriteSettingsFile(kNewLine); }),
                  GetParam().ReadError != 0 ? Expected(u"open", folder, GetParam().ReadError)
                                            : Expected(u"create", folder, GetParam().WriteError));
    }
    EXPECT_EQ(folder.Read("launcher.cfg"), kOldBytes);
    EXPECT_EQ(folder.Listing(), "launcher.cfg ");
    ::SetFileAttributesW(L"launcher.cfg", FILE_ATTRIBUTE_NORMAL);
}

INSTANTIATE_TEST_SUITE_P(Cases, LockedFileTest, testing::ValuesIn(kLockCases),
                         testing_support::TCaseName());

// Hands the name and the error of every open that the system refuses to
// CreateFileW, while it lives, to a function of the test's; the open's
// answer is passed on unchanged.
class TRefusedOpens {
  public:
    using THandler = std::function<void(std::wstring_view name, DWORD error)>;

    explicit TRefusedOpens(THandler refused) : refused_(std::move(refused)) { current_ = this; }
    TRefusedOpens(const TRefusedOpens&) = delete;
    TRefusedOpens& operator=(const TRefusedOpens&) = delete;
    ~TRefusedOpens() { current_ = nullptr; }

  private:
    static HANDLE WINAPI Open(LPCWSTR name, DWORD access, DWORD share,
                              LPSECURITY_ATTRIBUTES security, DWORD disposition, DWORD flags,
                              HANDLE model) {
        HANDLE file = current_->open_.Original<decltype(&::CreateFileW)>()(
            name, access, share, security, disposition, flags, model);
        const DWORD error = ::GetLastError();
        if (file == INVALID_HANDLE_VALUE) {
            current_->refused_(name, error);
        }
        ::SetLastError(error);
        return file;
    }

    static inline TRefusedOpens* current_ = nullptr;
    THandler refused_;
    testing_support::TImportHook open_{"kernel32.dll", "CreateFileW",
                                       reinterpret_cast<void*>(&Open)};
};

// A hold passes, a denial does not: an open refused as access denied (a
// read-only file, a folder without rights) fails at once, not after a
// second of tries.
TEST(Win32SettingsFileTest, ADenialIsNotTriedAgain) {
    const TGameFolder folder;
    folder.Write("launcher.cfg", kOldBytes);
    ASSERT_TRUE(::SetFileAttributesW(L"launcher.cfg", FILE_ATTRIBUTE_READONLY));
    // How often each name was refused as access denied.
    std::map<std::wstring, int> denials;
    {
        const TRefusedOpens counted([&](std::wstring_view name, DWORD error) {
            if (error == ERROR_ACCESS_DENIED) {
                ++denials[std::wstring(name)];
            }
        });
        EXPECT_EQ(ErrorOf([] { WriteSettingsFile(kNewLine); }),
                  Expected(u"create", folder, ERROR_ACCESS_DENIED));
    }
    ::SetFileAttributesW(L"launcher.cfg", FILE_ATTRIBUTE_NORMAL);
    EXPECT_FALSE(denials.empty()) << "the save met the denial";
    for (const auto& [name, count] : denials) {
        EXPECT_EQ(count, 1) << EncodeUtf8(std::u16string(name.begin(), name.end()));
    }
    EXPECT_EQ(folder.Read("launcher.cfg"), kOldBytes);
}

// A scanner, an indexer or a backup tool holding launcher.cfg on a thread of
// its own while the launcher reads or saves it. It lets go once the system
// has refused the launcher's open of the file for sharing eight times: the
// launcher, which pauses 20 ms between tries, has then waited the hold out
// for more than a tenth of a second. Unmet, it lets go when it ends.
//
// The holding thread looks at its condition again every few milliseconds
// rather than trusting one wake-up: a stop-token wait of a condition
// variable once stayed asleep after its stop here, and the test's end then
// waited for ever in the join. Its wait has a limit too, so the join ends.
class TBriefHold {
  public:
    TBriefHold(DWORD access, DWORD share)
        : file_(::CreateFileW(L"launcher.cfg", access, share, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr)),
          open_([this](std::wstring_view name, DWORD error) {
              if (error == ERROR_SHARING_VIOLATION && name == L"launcher.cfg") {
                  {
                      const std::lock_guard lock(mutex_);
                      ++refusals_;
                  }
                  met_.notify_all();
              }
          }),
          release_([this] {
              const auto deadline = std::chrono::steady_clock::now() + kPatience;
              std::unique_lock lock(mutex_);
              while (!ending_ && refusals_ < kRefusalsHeld) {
                  if (std::chrono::steady_clock::now() > deadline) {
                      outwaited_ = true;
                      break;
                  }
                  met_.wait_for(lock, 5ms);
              }
              file_.reset();
          }) {}
    TBriefHold(const TBriefHold&) = delete;
    TBriefHold& operator=(const TBriefHold&) = delete;
    ~TBriefHold() {
        {
            const std::lock_guard lock(mutex_);
            ending_ = true;
        }
        met_.notify_all();
        release_.join();
        EXPECT_FALSE(outwaited_) << "the hold waited a minute for eight refusals or its end";
    }

    [[nodiscard]] bool Holds() const { return static_cast<bool>(file_); }
    // How often the launcher's open of the file was refused for sharing.
    [[nodiscard]] int Refusals() {
        const std::lock_guard lock(mutex_);
        return refusals_;
    }

  private:
    static constexpr int kRefusalsHeld = 8;
    // Bounds only a failing test: the launcher's own patience with a hold
    // is about a second.
    static constexpr std::chrono::seconds kPatience{60};
    TUniqueFile file_;
    std::mutex mutex_;
    std::condition_variable met_;
    int refusals_ = 0;
    bool ending_ = false;
    bool outwaited_ = false;
    // After what it counts with, before the thread that waits for the count.
    TRefusedOpens open_;
    std::thread release_;
};

struct THoldCase {
    const char* Name;
    DWORD Access;
    DWORD Share;
    // Whether reading, which shares reading, meets the hold at all.
    bool HoldsReading;
};

const THoldCase kHoldCases[] = {
    {"reader sharing everything", GENERIC_READ,
     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, false},
    {"reader not sharing delete", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, false},
    {"writer", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, true},
};

class BriefHoldTest : public testing::TestWithParam<THoldCase> {};

TEST_P(BriefHoldTest, IsWaitedForWhenReadingAndSaving) {
    const TGameFolder folder;
    folder.Write("launcher.cfg", kOldBytes);
    {
        TBriefHold hold(GetParam().Access, GetParam().Share);
        ASSERT_TRUE(hold.Holds());
        std::u16string text;
        EXPECT_EQ(ErrorOf([&] { text = ReadSettingsText(); }), u"(no failure)");
        EXPECT_EQ(text, u"/W800 /H600 /REFRESH:60 //nosound");
        EXPECT_EQ(hold.Refusals() > 0, GetParam().HoldsReading) << "the read met the hold";
    }
    {
        TBriefHold hold(GetParam().Access, GetParam().Share);
        ASSERT_TRUE(hold.Holds());
        EXPECT_EQ(ErrorOf([] { WriteSettingsFile(kNewLine); }), u"(no failure)");
        EXPECT_GT(hold.Refusals(), 0) << "the save met the hold";
    }
    EXPECT_EQ(folder.Read("launcher.cfg"), "/W1024 /H768 /REFRESH:75\r\n");
    EXPECT_EQ(folder.Listing(), "launcher.cfg ");
}

INSTANTIATE_TEST_SUITE_P(Cases, BriefHoldTest, testing::ValuesIn(kHoldCases),
                         testing_support::TCaseName());

// The save names its new file launcher.cfg.<process id>.<number>.tmp, the
// number from the performance counter. The test sets both, so that it knows
// the name the save tries first and can plant something there before it.
class TKnownNewName {
  public:
    TKnownNewName()
        : processId_("kernel32.dll", "GetCurrentProcessId", reinterpret_cast<void*>(&ProcessId)),
          counter_("kernel32.dll", "QueryPerformanceCounter", reinterpret_cast<void*>(&Counter)) {}

    // What a scanner or an attacker watching the launcher would know.
    static constexpr const wchar_t* kFirst = L"launcher.cfg.4242.7.tmp";

  private:
    static DWORD WINAPI ProcessId() { return 4242; }
    static BOOL WINAPI Counter(LARGE_INTEGER* count) {
        count->QuadPart = 7;
        return TRUE;
    }

    testing_support::TImportHook processId_;
    testing_support::TImportHook counter_;
};

// What others left or planted under the name the save tries first.
struct TPlantedCase {
    const char* Name;
    // Plants what the case is about; the handle, if any, is held meanwhile.
    TUniqueFile (*Plant)(const std::filesystem::path& outside);
};

const TPlantedCase kPlantedCases[] = {
    {"hard link to a file outside",
     [](const std::filesystem::path& outside) {
         EXPECT_TRUE(::CreateHardLinkW(TKnownNewName::kFirst, outside.c_str(), nullptr));
         return TUniqueFile();
     }},
    {"folder",
     [](const std::filesystem::path&) {
         std::filesystem::create_directory(TKnownNewName::kFirst);
         return TUniqueFile();
     }},
    {"read-only file",
     [](const std::filesystem::path&) {
         std::ofstream(TKnownNewName::kFirst) << "left over";
         EXPECT_TRUE(::SetFileAttributesW(TKnownNewName::kFirst, FILE_ATTRIBUTE_READONLY));
         return TUniqueFile();
     }},
    {"file held open elsewhere",
     [](const std::filesystem::path&) {
         return TUniqueFile(::CreateFileW(TKnownNewName::kFirst, GENERIC_WRITE, 0, nullptr,
                                          CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
     }},
};

class PlantedNameTest : public testing::TestWithParam<TPlantedCase> {};

TEST_P(PlantedNameTest, IsNeitherWrittenThroughNorInTheWay) {
    const TGameFolder outsideFolder;
    const auto outside = outsideFolder.Path() / "player's own file";
    outsideFolder.Write(outside.filename(), "the player's own bytes");
    const TGameFolder folder;
    folder.Write("launcher.cfg", kOldBytes);
    const std::string plantedBefore = "launcher.cfg launcher.cfg.4242.7.tmp ";
    {
        const TKnownNewName known;
        const TUniqueFile held = GetParam().Plant(outside);
        ASSERT_EQ(folder.Listing(), plantedBefore);
        EXPECT_EQ(ErrorOf([&] { WriteSettingsFile(kNewLine); }), u"(no failure)");
        EXPECT_EQ(folder.Read("launcher.cfg"), "/W1024 /H768 /REFRESH:75\r\n");
    }
    EXPECT_EQ(outsideFolder.Read(outside.filename()), "the player's own bytes");
    EXPECT_EQ(folder.Listing(), plantedBefore) << "nothing of the launcher's left behind";
    ::SetFileAttributesW(TKnownNewName::kFirst, FILE_ATTRIBUTE_NORMAL);
}

INSTANTIATE_TEST_SUITE_P(Cases, PlantedNameTest, testing::ValuesIn(kPlantedCases),
                         testing_support::TCaseName());

// A save passes over a hundred taken names at most: the names it tries
// follow from the process id and the clock, which an attacker may know,
// and a folder full of them must not keep it trying for ever. With the
// first 99 taken the hundredth is free; with all hundred taken the save
// fails and keeps the old file.
TEST(PlantedNameTest, HundredTakenNamesRefuseTheSave) {
    const TGameFolder folder;
    folder.Write("launcher.cfg", kOldBytes);
    const TKnownNewName known;
    const auto take = [](int number) {
        std::ofstream("launcher.cfg.4242." + std::to_string(number) + ".tmp") << "planted";
    };
    for (int number = 7; number < 7 + 99; ++number) {
        take(number);
    }
    EXPECT_EQ(ErrorOf([&] { WriteSettingsFile(kNewLine); }), u"(no failure)");
    EXPECT_EQ(folder.Read("launcher.cfg"), "/W1024 /H768 /REFRESH:75\r\n");

    take(7 + 99);
    EXPECT_EQ(ErrorOf([&] { WriteSettingsFile(u"/W800 /H600 /REFRESH:60"); }),
              Expected(u"create", folder, ERROR_FILE_EXISTS));
    EXPECT_EQ(folder.Read("launcher.cfg"), "/W1024 /H768 /REFRESH:75\r\n");
}

// Runs with LAUNCHER_PLANTED_LINK naming a folder prepared on the host, where
// Wine makes no symbolic links: game/ holds launcher.cfg and a symbolic link
// launcher.cfg.4242.7.tmp to the file outside/own.
TEST(PlantedLinkTest, SymbolicLinkIsNotWrittenThrough) {
    const auto root = testing_support::RequiredHostPath("LAUNCHER_PLANTED_LINK");
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(root / "game");
    const std::string listing = testing_support::Listing(root / "game");
    ASSERT_EQ(listing, "launcher.cfg launcher.cfg.4242.7.tmp ");
    {
        const TKnownNewName known;
        EXPECT_EQ(ErrorOf([&] { CreateSettingsFile(kNewLine); }), u"(no failure)");
    }
    std::filesystem::current_path(previous);
    EXPECT_EQ(testing_support::ReadWholeFile(root / "game" / "launcher.cfg"),
              "/W1024 /H768 /REFRESH:75\r\n");
    EXPECT_EQ(testing_support::ReadWholeFile(root / "outside" / "own"), "the player's own bytes");
    EXPECT_EQ(testing_support::Listing(root / "game"), listing);
}

// The calls a save makes that change a file or reach the disk, in the order
// it makes them: what a power cut or a kill between two of them would leave
// depends on that order. Each names its file by the order in which the save
// first touched it (A, B, ...), a write its size and offset, and setting the
// end the size it gives the file. The first
// `deniedRenames` renames are refused as Windows refuses a rename over a
// file that a reader holds: access denied. The call numbered `failing`
// (from 0) fails as on a full disk, without touching the file.
class TFileCallLog {
  public:
    explicit TFileCallLog(int deniedRenames = 0, int failing = -1)
        : deniedRenames_(deniedRenames), failing_(failing),
          write_("kernel32.dll", "WriteFile", reinterpret_cast<void*>(&Write)),
          flush_("kernel32.dll", "FlushFileBuffers", reinterpret_cast<void*>(&Flush)),
          end_("kernel32.dll", "SetEndOfFile", reinterpret_cast<void*>(&End)),
          seek_("kernel32.dll", "SetFilePointerEx", reinterpret_cast<void*>(&Seek)),
          information_("kernel32.dll", "SetFileInformationByHandle",
                       reinterpret_cast<void*>(&Information)) {
        current_ = this;
    }
    TFileCallLog(const TFileCallLog&) = delete;
    TFileCallLog& operator=(const TFileCallLog&) = delete;
    ~TFileCallLog() { current_ = nullptr; }

    [[nodiscard]] const std::vector<std::string>& Calls() const { return calls_; }

  private:
    // Notes the call; false when it is the one to fail.
    bool Note(HANDLE file, const std::string& call) {
        const auto known = std::find(files_.begin(), files_.end(), file);
        const auto index = static_cast<char>(known - files_.begin());
        if (known == files_.end()) {
            files_.push_back(file);
        }
        calls_.push_back(call + " " + static_cast<char>('A' + index));
        if (static_cast<int>(calls_.size()) - 1 != failing_) {
            return true;
        }
        calls_.back() += " (failed)";
        ::SetLastError(ERROR_DISK_FULL);
        return false;
    }

    static BOOL WINAPI Write(HANDLE file, LPCVOID bytes, DWORD size, LPDWORD written,
                             LPOVERLAPPED overlapped) {
        const std::string offset =
            overlapped == nullptr
                ? "the file pointer"
                : std::to_string((static_cast<std::uint64_t>(overlapped->OffsetHigh) << 32U) |
                                 overlapped->Offset);
        if (!current_->Note(file, "write " + std::to_string(size) + " at " + offset)) {
            return FALSE;
        }
        return current_->write_.Original<decltype(&::WriteFile)>()(file, bytes, size, written,
                                                                   overlapped);
    }
    static BOOL WINAPI Flush(HANDLE file) {
        if (!current_->Note(file, "flush")) {
            return FALSE;
        }
        return current_->flush_.Original<decltype(&::FlushFileBuffers)>()(file);
    }
    static BOOL WINAPI End(HANDLE file) {
        LARGE_INTEGER at{};
        current_->seek_.Original<decltype(&::SetFilePointerEx)>()(file, {}, &at, FILE_CURRENT);
        if (!current_->Note(file, "end at " + std::to_string(at.QuadPart))) {
            return FALSE;
        }
        return current_->end_.Original<decltype(&::SetEndOfFile)>()(file);
    }
    static BOOL WINAPI Seek(HANDLE file, LARGE_INTEGER distance, PLARGE_INTEGER at, DWORD from) {
        return current_->seek_.Original<decltype(&::SetFilePointerEx)>()(file, distance, at, from);
    }
    static BOOL WINAPI Information(HANDLE file, FILE_INFO_BY_HANDLE_CLASS kind, LPVOID information,
                                   DWORD size) {
        const char* call = kind == FileRenameInfo        ? "rename"
                           : kind == FileDispositionInfo ? "delete"
                           : kind == FileBasicInfo       ? "attributes"
                                                         : "information";
        if (!current_->Note(file, call)) {
            return FALSE;
        }
        if (kind == FileRenameInfo && current_->deniedRenames_ > 0) {
            --current_->deniedRenames_;
            current_->calls_.back() += " (denied)";
            ::SetLastError(ERROR_ACCESS_DENIED);
            return FALSE;
        }
        return current_->information_.Original<decltype(&::SetFileInformationByHandle)>()(
            file, kind, information, size);
    }

    static inline TFileCallLog* current_ = nullptr;
    int deniedRenames_;
    int failing_;
    std::vector<HANDLE> files_;
    std::vector<std::string> calls_;
    testing_support::TImportHook write_;
    testing_support::TImportHook flush_;
    testing_support::TImportHook end_;
    testing_support::TImportHook seek_;
    testing_support::TImportHook information_;
};

TEST(Win32SettingsFileTest, NewFileReachesTheDiskWholeBeforeItTakesTheName) {
    const TGameFolder folder;
    folder.Write("launcher.cfg", kOldBytes);
    std::vector<std::string> calls;
    {
        const TFileCallLog log;
        EXPECT_EQ(ErrorOf([&] { WriteSettingsFile(kNewLine); }), u"(no failure)");
        calls = log.Calls();
    }
    // The old file (never written) is only looked at; the new one, A, is
    // given its attributes, written, flushed, and then renamed.
    const std::vector<std::string> expected = {"attributes A", "write 26 at 0 A", "flush A",
                                               "rename A"};
    EXPECT_EQ(calls, expected);
    EXPECT_EQ(folder.Read("launcher.cfg"), "/W1024 /H768 /REFRESH:75\r\n");
}

// A save whose step fails, each in turn, as on a full disk: the step that
// puts bytes on the disk says so as a write error, the others as a file
// that cannot be created; either way launcher.cfg keeps its old bytes and
// the new file goes.
struct TFailedStep {
    const char* Name;
    int Call; // in the order of NewFileReachesTheDiskWholeBeforeItTakesTheName
    bool WriteError;
};

const TFailedStep kFailedSteps[] = {
    {"attributes", 0, false},
    {"write", 1, true},
    {"flush", 2, true},
    {"rename", 3, false},
};

class FailedSaveStepTest : public testing::TestWithParam<TFailedStep> {};

TEST_P(FailedSaveStepTest, KeepsTheOldFileAndLeavesNothingBehind) {
    const TGameFolder folder;
    folder.Write("launcher.cfg", kOldBytes);
    std::u16string error;
    std::vector<std::string> calls;
    {
        const TFileCallLog log(0, GetParam().Call);
        error = ErrorOf([&] { WriteSettingsFile(kNewLine); });
        calls = log.Calls();
    }
    ASSERT_GT(calls.size(), static_cast<size_t>(GetParam().Call));
    EXPECT_TRUE(calls[GetParam().Call].starts_with(GetParam().Name)) << calls[GetParam().Call];
    EXPECT_TRUE(calls[GetParam().Call].ends_with("(failed)")) << calls[GetParam().Call];
    EXPECT_EQ(error, GetParam().WriteError ? u"Stream write error"
                                           : Expected(u"create", folder, ERROR_DISK_FULL));
    EXPECT_EQ(folder.Read("launcher.cfg"), kOldBytes);
    EXPECT_EQ(folder.Listing(), "launcher.cfg ");
}

INSTANTIATE_TEST_SUITE_P(Cases, FailedSaveStepTest, testing::ValuesIn(kFailedSteps),
                         testing_support::TCaseName());

// The bytes the reader takes from files, through the system's ReadFile.
class TBytesRead {
  public:
    TBytesRead() : read_("kernel32.dll", "ReadFile", reinterpret_cast<void*>(&Read)) {
        current_ = this;
    }
    TBytesRead(const TBytesRead&) = delete;
    TBytesRead& operator=(const TBytesRead&) = delete;
    ~TBytesRead() { current_ = nullptr; }

    [[nodiscard]] std::uint64_t Count() const { return count_; }

  private:
    static BOOL WINAPI Read(HANDLE file, LPVOID bytes, DWORD size, LPDWORD got,
                            LPOVERLAPPED overlapped) {
        const BOOL done =
            current_->read_.Original<decltype(&::ReadFile)>()(file, bytes, size, got, overlapped);
        current_->count_ += *got;
        return done;
    }

    static inline TBytesRead* current_ = nullptr;
    std::uint64_t count_ = 0;
    testing_support::TImportHook read_;
};

struct TNulCase {
    const char* Name;
    std::string Head; // a mark and "/W800 /H600", then a NUL
    std::string Zero;
    std::uint64_t Read;
};

// 4 MiB after the NUL; the file is read 1 MiB at a time.
constexpr std::uint64_t kAfterNul = 4 << 20;
constexpr std::uint64_t kOnePiece = 1 << 20;
const TNulCase kNulCases[] = {
    {"code page", "/W800 /H600", std::string(1, '\0'), kOnePiece},
    // The zero byte first in a word of eight.
    {"code page, NUL at sixteen", "/W800 /H600     ", std::string(1, '\0'), kOnePiece},
    {"UTF-16", "\xFF\xFE/\0W\0\x38\0\x30\0\x30\0 \0/\0H\0\x36\0\x30\0\x30\0"s, std::string(2, '\0'),
     kOnePiece},
    // The bytes after the NUL must still be valid UTF-8: all are read.
    {"UTF-8", "\xEF\xBB\xBF/W800 /H600", std::string(1, '\0'), 14 + 1 + kAfterNul},
};

class NulEndTest : public testing::TestWithParam<TNulCase> {};

TEST_P(NulEndTest, NothingAfterTheNulIsReadUnlessItMustBeChecked) {
    const TGameFolder folder;
    folder.Write("launcher.cfg", GetParam().Head + GetParam().Zero + std::string(kAfterNul, 'x'));
    TLaunchSettings settings;
    std::uint64_t read = 0;
    {
        const TBytesRead bytes;
        EXPECT_EQ(ErrorOf([&] { ReadSettingsFile(settings); }), u"(no failure)");
        read = bytes.Count();
    }
    EXPECT_EQ(settings.Resolution, u"800x600");
    EXPECT_EQ(read, GetParam().Read);
}

INSTANTIATE_TEST_SUITE_P(Cases, NulEndTest, testing::ValuesIn(kNulCases),
                         testing_support::TCaseName());

// Windows refuses a rename over a file that a scanner holds without leave
// to delete it, as access denied: the rename is tried again, and the file
// is neither written in place nor refused.
TEST(Win32SettingsFileTest, RenameRefusedWhileTheFileIsHeldIsTriedAgain) {
    const TGameFolder folder;
    folder.Write("launcher.cfg", kOldBytes);
    std::vector<std::string> calls;
    {
        const TFileCallLog log(3);
        EXPECT_EQ(ErrorOf([&] { WriteSettingsFile(kNewLine); }), u"(no failure)");
        calls = log.Calls();
    }
    const std::vector<std::string> expected = {
        "attributes A",      "write 26 at 0 A",   "flush A", "rename A (denied)",
        "rename A (denied)", "rename A (denied)", "rename A"};
    EXPECT_EQ(calls, expected);
    EXPECT_EQ(folder.Read("launcher.cfg"), "/W1024 /H768 /REFRESH:75\r\n");
    EXPECT_EQ(folder.Listing(), "launcher.cfg ");
}

TEST(Win32SettingsFileTest, ReplacedFileKeepsItsAttributes) {
    const TGameFolder folder;
    folder.Write("launcher.cfg", kOldBytes);
    const DWORD set = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE;
    ASSERT_TRUE(::SetFileAttributesW(L"launcher.cfg", set));
    ASSERT_EQ(::GetFileAttributesW(L"launcher.cfg") & set, set);
    EXPECT_EQ(ErrorOf([&] { WriteSettingsFile(kNewLine); }), u"(no failure)");
    EXPECT_EQ(folder.Read("launcher.cfg"), "/W1024 /H768 /REFRESH:75\r\n");
    EXPECT_EQ(::GetFileAttributesW(L"launcher.cfg") & set, set);
    EXPECT_EQ(folder.Listing(), "launcher.cfg ");
}

// Runs with LAUNCHER_SMALL_DISK naming a 64 KiB file system.
TEST(SmallDiskTest, WriteThatRunsOutOfSpaceKeepsTheOldFile) {
    const TGameFolder folder(testing_support::RequiredHostPath("LAUNCHER_SMALL_DISK"));
    folder.Write("launcher.cfg", kOldBytes);
    const std::u16string huge =
        u"/W1024 /H768 /REFRESH:75 /HOST /NAME:" + std::u16string(200000, u'N');
    EXPECT_EQ(ErrorOf([&] { WriteSettingsFile(huge); }), u"Stream write error");
    EXPECT_EQ(folder.Read("launcher.cfg"), kOldBytes);
    EXPECT_EQ(folder.Listing(), "launcher.cfg ");
    // The space is given back: an ordinary write goes through afterwards.
    EXPECT_EQ(ErrorOf([&] { WriteSettingsFile(kNewLine); }), u"(no failure)");
    EXPECT_EQ(folder.Read("launcher.cfg"), "/W1024 /H768 /REFRESH:75\r\n");
}

// The same disk, in its folder locked/ that allows no new file: the file is
// written in place, and what it needs beyond its old end is taken before a
// byte of the old line is overwritten.
TEST(SmallDiskTest, InPlaceWriteThatRunsOutOfSpaceKeepsTheOldLine) {
    const auto disk = testing_support::RequiredHostPath("LAUNCHER_SMALL_DISK");
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(disk / "locked");
    const std::u16string huge =
        u"/W1024 /H768 /REFRESH:75 /HOST /NAME:" + std::u16string(200000, u'N');
    EXPECT_EQ(ErrorOf([&] { WriteSettingsFile(huge); }), u"Stream write error");
    // The room taken beyond the old end is given back.
    EXPECT_EQ(testing_support::ReadWholeFile("launcher.cfg"), "/W800 /H600 /REFRESH:60 /OLD\r\n");
    // Shorter and longer lines, each written whole over the last.
    for (const std::u16string line :
         {u"/W1 /H2 /REFRESH:3", u"/W1024 /H768 /REFRESH:75 //nosound"}) {
        EXPECT_EQ(ErrorOf([&] { WriteSettingsFile(line); }), u"(no failure)");
        EXPECT_EQ(ReadSettingsText(), line);
    }
    EXPECT_EQ(testing_support::ReadWholeFile("launcher.cfg"),
              "/W1024 /H768 /REFRESH:75 //nosound\r\n");
    EXPECT_EQ(testing_support::Listing("."), "launcher.cfg ");
    std::filesystem::current_path(previous);
}

// The same folder: each step of a write in place reaches the disk before the
// next begins, so that a power cut leaves the old line or the new one. A
// line longer than the old one and two zero bytes first takes its room
// beyond the old end, behind the two zero bytes; a shorter one is ended by a
// zero byte; the end is set last. Each line is written over the one before,
// with lengths on both sides of each limit.
TEST(SmallDiskTest, InPlaceWriteReachesTheDiskStepByStep) {
    const auto disk = testing_support::RequiredHostPath("LAUNCHER_SMALL_DISK");
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(disk / "locked");
    EXPECT_EQ(ErrorOf([&] { WriteSettingsFile(u"/W1 /H2 /REFRESH:3"); }), u"(no failure)");
    struct TStep {
        std::u16string Line;
        std::vector<std::string> Calls;
    };
    const TStep steps[] = {
        // 36 bytes with CR LF over 20: 2 zero bytes after the old 20, the
        // new line's last 14 bytes after them, then its first 22 over the
        // old line and the zeros.
        {u"/W1024 /H768 /REFRESH:75 //nosound",
         {"write 2 at 20 A", "write 14 at 22 A", "flush A", "write 22 at 0 A", "flush A",
          "end at 36 A", "flush A"}},
        // 20 over 36: the line and a zero byte.
        {u"/W1 /H2 /REFRESH:3", {"write 21 at 0 A", "flush A", "end at 20 A", "flush A"}},
        // 22 over 20, the old line and its two zero bytes: written whole.
        {u"/W10 /H20 /REFRESH:3", {"write 22 at 0 A", "flush A", "end at 22 A", "flush A"}},
        // 22 over 22: no zero byte.
        {u"/W10 /H20 /REFRESH:4", {"write 22 at 0 A", "flush A", "end at 22 A", "flush A"}},
        // 21 over 22: the line and a zero byte.
        {u"/W1 /H20 /REFRESH:3", {"write 22 at 0 A", "flush A", "end at 21 A", "flush A"}},
        // 24 over 21, one more than the old line and two zero bytes.
        {u"/W100 /H20 /REFRESH:30",
         {"write 2 at 21 A", "write 1 at 23 A", "flush A", "write 23 at 0 A", "flush A",
          "end at 24 A", "flush A"}},
    };
    for (const auto& step : steps) {
        const TFileCallLog log;
        EXPECT_EQ(ErrorOf([&] { WriteSettingsFile(step.Line); }), u"(no failure)");
        EXPECT_EQ(log.Calls(), step.Calls) << testing::PrintToString(step.Line);
        // The lines are ASCII: one byte a character.
        const std::string bytes(step.Line.begin(), step.Line.end());
        EXPECT_EQ(testing_support::ReadWholeFile("launcher.cfg"), bytes + "\r\n");
    }
    std::filesystem::current_path(previous);
}

// The same folder: whichever step of a write in place fails, the save says
// so and launcher.cfg reads as a whole line, the old one until the new
// line's first bytes are over it, the new one after. Room taken for a
// longer line is given back when the old line still stands.
TEST(SmallDiskTest, InPlaceWriteThatFailsAtAnyStepLeavesAWholeLine) {
    const auto disk = testing_support::RequiredHostPath("LAUNCHER_SMALL_DISK");
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(disk / "locked");
    const std::u16string shorter = u"/W1 /H2 /REFRESH:3";                // 20 bytes with CR LF
    const std::u16string longer = u"/W1024 /H768 /REFRESH:75 //nosound"; // 36
    struct TFailure {
        const std::u16string* From;
        const std::u16string* To;
        int Call; // in the order of InPlaceWriteReachesTheDiskStepByStep
        const std::u16string* Stored;
    };
    const TFailure failures[] = {
        // Longer: the room beyond the old end (3 calls), the head, the end.
        {&shorter, &longer, 0, &shorter},
        {&shorter, &longer, 1, &shorter},
        {&shorter, &longer, 2, &shorter},
        {&shorter, &longer, 3, &shorter},
        {&shorter, &longer, 4, &longer},
        {&shorter, &longer, 5, &longer},
        {&shorter, &longer, 6, &longer},
        // Shorter: the head with its zero byte, the end.
        {&longer, &shorter, 0, &longer},
        {&longer, &shorter, 1, &shorter},
        {&longer, &shorter, 2, &shorter},
        {&longer, &shorter, 3, &shorter},
    };
    for (const auto& failure : failures) {
        SCOPED_TRACE(testing::Message() << (failure.To == &longer ? "longer" : "shorter")
                                        << ", call " << failure.Call);
        ASSERT_EQ(ErrorOf([&] { WriteSettingsFile(*failure.From); }), u"(no failure)");
        std::vector<std::string> calls;
        {
            const TFileCallLog log(0, failure.Call);
            EXPECT_EQ(ErrorOf([&] { WriteSettingsFile(*failure.To); }), u"Stream write error");
            calls = log.Calls();
        }
        ASSERT_GT(calls.size(), static_cast<size_t>(failure.Call));
        EXPECT_TRUE(calls[failure.Call].ends_with("(failed)")) << calls[failure.Call];
        EXPECT_EQ(ReadSettingsText(), *failure.Stored);
        if (failure.Call < 3 && failure.To == &longer) {
            EXPECT_EQ(calls.back(), "end at 20 A") << "the room is given back";
            EXPECT_EQ(testing_support::ReadWholeFile("launcher.cfg"), "/W1 /H2 /REFRESH:3\r\n");
        }
        EXPECT_EQ(testing_support::Listing("."), "launcher.cfg ");
    }
    std::filesystem::current_path(previous);
}

// Runs once per code page, with LAUNCHER_EXPECT_ACP naming the one that the
// locale given to Wine should select.
struct TCodePageCase {
    std::u16string Text;
    std::string Bytes;
};

struct TCodePage {
    UINT Id;
    // Characters the code page lacks become best-fit look-alikes or '?'.
    std::vector<TCodePageCase> Written;
    std::vector<TCodePageCase> Read;
    // "/NAME:éЖ" found in UTF-8 and written back.
    std::string FromUtf8;
};

const TCodePage kCodePages[] = {
    {1251,
     {{u"/NAME:Ёжик’", "/NAME:\xA8\xE6\xE8\xEA\x92\r\n"}, {u"/NAME:中", "/NAME:?\r\n"}},
     {{u"/NAME:Игра\u0098", "/NAME:\xC8\xE3\xF0\xE0\x98"}},
     "/NAME:e\xC6\r\n"},
    {1252,
     {{u"/NAME:Café Ā’", "/NAME:Caf\xE9 A\x92\r\n"}, {u"/NAME:Ж中", "/NAME:??\r\n"}},
     {{u"/NAME:Café€", "/NAME:Caf\xE9\x80"}},
     "/NAME:\xE9?\r\n"},
    // Windows 10 and later can make UTF-8 the code page; Wine takes it for a
    // locale without a code page of its own. The file is decoded in pieces of
    // 64 KiB: characters of three and four bytes straddle the first edge.
    // A line of more than 64 Ki code units, a surrogate pair at the 64 Ki-th,
    // is written whole.
    {65001,
     {{u"/NAME:€Ж", "/NAME:\xE2\x82\xAC\xD0\x96\r\n"},
      {std::u16string(65535, u'a') + u"\U0001F600",
       std::string(65535, 'a') + "\xF0\x9F\x98\x80\r\n"}},
     {{u"/NAME:Café€", "/NAME:Caf\xC3\xA9\xE2\x82\xAC"},
      {std::u16string(65528, u'a') + u" /NAME:€ /W800",
       std::string(65528, 'a') + " /NAME:\xE2\x82\xAC /W800"},
      {std::u16string(65534, u'a') + u"\U0001F600 /W800",
       std::string(65534, 'a') + "\xF0\x9F\x98\x80 /W800"},
      {std::u16string(65533, u'a') + u"\U0001F600 /W800",
       std::string(65533, 'a') + "\xF0\x9F\x98\x80 /W800"}},
     "/NAME:\xC3\xA9\xD0\x96\r\n"},
    // A code page of one and two bytes a character, where a trail byte may
    // look like a lead byte: the first piece of 64 KiB ends on a lead byte,
    // then on a trail byte that could lead.
    {932,
     {{u"/NAME:日本", "/NAME:\x93\xFA\x96\x7B\r\n"}},
     {{u"/NAME:日本", "/NAME:\x93\xFA\x96\x7B"},
      {std::u16string(65535, u'a') + u"日 /W800", std::string(65535, 'a') + "\x93\xFA /W800"},
      {std::u16string(65534, u'a') + u"＝ /W800", std::string(65534, 'a') + "\x81\x81 /W800"}},
     "/NAME:e\x84\x47\r\n"},
};

// The system's texts of its errors in the player's language, which the
// reports quote. Under a Russian locale Wine has texts of its own, unlike
// its US English ones, so a text asked in English shows there.
TEST(AnsiCodePageTest, ErrorTextsAreInThePlayersLanguage) {
    const std::string expected = testing_support::RequiredVariable("LAUNCHER_EXPECT_ACP");
    const auto textIn = [](DWORD language) {
        wchar_t* text = nullptr;
        const DWORD length = ::FormatMessageW(
            FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                FORMAT_MESSAGE_IGNORE_INSERTS,
            nullptr, ERROR_FILE_NOT_FOUND, language, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
        std::wstring result(text, length);
        ::LocalFree(text);
        return result;
    };
    if (expected == "1251") {
        ASSERT_NE(textIn(0), textIn(MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US)))
            << "the Russian locale has texts of its own";
    }
    const TGameFolder folder;
    EXPECT_EQ(ErrorOf([] { ReadSettingsText(); }), Expected(u"open", folder, ERROR_FILE_NOT_FOUND));
}

TEST(AnsiCodePageTest, FileIsWrittenAndReadInTheSystemCodePage) {
    const std::string expected = testing_support::RequiredVariable("LAUNCHER_EXPECT_ACP");
    ASSERT_EQ(::GetACP(), static_cast<UINT>(std::stoi(expected)));
    const auto* page = std::find_if(std::begin(kCodePages), std::end(kCodePages),
                                    [](const TCodePage& p) { return p.Id == ::GetACP(); });
    ASSERT_NE(page, std::end(kCodePages));

    const TGameFolder folder;
    for (const auto& [text, bytes] : page->Written) {
        EXPECT_EQ(ErrorOf([&line = text] { CreateSettingsFile(line); }), u"(no failure)");
        EXPECT_EQ(folder.Read("launcher.cfg"), bytes) << EncodeUtf8(text);
    }
    for (const auto& [text, bytes] : page->Read) {
        folder.Write("launcher.cfg", bytes);
        EXPECT_EQ(ReadSettingsText(), text) << bytes.substr(0, 40);
    }
    // A file found in UTF-8 goes back in the code page, without a mark.
    folder.Write("launcher.cfg", "\xEF\xBB\xBF/NAME:\xC3\xA9\xD0\x96");
    EXPECT_EQ(ErrorOf([&] { WriteSettingsFile(ReadSettingsText()); }), u"(no failure)");
    EXPECT_EQ(folder.Read("launcher.cfg"), page->FromUtf8);
}

// A character that the end of the file cuts off is given as the system
// gives it, not dropped: a lead byte of a code page of two bytes a
// character, the start of a UTF-8 sequence, or in a code page of one byte
// a character like any other.
TEST(AnsiCodePageTest, ACharacterCutByTheFilesEndIsGivenAsTheSystemGivesIt) {
    const std::string expected = testing_support::RequiredVariable("LAUNCHER_EXPECT_ACP");
    ASSERT_EQ(::GetACP(), static_cast<UINT>(std::stoi(expected)));
    std::string cut = "\xE2\x82";
    for (unsigned byte = 0x81; byte <= 0xFE; ++byte) {
        if (::IsDBCSLeadByte(static_cast<BYTE>(byte)) != FALSE) {
            cut = std::string(1, static_cast<char>(byte));
            break;
        }
    }
    std::wstring wide(8, L'\0');
    const int length = ::MultiByteToWideChar(CP_ACP, 0, cut.data(), static_cast<int>(cut.size()),
                                             wide.data(), static_cast<int>(wide.size()));
    ASSERT_GT(length, 0);
    wide.resize(static_cast<size_t>(length));

    const TGameFolder folder;
    folder.Write("launcher.cfg", "/W800 " + cut);
    EXPECT_EQ(ReadSettingsText(), u"/W800 " + os::FromWide(wide));
}

} // namespace
} // namespace settings
